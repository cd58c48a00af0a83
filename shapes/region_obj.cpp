// The region shape: drawing, hit test, moves and turns of its region, and its archive record
// (after the vector record: N as uint32, then N bytes of region data).

#include "shapes/region_obj.h"

#include "shapes/brush_factory.h"
#include "shapes/shape_graphics.h"
#include "shapes/shape_registry.h"

#include <climits>
#include <memory>
#include <vector>

using Gdiplus::PointF;

IMPLEMENT_SERIAL(CRegionObj, CVectorBase, 0)
// A region shape made by its default constructor has an empty region: it draws nothing and is
// never hit.
REGISTER_SHAPE_CLASS(CRegionObj, ShapeClassTraits(TYPE_REGION).EmptyKinds({0}));

namespace {

COLORREF RgbOf(DWORD argb)
{
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// Frames region on the context one pixel wide in the colour's RGB.
void FrameRegion(CDC* ctx, const Gdiplus::Region& region, DWORD argb)
{
    CBrush brush(RgbOf(argb));
    ctx->FrameRgn(&region, &brush, 1, 1);
}

// The frame without its turn: handles 0 and 4 turned back about the centre, truncated.
Gdiplus::Rect UnturnedFrame(const CRegionObj& s)
{
    PointF corners[2] = {s.HandlePos(HANDLE_TOP_LEFT), s.HandlePos(HANDLE_BOTTOM_RIGHT)};
    Gdiplus::Matrix back;
    back.RotateAt(-s.Angle, PointF(s.CenterX, s.CenterY));
    back.TransformPoints(corners, 2);
    return Gdiplus::Rect(int(corners[0].X), int(corners[0].Y), int(corners[1].X - corners[0].X),
                         int(corners[1].Y - corners[0].Y));
}

} // namespace

CRegionObj::CRegionObj()
{
    TypeCode = TYPE_REGION;
    ShapeRegion.MakeEmpty();
}

CRegionObj::~CRegionObj() = default;

void CRegionObj::Serialize(CArchive& ar)
{
    CVectorBase::Serialize(ar);
    if (ar.IsStoring()) {
        std::vector<uint8_t> data(ShapeRegion.GetDataSize());
        ShapeRegion.GetData(data.data(), unsigned(data.size()));
        ar << UINT(data.size());
        ar.Write(data.data(), UINT(data.size()));
        return;
    }
    // The length is checked against the bytes left before anything is made of it.
    UINT n = 0;
    ar >> n;
    ar.CheckCount(n, 1);
    if (n > UINT(INT_MAX))
        throw CArchiveException(CArchiveException::badIndex);
    std::vector<uint8_t> data(n);
    ar.ReadExact(data.data(), n);
    // Data that does not read gives the empty region; the record reads on.
    Gdiplus::Region read(data.data(), int(n));
    ShapeRegion.MakeEmpty();
    ShapeRegion.Union(&read);
}

void CRegionObj::HashOwnedState(vistrel::StateHasher& hasher) const
{
    // The region's nodes are shared and never changed, but a new node may take a freed one's
    // address: the data the record holds is hashed, not the node.
    std::vector<uint8_t> data(ShapeRegion.GetDataSize());
    ShapeRegion.GetData(data.data(), unsigned(data.size()));
    HashVector(hasher, data);
    CVectorBase::HashOwnedState(hasher);
}

void CRegionObj::MoveBy(PointF d)
{
    CVectorBase::MoveBy(d);
    ShapeRegion.Translate(d.X, d.Y);
}

void CRegionObj::RotateAt(float angle, float cx, float cy)
{
    CVectorBase::RotateAt(angle, cx, cy);
    Gdiplus::Matrix m;
    m.RotateAt(angle, PointF(cx, cy));
    ShapeRegion.Transform(&m);
}

CBaseObj* CRegionObj::Clone(IKanvoDoc* document)
{
    auto* copy = new CRegionObj;
    copy->CopyTo(copy, this, document);
    return copy;
}

void CRegionObj::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    if (!dest || !src || dest == src)
        return;
    CVectorBase::CopyTo(dest, src, document);
    auto* d = dynamic_cast<CRegionObj*>(dest);
    auto* s = dynamic_cast<CRegionObj*>(src);
    if (d && s) {
        d->ShapeRegion.MakeEmpty();
        d->ShapeRegion.Union(&s->ShapeRegion);
    }
}

