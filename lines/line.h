#pragma once
// The line base: what every drawn line (straight, Bezier, arc, curve) adds to the connector base.
// The creation mode of a line being drawn, gluing or joining it when drawing ends, a text label
// along the line, line-only drawing (stroked, never filled; its shadow, drag preview and selection
// marks), an outline hit test, the handle cursors, and the line family's own operations.

#include "lines/con_vector_obj.h"

// Creation modes of a line.
enum : int {
    LINE_MODE_DONE = 0, // finished
    LINE_MODE_GLUE = 1, // being drawn; the ends glue when drawing ends
    LINE_MODE_JOIN = 2, // being drawn; the line joins other lines when drawing ends
};

class CLine : public CConVectorObj {
    DECLARE_SERIAL(CLine)

public:
    CLine();
    CLine(CPoint p1, CPoint p2);
    ~CLine() override;

    // Overrides, in the order of the root interface.
    void Serialize(CArchive& ar) override;
    int GetTrackPoints(Gdiplus::PointF* p1, Gdiplus::PointF* p2, Gdiplus::PointF* p3) override;
    void ScaleAt(float angle, float gw, float gh, float dw, float dh, float ox, float oy) override;
    void CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document) override;
    BOOL HitTest(int x, int y) override;
    int GetHandleCursor(int hit, UINT flags) override;
    void TrackMouse(UINT flags, int x, int y) override;
    void DrawBody(CDC* ctx) override;
    void DrawShadow(CDC* ctx) override;
    void DrawDragOutline(CDC* ctx, float dx, float dy) override;
    void DrawSelectMarks(CDC* ctx) override;
    void AddTextLabel() override;
    void InitParts() override;
    void SetPosition(Gdiplus::PointF c, float w, float h, int subID) override;
    void ScaleEnds(float angle, float w, float h, float dw, float dh, float cx, float cy) override;

    // The line family's operations.
    virtual void PlaceCurveHandles(float w, float h, float x0, float y0);
    virtual void UpdateCurveHandleScales(float w, float h, float x0, float y0);
    virtual void ShowCurveHandles(BOOL show);
    virtual void FitFrame(Gdiplus::PointF start, Gdiplus::PointF end);
    virtual void DrawCurveHandles(CDC* ctx);
    virtual void ScaleInFrame(float angle, float gw, float gh, float dw, float dh, float ox, float oy);
    virtual int HitJoinableEnd(Gdiplus::PointF* pt);
    virtual int HitTestCurveHandles(int x, int y);
    virtual void FinishCreation(Gdiplus::PointF start, Gdiplus::PointF end);
    virtual void JoinToLines(Gdiplus::PointF start, Gdiplus::PointF end);

    // Whether a view's tool state is one of the line tools.
    static bool IsLineToolState(int actionState)
    {
        return actionState == 10 || actionState == 17 || actionState == 20 || actionState == 22;
    }

    // Creation mode; never stored.
    int CreationMode = LINE_MODE_DONE;

protected:
    // A pen from the line record; never null.
    Gdiplus::Pen* MakeLinePen() const;
};
