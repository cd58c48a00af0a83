#pragma once
// A metafile picture: an enhanced metafile drawn onto the frame's parallelogram, so that it follows
// sizing and turning, with a label below it placed from a hidden handle. Setting the line colour
// rewrites the colour of every plain pen of the metafile. The metafile's bits are archived as they
// were read or loaded; bits that do not read as a metafile draw nothing but are kept and written
// back unchanged.

#include "platform/gfx/emf.h"
#include "shapes/extend_obj.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMetaObj : public CExtendObj {
    DECLARE_SERIAL(CMetaObj)

public:
    CMetaObj();
    CMetaObj(CPoint p1, CPoint p2);
    ~CMetaObj() override;

    // Overrides, in the order of the root interface.
    void Serialize(CArchive& ar) override;
    void HashOwnedState(vistrel::StateHasher& hasher) const override;
    void RotateAt(float angle, float cx, float cy) override;
    void RotateGeometry(float angle, Gdiplus::PointF c) override;
    CBaseObj* Clone(IKanvoDoc* document) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    void DrawBody(CDC* ctx) override;
    void DrawShadow(CDC* ctx) override;
    void DrawDragOutline(CDC* ctx, float dx, float dy) override;
    void SetLineInfo(const LINEINFO* record) override;
    void CreateAdjustHandles() override;
    void MoveAdjustHandle(int hit, int x, int y) override;
    void BuildPath() override;
    void SetLineColorFrom(const LINEINFO* record) override;
    void RefreshBounds() override;

    // Loads an enhanced metafile and places the picture 80 page units wide at the zoom, centred at
    // (600, 600). FALSE, with the shape 80 wide and 0 high, when the file holds no enhanced
    // metafile (a Windows metafile included).
    BOOL LoadFromFile(const CString& path);
    // Takes metafile bits: the picture when they read as one; kept either way.
    void SetMetafileBits(std::vector<uint8_t> bits);

    const std::vector<uint8_t>& GetMetafileBits() const { return MetafileBits; }
    const Gdiplus::EnhMetafile* GetPicture() const { return Picture.get(); }

private:
    void PlayOnto(CDC* ctx, float dx, float dy) const;

    // The metafile's bits; empty when the shape has none.
    std::vector<uint8_t> MetafileBits;
    // The picture read from them; null when they are empty or do not read.
    std::unique_ptr<Gdiplus::EnhMetafile> Picture;
};
