#pragma once
// The predefined flowchart shape. One class draws ninety figures: the kind number (SubID 1 to 90)
// chooses the figure, which is rebuilt from the frame, the adjustment value and the adjustment
// handles whenever the geometry changes. Each kind supplies its outline, up to two adjustment
// handles with their drag rules, its connection points and the text box of its label; the kinds
// live in parametric/srect/, this class holds what they share.

#include "shapes/vector_base.h"

// PendingAction of a handle drag, recorded as "Adjust Shape" when the button is released.
constexpr int ACTION_ADJUST_SHAPE = 12;

class CSRect : public CVectorBase {
    DECLARE_SERIAL(CSRect)

public:
    CSRect();
    ~CSRect() override;

    // Overrides, in the order of the root interface.
    CBaseObj* Clone(IKanvoDoc* document) override;
    BOOL HitTest(int x, int y) override;
    void CreateAdjustHandles() override;
    void UpdateCtrlPts() override;
    void MoveAdjustHandle(int hit, int x, int y) override;
    void AddTextLabel() override;
    void BuildPath() override;
    void CreateConnectPoints() override;

    // The adjustment handle or connection point at index, or null past the end of its list.
    CCtrlPt* AdjustHandle(int index) const;
    CCtrlPt* ConnectPoint(int index) const;
};
