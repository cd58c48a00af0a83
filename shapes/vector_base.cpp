#include "shapes/vector_base.h"

#include "shapes/frame_math.h"

#include <cmath>

using Gdiplus::PointF;
using Gdiplus::RectF;

IMPLEMENT_SERIAL(CVectorBase, CExtendObj, 0)

CVectorBase::CVectorBase()
{
    InitVector();
}

CVectorBase::CVectorBase(CPoint p1, CPoint p2) : CExtendObj(p1, p2)
{
    InitVector();
}

CVectorBase::~CVectorBase() = default;

void CVectorBase::InitVector()
{
    AdjustValue = 0;
    MemberBounds = RectF(0, 0, 0, 0);
    TypeCode = TYPE_VECTOR;
    ClassName = "CVectorBase";
}

void CVectorBase::Serialize(CArchive& ar)
{
    CExtendObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar << AdjustValue << MemberBounds.X << MemberBounds.Y << MemberBounds.X + MemberBounds.Width
           << MemberBounds.Y + MemberBounds.Height;
    } else {
        float l = 0, t = 0, r = 0, b = 0;
        ar >> AdjustValue >> l >> t >> r >> b;
        MemberBounds = RectF(l, t, r - l, b - t);
    }
}

void CVectorBase::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    if (!dest || !src || dest == src)
        return;
    CExtendObj::CopyTo(dest, src, document);
    auto* d = dynamic_cast<CVectorBase*>(dest);
    auto* s = dynamic_cast<CVectorBase*>(src);
    if (d && s)
        d->AdjustValue = s->AdjustValue;
}

RectF CVectorBase::GetBounds(RectF* out, BOOL store)
{
    return CBaseObj::GetBounds(out, store);
}

BOOL CVectorBase::IsInsideRect(int left, int top, int right, int bottom)
{
    return CBaseObj::IsInsideRect(left, top, right, bottom);
}

BOOL CVectorBase::HitTest(int x, int y)
{
    return CBaseObj::HitTest(x, y);
}

void CVectorBase::UpdateBounds()
{
    // 1.
    CExtendObj::UpdateBounds();
    // 2.
    GetBounds(nullptr, TRUE);
    // 3.
    if (Frame.Width > 1.1920929e-7f && Frame.Height > 1.1920929e-7f) {
        const int p = int(LineInfo.Width + 6);
        const int l = int(Frame.X) - p, t = int(Frame.Y) - p;
        const CRect grown(l, t, l + int(Frame.Width) + 2 * p, t + int(Frame.Height) + 2 * p);
        RepaintRect.UnionRect(CRect(RepaintRect), grown);
    }
}

void CVectorBase::UpdateCtrlPts()
{
    CExtendObj::UpdateCtrlPts();
    const PointF c(CenterX, CenterY);
    for (POSITION pos = CptAlter.GetHeadPosition(); pos;)
        if (auto* pt = dynamic_cast<CCtrlPt*>(CptAlter.GetNext(pos))) {
            PointF p(CenterX + pt->XScale * Width, CenterY + pt->YScale * Height);
            if (Angle != 0)
                p = RotatePointAbout(p, Angle, c);
            pt->SetPos(p.X, p.Y);
        }
}

void CVectorBase::ScaleWithLabels(float angle, float gw, float gh, float dw, float dh, float ox, float oy)
{
    MarkLabels(2);
    ScaleAt(angle, gw, gh, dw, dh, ox, oy);
    RescaleShadowOffsets();
    // The kind's proportion follows the change of the rescaled width.
    const float old = gw - dw;
    if (old != 0.0f) {
        const float v = float(AdjustValue) * gw / old;
        if (std::isfinite(v))
            AdjustValue = int(v);
    }
    MarkLabels(0);
}

BOOL CVectorBase::CombineRegion(Gdiplus::Region*)
{
    return TRUE;
}

void CVectorBase::RefreshBounds()
{
    UpdateBounds();
    UpdateShadowAnchor();
}
