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
    ViewCursor GetHandleCursor(int hit, UINT flags) override;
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
    static bool IsLineToolState(ToolState state)
    {
        return state == ToolState::LineArmed || state == ToolState::CurveArmed || state == ToolState::BezierArmed ||
               state == ToolState::ArcArmed;
    }

    // Creation mode; never stored.
    int CreationMode = LINE_MODE_DONE;

protected:
    // A pen from the line record; never null.
    Gdiplus::Pen* MakeLinePen() const;

    // The frame of a finished line follows its two ends: the centre is their midpoint, Width
    // their distance, Angle (and the second angle) the direction of the start seen from the end;
    // then the path is rebuilt.
    void FollowEnds();
    // While a line is being drawn, strokes only its path with a black dashed pen; TRUE then.
    BOOL DrawCreationPreview(CDC* ctx);
    // Handle hits of a line with two inner handles a (1100) and b (1101): -1 unless selected;
    // then the start, a, b, the end, the body.
    int HitTestTwoHandles(int x, int y, const CCtrlPt& a, const CCtrlPt& b);
    // The release that ends dragging out a curved line: a line shorter than 5 in both axes is
    // removed and deleted; else it is selected, glued and fitted (or, in join mode, fitted and
    // joined). FALSE, doing nothing, when the line is not being drawn.
    BOOL EndDrawnLine(int x, int y);
    // Reads the head of a line's "object" element (SubID, Position, Format and SubTextObj), each
    // when present, and steps over an "Info" child. The navigator stands in "Content".
    void ReadXmlLineHead(CXmlNavigator& nav);
    // A point read from a file: its scales taken from its page position, which the file holds to
    // two decimals (its scales are held to two decimals only, too coarse for a long line).
    void ScalesFromPosition(CCtrlPt& pt) const;
    // After reading: a line without a label gets the empty one a drawn line has.
    void EnsureLabel();
    // p, points or a path turned by angle degrees about c (one GDI+ rotation about c).
    static Gdiplus::PointF TurnPoint(Gdiplus::PointF p, float angle, Gdiplus::PointF c);
    static void TurnPoints(Gdiplus::PointF* points, int count, float angle, Gdiplus::PointF c);
    static void TurnPath(Gdiplus::GraphicsPath* path, float angle, Gdiplus::PointF c);
    // The height of a path's flattened figure after turning it by angle about c.
    static float TurnedHeight(const Gdiplus::GraphicsPath& path, float angle, Gdiplus::PointF c);
};

// The half side of the square around a line's handle that hits it.
constexpr int kLineHandleTolerance = 6;
