#pragma once
// Network figures: a cylinder-shaped bus, a bus line, rails, a bent link, a star of spokes and hub
// nodes drawn as ellipses or as a drum, chosen by the kind (1 to 10). The figure's lines run to
// its link handles, so it reaches out to the shapes it is linked to; dragging one of its
// adjustment handles pulls a new link handle out of it instead of reshaping it.

#include "parametric/multi_con_vector.h"

class CNetTopo : public CMultiConVector {
    DECLARE_SERIAL(CNetTopo)

public:
    CNetTopo();
    ~CNetTopo() override;

    // Overrides, in the order of the root interface.
    CBaseObj* Clone(IKanvoDoc* document) override;
    BOOL HitTest(int x, int y) override;
    void OnDoubleClick(UINT flags, int x, int y) override;
    void Render(Gdiplus::Graphics* graphics) override;
    void CreateAdjustHandles() override;
    void MoveAdjustHandle(int hit, int x, int y) override;
    void AddTextLabel() override;
    void BuildPath() override;
    void CreateConnectPoints() override;
    void BuildPieces() override;
    void CreateLinkHandles() override;

private:
    bool HasKind() const { return SubID >= 1 && SubID <= 10; }
    // The outlines, in parametric/net_topo_outlines.cpp.
    void BuildCylinderBus();
    void BuildBusLine();
    void BuildRails();
    void BuildBentLink();
    void BuildStar();
    void BuildSpokes(CPath* piece);
    void BuildRays(CPath* piece);
    void BuildEllipse(CPath* piece, bool inner);
    void BuildDrum();
};
