#pragma once
// A closed shape whose area is a region: an area that need not be bounded by one outline. It is
// filled and framed as a region, hit by region membership, moves and turns with its frame (sizing
// the frame leaves the region as it is), and keeps the region's data in its archive record. Region
// shapes come from archives and clones only; no tool draws one.

#include "platform/gfx/region.h"
#include "shapes/vector_base.h"

class CRegionObj : public CVectorBase {
    DECLARE_SERIAL(CRegionObj)

public:
    CRegionObj();
    ~CRegionObj() override;

    void Serialize(CArchive& ar) override;
    void HashOwnedState(vistrel::StateHasher& hasher) const override;
    void MoveBy(Gdiplus::PointF d) override;
    void RotateAt(float angle, float cx, float cy) override;
    CBaseObj* Clone(IKanvoDoc* document) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    BOOL HitTest(int x, int y) override;
    void DrawBody(CDC* ctx) override;
    void DrawShadow(CDC* ctx) override;
    void DrawDragOutline(CDC* ctx, float dx, float dy) override;
    void GetShadowBounds(CRect* out) override;
    // Unites the shape's region into target.
    BOOL CombineRegion(Gdiplus::Region* target) override;

    // The shape's area in page coordinates; empty after construction.
    Gdiplus::Region ShapeRegion;
};
