#pragma once
// Freehand drawing: one shape holding any number of strokes, each a polyline that followed the
// mouse, drawn with its own colour, alpha and width. The shape is selected, moved, turned, stored
// and loaded as a whole; its size handles are locked.

#include "shapes/extend_obj.h"

#include <vector>

class IKanvoView;

// One stroke.
class CFreeLineObj : public CObject {
    DECLARE_SERIAL(CFreeLineObj)

public:
    CFreeLineObj() = default;
    CFreeLineObj(const CFreeLineObj&) = delete;
    CFreeLineObj& operator=(const CFreeLineObj&) = delete;
    ~CFreeLineObj() override = default;

    // Colour, width, hidden flag, alpha, then the points with their type bytes.
    void Serialize(CArchive& ar) override;
    // Draws the stroke while it is not hidden.
    virtual void Draw(CDC* ctx);

    // The stroke whatever its hidden flag, as the edit marks show it.
    void DrawSelected(CDC* ctx);
    // Adds the segment from (x1, y1) to (x2, y2), joined to the polyline (a start on the polyline's
    // last point adds no point of its own); a segment ending where the last one ended adds nothing.
    void AddSegment(int x1, int y1, int x2, int y2);
    // Integer bounds of the path widened by the stroke's pen.
    Gdiplus::Rect GetStrokeRect() const;
    void InvalidateStroke(IKanvoView* view) const;
    void SetPen(int alpha, COLORREF color, float width);
    void SetFromLineInfo(DWORD argb, float width, int hidden);
    void Translate(float dx, float dy);
    // A copy with its own path.
    CFreeLineObj* Copy() const;

    Gdiplus::GraphicsPath StrokePath{Gdiplus::FillModeAlternate};
    int LastX = -1;
    int LastY = -1;
    COLORREF Color = 0x000000FF;
    int Alpha = 255;
    float Width = 2.0f;
    int Hidden = 0;

private:
    Gdiplus::Color PenColor() const;
};

class CFreeLineSetObj : public CExtendObj {
    DECLARE_SERIAL(CFreeLineSetObj)

public:
    CFreeLineSetObj();
    CFreeLineSetObj(CPoint p1, CPoint p2);
    ~CFreeLineSetObj() override;

    // Overrides, in the order of the root interface.
    void Serialize(CArchive& ar) override;
    void HashOwnedState(vistrel::StateHasher& hasher) const override;
    void AddImageGaps(ImageGaps& gaps) const override;
    void MoveBy(Gdiplus::PointF d) override;
    void SetSize(float w, float h, float cx, float cy) override;
    void Resize(float dw, float dh, float cx, float cy) override;
    void Scale(float sx, float sy, float cx, float cy) override;
    void RotateGeometry(float angle, Gdiplus::PointF c) override;
    CBaseObj* Clone(IKanvoDoc* document) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    void UpdateBounds() override;
    CRect GetStrokeBounds(CRect* out) override;
    Gdiplus::RectF GetBounds(Gdiplus::RectF* out, BOOL store) override;
    void BeginTrack(UINT flags, int x, int y) override;
    void EndTrack(UINT flags, int x, int y) override;
    void TrackMouse(UINT flags, int x, int y) override;
    void DrawCtrlPts(CDC* ctx) override;
    void DrawBody(CDC* ctx) override;
    void SetLineInfo(const LINEINFO* record) override;
    void BuildPath() override;
    void ScaleWithLabels(float angle, float gw, float gh, float dw, float dh, float ox, float oy) override;
    void ResizeByHandle(float dw, float dh, int n) override;

    BOOL Drawing = FALSE;
    int LastMouseX = -1;
    int LastMouseY = -1;
    // Finished strokes, oldest first; owned.
    std::vector<CFreeLineObj*> Strokes;
    // The stroke being drawn, not yet in Strokes; owned.
    CFreeLineObj* CurrentStroke = nullptr;

private:
    void InitFreeLines();
    void DeleteStrokes();
    void InvalidateView();
};
