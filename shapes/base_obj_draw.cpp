// Drawing of the root shape: shadow, body, connection points and selection marks; fill and stroke
// of a path with the style factory's brush and pen; the shadow as a transformed copy of the
// outline; the dashed outline of a drag; a picture of the shape; stroke and shadow bounds.

#include "platform/base/float_int.h"
#include "shapes/base_obj.h"
#include "shapes/brush_factory.h"
#include "shapes/ctrl_pt.h"
#include "shapes/pen_factory.h"
#include "shapes/shape_graphics.h"

#include <memory>

using Gdiplus::PointF;
using Gdiplus::RectF;

void CBaseObj::Draw(CDC* ctx)
{
    if (ShadowInfo.FillMode != kNoFill)
        DrawShadow(ctx);
    DrawBody(ctx);
    const bool printing = IsPrintingContext(ctx);
    if (!printing)
        DrawConnectPoints(ctx);
    if (SelectState != 0 && !printing)
        DrawSelectMarks(ctx);
}

void CBaseObj::DrawPlain(CDC* ctx)
{
    if (ShadowInfo.FillMode != kNoFill)
        DrawShadow(ctx);
    DrawBody(ctx);
}

void CBaseObj::DrawBody(CDC* ctx)
{
    {
        std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
        if (g) {
            g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
            Render(g.get());
            g->Flush();
        }
    }
    for (POSITION pos = Labels.GetHeadPosition(); pos;)
        if (auto* label = dynamic_cast<CBaseObj*>(Labels.GetNext(pos)))
            if (LabelHasText(label))
                label->DrawBody(ctx);
}

void CBaseObj::DrawShadow(CDC* ctx)
{
    if (ShadowInfo.ShadowMode == 0)
        return;
    std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
    if (!g)
        return;
    g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    RenderShadow(g.get(), &Path.Path, FillInfo.Mode != kNoFill ? int(Path.Flags) : 0, &ShadowInfo);
}

void CBaseObj::DrawCtrlPts(CDC* ctx)
{
    for (POSITION pos = CptAlter.GetHeadPosition(); pos;)
        if (CCtrlPt* pt = CptAlter.GetNext(pos))
            pt->Draw(ctx);
}

void CBaseObj::DrawDragOutline(CDC* ctx, float dx, float dy)
{
    if (!(SelectState & (SELECT_GROUP_MEMBER | SELECT_MULSEL_MEMBER | SELECT_LABEL))) {
        if (std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx)) {
            g->SetSmoothingMode(Gdiplus::SmoothingModeHighSpeed);
            Gdiplus::Pen pen(Gdiplus::Color(0xFF00FF00), 1.0f);
            const float dashes[] = {4, 4};
            pen.SetDashPattern(dashes, 2);
            g->DrawRectangle(&pen, Frame.X, Frame.Y, Frame.Width, Frame.Height);
        }
    }
    for (POSITION pos = Labels.GetHeadPosition(); pos;)
        if (auto* label = dynamic_cast<CBaseObj*>(Labels.GetNext(pos)))
            if (LabelHasText(label)) {
                label->SelectState |= SELECT_LABEL;
                label->DrawDragOutline(ctx, dx, dy);
            }
}

void CBaseObj::Render(Gdiplus::Graphics* graphics)
{
    RenderPath(graphics, &Path.Path, int(Path.Flags), &LineInfo, &FillInfo, TruncToCoord(CenterX - Width / 2),
               TruncToCoord(CenterY - Height / 2), TruncToCoord(Width), TruncToCoord(Height));
}

void CBaseObj::RenderPath(Gdiplus::Graphics* graphics, Gdiplus::GraphicsPath* path, int flags, LINEINFO* line,
                          REGIONINFO* fill, int x, int y, int w, int h)
{
    if (!graphics || !path)
        return;
    // Fill.
    if (fill && fill->Mode != kNoFill && (flags & PATH_FILLED)) {
        if (Gdiplus::Brush* brush = CreateFillBrush(nullptr, fill, x, y, w, h)) {
            const int mode = FillInfo.Mode;
            if (mode == kTextureFill) {
                Gdiplus::Matrix t;
                t.Translate(CenterX - Width / 2, CenterY - Height / 2);
                brush->SetTransform(&t);
            }
            if (Angle != 0 && FillTurnsWithShape(mode)) {
                Gdiplus::Matrix r;
                r.RotateAt(Angle, PointF(CenterX, CenterY));
                brush->MultiplyTransform(&r, Gdiplus::MatrixOrderAppend);
            }
            graphics->FillPath(brush, path);
            delete brush;
        }
    }
    // Stroke.
    if (line && !(flags & PATH_NO_OUTLINE)) {
        if (Gdiplus::Pen* pen = CreatePenFromLineInfo(line)) {
            graphics->DrawPath(pen, path);
            delete pen;
        }
    }
}

