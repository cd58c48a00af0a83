#pragma once
// The embedded-object shape: an embedded file's presentation drawn into the unrotated frame, opened
// by a double click, sized from the presentation in HIMETRIC. The document's item list owns the
// item; the shape refers to it and releases it when it goes.

#include "shapes/extend_obj.h"

class CEmbeddedFileItem;

class COleDrawObj : public CExtendObj {
    DECLARE_SERIAL(COleDrawObj)

public:
    COleDrawObj();
    // A 50 x 50 frame at start.
    COleDrawObj(CPoint start, CPoint end);
    ~COleDrawObj() override;

    // Overrides, in the order of the root interface.
    void Serialize(CArchive& ar) override;
    void HashOwnedState(vistrel::StateHasher& hasher) const override;
    CBaseObj* Clone(IKanvoDoc* document) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    void OnDoubleClick(UINT flags, int x, int y) override;
    void DrawBody(CDC* ctx) override;
    void SetPosition(Gdiplus::PointF c, float w, float h, int subID) override;

    // Name, type and size of the embedded file.
    void ShowProperties();
    // Takes the presentation's size; FALSE when there is none or it is the size already taken.
    BOOL UpdateExtent();
    // Deletes the item (it leaves the document) and clears the pointer.
    void ReleaseItem();
    // Links an item to this shape (the item's own pointer too).
    void SetItem(CEmbeddedFileItem* item);
    CEmbeddedFileItem* GetItem() const { return Item; }

    // The object's size in HIMETRIC as last taken; (50, 50) until it is known.
    CSize Extent{50, 50};

private:
    friend class CEmbeddedFileItem;
    void HideRotationHandle();

    CEmbeddedFileItem* Item = nullptr;
};
