#pragma once
// The block arrow: a bar connector whose outline is one of 29 arrow figures, chosen by the kind
// (SubID 1 to 29). Its ends glue like any connector's, its side handles set its thickness, and up
// to four yellow adjustment handles shape the head, shaft, tail or mark. The outline is rebuilt,
// never edited: every change of frame, angle or handle ends in BuildPath.

#include "lines/con_bar_vector_obj.h"

class CSArrow : public CConBarVectorObj {
    DECLARE_SERIAL(CSArrow)

public:
    CSArrow();
    ~CSArrow() override;

    // Overrides, in the order of the root interface.
    void RotateGeometry(float angle, Gdiplus::PointF c) override;
    CBaseObj* Clone(IKanvoDoc* document) override;
    BOOL HitTest(int x, int y) override;
    void CreateAdjustHandles() override;
    void MoveAdjustHandle(int hit, int x, int y) override;
    void AddTextLabel() override;
    void BuildPath() override;
    void ReadXml(CXmlNavigator& nav, const char* name) override;

    // Adjustment handle index, or null past the end of the list.
    CCtrlPt* AdjustHandle(int index) const;
};