void CBaseObj::RenderShadow(Gdiplus::Graphics* graphics, Gdiplus::GraphicsPath* path, int flags, SHADOWINFO* shadow)
{
    // A shadow without a fill of its own draws nothing, outline included.
    if (!graphics || !path || !shadow || shadow->FillMode == kNoFill)
        return;
    // The shadow's transform.
    Gdiplus::Matrix m;
    ApplyShadowTransform(shadow, ShadowAnchor.X, ShadowAnchor.Y, &m);
    // The outline's pen.
    std::unique_ptr<Gdiplus::Pen> pen(CreatePenFromLineInfo(&LineInfo));
    // The brush rectangle is the unrotated extent.
    Gdiplus::GraphicsPath p;
    p.AddPath(path, false);
    Gdiplus::Rect r;
    const PointF c(CenterX, CenterY);
    if (Angle != 0) {
        Gdiplus::Matrix back;
        back.RotateAt(-Angle, c);
        p.Transform(&back);
        p.GetBounds(&r);
        Gdiplus::Matrix again;
        again.RotateAt(Angle, c);
        p.Transform(&again);
    } else {
        p.GetBounds(&r);
    }
    // The outline moved into the shadow.
    p.Transform(&m);
    // Fill.
    if (flags & PATH_FILLED) {
        if (flags & PATH_WINDING_SHADOW)
            p.SetFillMode(Gdiplus::FillModeWinding);
        if (Gdiplus::Brush* brush = CreateFillBrush(shadow, nullptr, r.X, r.Y, r.Width, r.Height)) {
            if (FillTurnsWithShape(shadow->FillMode)) {
                Gdiplus::Matrix bm;
                if (Angle != 0)
                    bm.RotateAt(Angle, c);
                bm.Multiply(&m, Gdiplus::MatrixOrderAppend);
                brush->MultiplyTransform(&bm, Gdiplus::MatrixOrderAppend);
            }
            graphics->FillPath(brush, &p);
            delete brush;
        }
    }
    // Stroke in the shadow's second colour. A shape without a line has no outline to cast: its
    // pen is only transparent, and the shadow colour would make it show.
    if (pen && !(flags & PATH_NO_OUTLINE) && LineInfo.Style != 0) {
        pen->SetColor(Gdiplus::Color(shadow->BackColor));
        graphics->DrawPath(pen.get(), &p);
    }
}

void CBaseObj::DrawSelectMarks(CDC*) {}
void CBaseObj::DrawConnectPoints(CDC*) {}

CRect CBaseObj::GetStrokeBounds(CRect* out)
{
    CRect r(0, 0, 0, 0);
    if (std::unique_ptr<Gdiplus::Pen> pen{CreatePenFromLineInfo(&LineInfo)}) {
        Gdiplus::Rect b;
        Path.Path.GetBounds(&b, nullptr, pen.get());
        r = CRect(b.X, b.Y, b.X + b.Width, b.Y + b.Height);
    }
    if (out)
        *out = r;
    return r;
}

void CBaseObj::GetShadowBounds(CRect* out)
{
    if (!out)
        return;
    Gdiplus::GraphicsPath p;
    p.AddPath(&Path.Path, false);
    Gdiplus::Matrix m;
    ApplyShadowTransform(&ShadowInfo, ShadowAnchor.X, ShadowAnchor.Y, &m);
    p.Transform(&m);
    std::unique_ptr<Gdiplus::Pen> pen(CreatePenFromLineInfo(&LineInfo));
    Gdiplus::Rect b;
    p.GetBounds(&b, nullptr, pen.get());
    *out = CRect(b.X, b.Y, b.X + b.Width, b.Y + b.Height);
}

Gdiplus::Bitmap* CBaseObj::RenderToBitmap()
{
    // The picture covers the stroke bounds; labels reaching beyond them are cut there.
    const CRect r = GetStrokeBounds(nullptr);
    return RenderShapeToBitmap(this, r);
}
