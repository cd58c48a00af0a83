#include "shapes/picture_shadow.h"

#include "shapes/brush_factory.h"
#include "shapes/extend_obj.h"
#include "shapes/shape_graphics.h"

#include <memory>

using Gdiplus::PointF;

void DrawPictureShadow(CExtendObj& s, CDC* ctx)
{
    if (s.ShadowInfo.ShadowMode == 0)
        return;
    std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
    if (!g)
        return;
    // The shadow's transform.
    Gdiplus::Matrix shadow;
    ApplyShadowTransform(&s.ShadowInfo, s.ShadowAnchor.X, s.ShadowAnchor.Y, &shadow);
    // The frame's corners.
    PointF corners[4];
    s.GetFramePolygon(corners);
    Gdiplus::GraphicsPath path;
    path.AddPolygon(corners, 4);
    path.Transform(&shadow);
    // The unturned frame.
    Gdiplus::Matrix back;
    back.RotateAt(-s.Angle, PointF(s.CenterX, s.CenterY));
    back.TransformPoints(corners, 4);
    const int x = int(corners[0].X), y = int(corners[0].Y);
    const int w = int(corners[2].X - corners[0].X), h = int(corners[2].Y - corners[0].Y);
    // The shadow's brush.
    std::unique_ptr<Gdiplus::Brush> brush{CreateFillBrush(&s.ShadowInfo, nullptr, x, y, w, h)};
    // Textures and gradients turn with the shape and follow the shadow.
    if (brush && FillTurnsWithShape(s.ShadowInfo.FillMode)) {
        Gdiplus::Matrix turn;
        turn.RotateAt(s.Angle, PointF(s.CenterX, s.CenterY));
        turn.Multiply(&shadow, Gdiplus::MatrixOrderAppend);
        brush->MultiplyTransform(&turn, Gdiplus::MatrixOrderAppend);
    }
    // Smooth edges.
    g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    if (brush)
        g->FillPath(brush.get(), &path);
    Gdiplus::Pen outline(Gdiplus::Color(s.ShadowInfo.BackColor), 1.0f);
    g->DrawPath(&outline, &path);
    g->Flush();
}
