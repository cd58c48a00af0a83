#pragma once
// A chain of lines joined end to end into one shape: an open polyline or, when the last line meets
// the first, a closed one. The chain owns its member lines (they are not in the document's list),
// keeps one joint record between consecutive members saying which end of each lies on the joint,
// and is selected, moved, sized and turned as a whole. It draws one path made of its members'
// paths with its own style records.

#include "lines/line.h"
#include "shapes/vector_base.h"

#include <vector>

// One joint of a chain: its point, and which end of the member before it (PrevEnd) and of the
// member after it (NextEnd) lies there: 1 start, 2 end, -1 none.
struct LineJoint {
    CCtrlPt Point{0, 0, CPT_JOINT, CPT_SHOWN, 4};
    int PrevEnd = -1;
    int NextEnd = -1;
};

class CLinesObj : public CVectorBase {
    DECLARE_SERIAL(CLinesObj)

public:
    CLinesObj();
    CLinesObj(CPoint p1, CPoint p2);
    ~CLinesObj() override;

    // Overrides, in the order of the root interface.
    void Serialize(CArchive& ar) override;
    void HashOwnedState(vistrel::StateHasher& hasher) const override;
    void MoveBy(Gdiplus::PointF d) override;
    void ScaleAt(float angle, float gw, float gh, float dw, float dh, float ox, float oy) override;
    void RotateGeometry(float angle, Gdiplus::PointF c) override;
    CBaseObj* Clone(IKanvoDoc* document) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    int HitTestHandle(int x, int y) override;
    void TrackHandle(int hit, int x, int y) override;
    void EndTrack(UINT flags, int x, int y) override;
    void SetSelectBits(DWORD bits, BOOL on) override;
    void DrawCtrlPts(CDC* ctx) override;
    void MoveAdjustHandle(int hit, int x, int y) override;
    void AddTextLabel() override;
    void BuildPath() override;
    void ScaleWithLabels(float angle, float gw, float gh, float dw, float dh, float ox, float oy) override;
    void ResizeByHandle(float dw, float dh, int n) override;

    // Appends a line at the chain's head or tail (codes as JoinToLines finds them: b 3 or 2 when
    // the line's start or end touches the head, a 2 or 3 when its start or end touches the tail,
    // -1 for no contact); the chain owns it from then on. FALSE, and the line stays the caller's,
    // when the chain cannot take it (no line, or joints that do not fit the members).
    BOOL AddLine(CLine* line, int a, int b);
    // 1 when pt lies within 6 of the free head joint, 2 of the free tail joint (pt moves onto it);
    // -1 otherwise, and always for a closed chain.
    int HitChainEnd(Gdiplus::PointF* pt);
    // Whether a further line can be joined: open, with joints that fit the members.
    bool CanJoin() const { return Closed != 1 && JointsFit(); }

    int GetMemberCount() const { return int(Members.size()); }
    CLine* GetMember(int i) const { return i >= 0 && i < GetMemberCount() ? Members[size_t(i)] : nullptr; }

    // Members in chain order, owned.
    std::vector<CLine*> Members;
    // Joints in chain order.
    std::vector<LineJoint> Joints;
    // The member whose handle is being dragged, -1 when none; never stored.
    int MemberIndex = -1;
    // 1 when the chain is closed.
    int Closed = 0;

private:
    void InitChain();
    void DeleteMembers();
    // An open chain of n members has n + 1 joints, a closed one n, each naming ends 1, 2 or -1.
    bool JointsFit() const;
    // Position of end code (1 start, 2 end) of member i; false for a code or member that is none.
    bool MemberEndPos(int i, int code, Gdiplus::PointF* out) const;
    // Moves end code of member i to p; nothing for a code or member that is none.
    void SetMemberEnd(int i, int code, Gdiplus::PointF p);
    // Frame around the members, grown by 5, with the members' ratios taken in it.
    void FitToMembers();
};
