#pragma once
// Composed shapes: a vector shape made of member shapes that it owns, draws in list order and
// hands moves, turns, styles and colours to, while it keeps one frame, one label and the
// connection points of the whole. Members are parts, not shapes of the document: they carry the
// part mark (SELECT_LABEL), have no labels or connection points and are never hit on their own.
// CBaseComObjs is the one kind family: three stacked rectangles (1) or documents (2).

#include "shapes/vector_base.h"

class CComposeObj : public CVectorBase {
    DECLARE_SERIAL(CComposeObj)

public:
    CComposeObj();
    ~CComposeObj() override;

    // Overrides, in the order of the root interface.
    void Serialize(CArchive& ar) override;
    void HashOwnedState(vistrel::StateHasher& hasher) const override;
    void MoveBy(Gdiplus::PointF d) override;
    void RotateGeometry(float angle, Gdiplus::PointF c) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    void UpdateBounds() override;
    Gdiplus::RectF GetBounds(Gdiplus::RectF* out, BOOL store) override;
    Gdiplus::PointF UpdateShadowAnchor(Gdiplus::PointF* out = nullptr) override;
    BOOL HitTest(int x, int y) override;
    void TrackHandle(int hit, int x, int y) override;
    void DrawBody(CDC* ctx) override;
    void DrawShadow(CDC* ctx) override;
    void DrawDragOutline(CDC* ctx, float dx, float dy) override;
    void SetShadowInfo(const SHADOWINFO* record) override;
    void GetShadowBounds(CRect* out) override;
    void SetLineInfo(const LINEINFO* record) override;
    void SetFillInfo(const REGIONINFO* record) override;
    void InitParts() override;
    // The element as the vector shape's; the styles read are then handed to the members, which
    // the element does not hold.
    void ReadXml(CXmlNavigator& nav, const char* name) override;
    void SetColors(DWORD line, DWORD fillFore, DWORD fillBack, DWORD shadowFore, DWORD shadowBack, DWORD text) override;
    // The members' own adjustment values and shadow offsets follow the rescale as the whole's do;
    // their frames follow the whole's when its outline is rebuilt.
    void ScaleWithLabels(float angle, float gw, float gh, float dw, float dh, float ox, float oy) override;

    // Operations this class adds.
    // The last (front) member's bounds, raised to at least 1 x 1; (0, 0, 1, 1) without members.
    virtual Gdiplus::RectF GetMemberBounds(Gdiplus::RectF* out, BOOL store);
    // Creates the kind's members; here none.
    virtual void BuildMembers();

    // Appends a member; the list owns it.
    void AddMember(CBaseObj* member);
    CBaseObj* MemberAt(int index) const;
    int GetMemberCount() const { return int(Members.GetCount()); }

    // The members in drawing order, owned.
    CTypedPtrList<CObList, CBaseObj*> Members;

protected:
    // The member rectangle and the members' frames made again from the members as the bounds (and
    // so a read of the record) make them; called at the end of each operation that moves, turns or
    // rebuilds the members, so that the record holds the rectangle around the members it holds.
    void KeepMemberBounds();
};

class CBaseComObjs : public CComposeObj {
    DECLARE_SERIAL(CBaseComObjs)

public:
    CBaseComObjs();
    ~CBaseComObjs() override;

    CBaseObj* Clone(IKanvoDoc* document) override;
    void AddTextLabel() override;
    void BuildPath() override;
    void BuildMembers() override;
};
