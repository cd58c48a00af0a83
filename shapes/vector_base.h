#pragma once
// Base of the closed shapes whose figure is an outline path built from their frame. It hit-tests
// and measures itself by its path, keeps its adjustment handles attached to its frame, and carries
// the adjustment value of the parametric kinds.

#include "shapes/extend_obj.h"

class CVectorBase : public CExtendObj {
    DECLARE_SERIAL(CVectorBase)

public:
    CVectorBase();
    CVectorBase(CPoint p1, CPoint p2);
    ~CVectorBase() override;

    void Serialize(CArchive& ar) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    void UpdateBounds() override;
    Gdiplus::RectF GetBounds(Gdiplus::RectF* out, BOOL store) override;
    BOOL IsInsideRect(int left, int top, int right, int bottom) override;
    BOOL HitTest(int x, int y) override;
    void DrawDragOutline(CDC* ctx, float dx, float dy) override;
    void UpdateCtrlPts() override;
    void ScaleWithLabels(float angle, float gw, float gh, float dw, float dh, float ox, float oy) override;
    BOOL CombineRegion(Gdiplus::Region* region) override;
    void RefreshBounds() override;
    // The extended shape's element, with the adjustment value as attribute "AdjustValue" of its
    // "Content"; an element without it keeps the value the shape has.
    void WriteXml(CXmlNavigator& nav) override;
    void ReadXml(CXmlNavigator& nav, const char* name) override;

    // The kind's proportion that an adjustment handle controls: a whole number at zoom 1, held
    // as a float so that rescaling it by a zoom loses nothing; stored as a whole number.
    float AdjustValue = 0;
    // Cached bounds of the members or pieces of a composite shape (the piece rectangle of the
    // multi-path shapes, the member rectangle of the composed shapes).
    Gdiplus::RectF MemberBounds;

protected:
    // What the shapes made of several outlines share: the repaint rectangle widened by the member
    // rectangle grown by the line width + 6, and one body-drag step whose repaint area is the
    // member rectangle, widened on the first step by the connection points and the labels with
    // text.
    void WidenRepaintByMembers();
    void TrackMemberBodyStep(int x, int y);

private:
    void InitVector();
};
