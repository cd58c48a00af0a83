#pragma once
// The multiple selection: a transient group that the view makes of two or more selected shapes.
// It stands in the document's list instead of its members, is moved, sized and turned as a
// group, and lines up, sizes and spaces its members against its anchor member. Members go back
// to the document when it is dissolved; it hands them back through the group's release
// operations, so a multiple selection that has ended holds no member and deletes nothing.

#include "shapes/pack_obj.h"

class CMulSelObj : public CPackObj {
    DECLARE_SERIAL(CMulSelObj)

public:
    CMulSelObj();
    CMulSelObj(CPoint p1, CPoint p2);

    // Overrides, in the order of the root interface.
    void Serialize(CArchive& ar) override;
    void SnapDrag(int x, int y) override;
    void MoveBy(Gdiplus::PointF d) override;
    void RotateAt(float angle, float cx, float cy) override;
    CBaseObj* GlueFreeEnds(int unused, Gdiplus::PointF* delta, BOOL connect) override;
    CBaseObj* Clone(IKanvoDoc* document) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    int HitTestHandle(int x, int y) override;
    void EndTrack(UINT flags, int x, int y) override;
    void GetShadowInfo(SHADOWINFO* out) override;
    void GetLineInfo(LINEINFO* out) override;
    void GetFillInfo(REGIONINFO* out) override;
    void GetTextInfo(TEXTINFO* out) override;
    void ResizeByHandle(float dw, float dh, int n) override;
    void CalcResizeDelta(Gdiplus::PointF h, Gdiplus::PointF m, int n, float* dw, float* dh) override;

    void HideConnectPoints(BOOL hide);

    // Leaving the selection. SetMember gives one member back to the document; Dissolve gives all
    // back and takes the multiple selection out of the document. RemoveMemberAt takes the member
    // under a point out; TRUE when the multiple selection has thereby ended (it has left the
    // document and holds no member) and its caller is to delete it.
    void SetMember(CBaseObj* shape);
    void Dissolve();
    BOOL RemoveMemberAt(int x, int y);

    void UnrotateMembers();
    void RecalcFrame();
    // Each member rescaled about (x, y) from a w0 x h0 page to a w1 x h1 one, as a shape of its
    // own is rescaled, and the frame taken round them again.
    void RescaleMembersAbout(float x, float y, float w0, float h0, float w1, float h1);
    void ChooseAnchor(BOOL first);
    void SwitchFocus();
    // The anchor: the first member with the anchor mark, or the last member; null when empty.
    CBaseObj* GetAnchor() const;
    void ResizeBy(float dw, float dh);

    // Arrangement commands.
    void DoAlignCommand(int id);
    void AlignLeft();
    void AlignRight();
    void AlignVCenter();
    void AlignTop();
    void AlignBottom();
    void AlignHCenter();
    void AdjustSameWidth();
    void AdjustSameHeight();
    void AdjustSameSize();
    void EvenlyHSpace();
    void EvenlyVSpace();

    // The member that the last HitTestHandle found; not owned.
    CBaseObj* HitMember = nullptr;
    // The rotation taken over when the selection was built, in degrees.
    float AdoptedAngle = 0;

    // The smallest leading size of a handle drag.
    static constexpr float kMinDragSize = 20.0f;

private:
    void InitMulSel();
    // The frame round the members, their ratios against it and its bounds; RecalcFrame repaints
    // besides.
    void FitFrameToMembers();
    // Ungluing of a connector member's ends that are glued to shapes outside the selection.
    void ReleaseOutsideGlue(CBaseObj* member);
    bool IsMovable(CBaseObj* member) const;
    // Shared steps of the alignment commands: vertical TRUE moves along y.
    enum class Ref { Low, High, Middle };
    void Align(bool vertical, Ref ref, bool storeFrameBounds);
    void AdjustSame(bool width, bool height);
    void EvenlySpace(bool vertical);
};
