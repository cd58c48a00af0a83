#pragma once
// Callouts: a text box with a leader, a pointer line from the box to a tip that the user places,
// usually on a connection point of another shape, where it stays glued and follows that shape.
// Thirteen kinds differ in where the leader leaves the box (left edge or bottom edge), its form
// (straight or bent once) and what is drawn of the box (a rectangle, one edge, nothing, or a
// bracket whose arms the user adjusts, kind 13).

#include "parametric/multi_con_vector.h"

class CRemarkObj : public CMultiConVector {
    DECLARE_SERIAL(CRemarkObj)

public:
    CRemarkObj();
    ~CRemarkObj() override;

    // Overrides, in the order of the root interface.
    CBaseObj* Clone(IKanvoDoc* document) override;
    Gdiplus::RectF GetBounds(Gdiplus::RectF* out, BOOL store) override;
    BOOL IsInsideRect(int left, int top, int right, int bottom) override;
    BOOL HitTest(int x, int y) override;
    void Render(Gdiplus::Graphics* graphics) override;
    void CreateAdjustHandles() override;
    void UpdateCtrlPts() override;
    void MoveAdjustHandle(int hit, int x, int y) override;
    void AddTextLabel() override;
    void BuildPath() override;
    void CreateConnectPoints() override;
    void BuildPieces() override;
    void CreateLinkHandles() override;

private:
    bool HasKind() const { return SubID >= 1 && SubID <= 13; }
};