BOOL CRegionObj::HitTest(int x, int y)
{
    for (POSITION pos = Labels.GetHeadPosition(); pos;)
        if (auto* label = dynamic_cast<CBaseObj*>(Labels.GetNext(pos)))
            if (label->HitTest(x, y))
                return TRUE;
    return ShapeRegion.IsVisible(x, y) ? TRUE : FALSE;
}

void CRegionObj::DrawBody(CDC* ctx)
{
    // A graphics on the context.
    std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
    if (!g)
        return;
    // The fill over the unturned frame, turned with the shape for textures and gradients.
    if (FillInfo.Mode != kNoFill) {
        const Gdiplus::Rect r = UnturnedFrame(*this);
        if (std::unique_ptr<Gdiplus::Brush> brush{CreateFillBrush(nullptr, &FillInfo, r.X, r.Y, r.Width, r.Height)}) {
            if (FillTurnsWithShape(FillInfo.Mode)) {
                Gdiplus::Matrix turn;
                turn.RotateAt(Angle, PointF(CenterX, CenterY));
                brush->MultiplyTransform(&turn, Gdiplus::MatrixOrderAppend);
            }
            g->FillRegion(brush.get(), &ShapeRegion);
        }
    }
    g->Flush();
    // Always the one-pixel frame in the line colour.
    FrameRegion(ctx, ShapeRegion, LineInfo.Color);
}

void CRegionObj::DrawShadow(CDC* ctx)
{
    if (ShadowInfo.ShadowMode == 0)
        return;
    std::unique_ptr<Gdiplus::Graphics> g = MakeShapeGraphics(ctx);
    if (!g)
        return;
    // The shadow's transform.
    Gdiplus::Matrix s;
    ApplyShadowTransform(&ShadowInfo, ShadowAnchor.X, ShadowAnchor.Y, &s);
    // The shadow's brush over the unturned frame.
    const Gdiplus::Rect r = UnturnedFrame(*this);
    std::unique_ptr<Gdiplus::Brush> brush{CreateFillBrush(&ShadowInfo, nullptr, r.X, r.Y, r.Width, r.Height)};
    if (brush && FillTurnsWithShape(ShadowInfo.FillMode)) {
        Gdiplus::Matrix bm;
        bm.RotateAt(Angle, PointF(CenterX, CenterY));
        bm.Multiply(&s, Gdiplus::MatrixOrderAppend);
        brush->MultiplyTransform(&bm, Gdiplus::MatrixOrderAppend);
    }
    // Smooth edges.
    g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    // The region moved into the shadow.
    Gdiplus::Region shadow(ShapeRegion);
    shadow.Transform(&s);
    if (FillInfo.Mode != kNoFill && brush)
        g->FillRegion(brush.get(), &shadow);
    g->Flush();
    // Its outline in the shadow's second colour.
    FrameRegion(ctx, shadow, ShadowInfo.BackColor);
}

void CRegionObj::DrawDragOutline(CDC* ctx, float dx, float dy)
{
    // A moved copy is framed, so that the region itself never drifts by rounding.
    if (ctx) {
        Gdiplus::Region moved(ShapeRegion);
        moved.Translate(dx, dy);
        FrameRegion(ctx, moved, LineInfo.Color);
    }
    CVectorBase::DrawDragOutline(ctx, dx, dy);
}

void CRegionObj::GetShadowBounds(CRect* out)
{
    if (!out || ShadowInfo.ShadowMode == 0)
        return;
    Gdiplus::Matrix s;
    ApplyShadowTransform(&ShadowInfo, ShadowAnchor.X, ShadowAnchor.Y, &s);
    Gdiplus::Region shadow(ShapeRegion);
    shadow.Transform(&s);
    Gdiplus::Rect b;
    shadow.GetBounds(&b);
    *out = CRect(b.X, b.Y, b.X + b.Width, b.Y + b.Height);
}

BOOL CRegionObj::CombineRegion(Gdiplus::Region* target)
{
    if (target)
        target->Union(&ShapeRegion);
    return TRUE;
}
