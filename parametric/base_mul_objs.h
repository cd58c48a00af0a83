#pragma once
// Multi-path basic figures, chosen by the kind: a card with a dark corner (1), a document with a
// wavy bottom edge and a dark corner (2), a rounded box with a filled header band (3), and a box
// in oblique projection whose depth the user sets with a handle (4).

#include "parametric/multi_path_vector.h"

class CBaseMulObjs : public CMultiPathVector {
    DECLARE_SERIAL(CBaseMulObjs)

public:
    CBaseMulObjs();
    ~CBaseMulObjs() override;

    // Overrides, in the order of the root interface.
    void Serialize(CArchive& ar) override;
    CBaseObj* Clone(IKanvoDoc* document) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    void Render(Gdiplus::Graphics* graphics) override;
    void CreateAdjustHandles() override;
    void MoveAdjustHandle(int hit, int x, int y) override;
    void AddTextLabel() override;
    void BuildPath() override;
    void ScaleWithLabels(float angle, float gw, float gh, float dw, float dh, float ox, float oy) override;
    void BuildPieces() override;

    // Kind 2: the size of the corner triangle.
    float SecondAdjustValue = 0;

private:
    // The label of kind 3 over the header band: centred at (CX, T + a/2), W - 2a wide, a high.
    void PlaceHeaderLabel(CBaseObj* label);
    void BuildCard();
    void BuildDocument();
    void BuildRoundedBox();
    void BuildObliqueBox();
};
