// The four multi-path basic figures: their pieces, outlines, rendering and the depth handle of
// the box in oblique projection.

#include "parametric/base_mul_objs.h"

#include "platform/base/float_int.h"
#include "shapes/frame_math.h"
#include "shapes/label_follow.h"
#include "shapes/shape_registry.h"
#include "shapes/text_obj.h"

#include <cmath>

using Gdiplus::PointF;

IMPLEMENT_SERIAL(CBaseMulObjs, CMultiPathVector, 0)
// Written as "BasicObject" and read back through its library template. The rounded box (3) fills
// only its header band: its middle is hit near the outline only.
REGISTER_SHAPE_CLASS(CBaseMulObjs, ShapeClassTraits(TYPE_MULTI_PART).KindRange(1, 4).HollowKinds({3}));

namespace {

void Polygon(Gdiplus::GraphicsPath& p, std::initializer_list<PointF> points)
{
    p.AddPolygon(points.begin(), int(points.size()));
}

// The wave depth of a document of height h and adjustment value a.
float WaveDepth(int a, float h)
{
    return float(4.0 * double(a) < double(h) ? a : TruncToInt(h / 4));
}

} // namespace

CBaseMulObjs::CBaseMulObjs()
{
    ClassName = "CBaseMulObjs";
    TypeCode = TYPE_MULTI_PART;
}

CBaseMulObjs::~CBaseMulObjs() = default;

CBaseObj* CBaseMulObjs::Clone(IKanvoDoc* document)
{
    auto* copy = new CBaseMulObjs;
    CopyTo(copy, this, document);
    return copy;
}

void CBaseMulObjs::CopyTo(CBaseObj* dest, CBaseObj* src, IKanvoDoc* document)
{
    if (!dest || !src || dest == src)
        return;
    CMultiPathVector::CopyTo(dest, src, document);
    auto* d = dynamic_cast<CBaseMulObjs*>(dest);
    auto* s = dynamic_cast<CBaseMulObjs*>(src);
    if (d && s)
        d->SecondAdjustValue = s->SecondAdjustValue;
}

void CBaseMulObjs::Serialize(CArchive& ar)
{
    CMultiPathVector::Serialize(ar);
    if (ar.IsStoring()) {
        ar << StoredWhole(SecondAdjustValue);
    } else {
        int value = 0;
        ar >> value;
        SecondAdjustValue = float(value);
    }
}

void CBaseMulObjs::ScaleWithLabels(float angle, float gw, float gh, float dw, float dh, float ox, float oy)
{
    // The labels go where the rescale carries the frame.
    const LabelsFollowFrame follow(*this);
    // The second proportion, like the first, before the pieces are rebuilt at the new frame.
    const float old = gw - dw;
    if (old != 0.0f)
        SecondAdjustValue = RescaledLength(SecondAdjustValue, double(gw) / double(old));
    CVectorBase::ScaleWithLabels(angle, gw, gh, dw, dh, ox, oy);
}

// ---------------------------------------------------------------------------------------------
// Parts

void CBaseMulObjs::BuildPieces()
{
    const FrameEdges e = EdgesOf(*this);
    switch (SubID) {
    case 1: {
        AdjustValue = TruncToInt(e.W / 4);
        const float f = float(AdjustValue);
        Polygon(AddPiece(PIECE_FRAME | PATH_FILLED)->Path, {{e.L, e.T}, {e.R, e.T}, {e.R, e.B}, {e.L, e.B}});
        Polygon(AddPiece(PATH_PIECE_MARK | PATH_FILLED)->Path, {{e.R, e.B - f}, {e.R, e.B}, {e.R - f, e.B}});
        break;
    }
    case 2: {
        AdjustValue = TruncToInt(e.W / 8);
        SecondAdjustValue = TruncToInt(e.H / 2);
        // A first outline of the document, with the wave depth as it is.
        const int a = TruncToInt(AdjustValue);
        const float w = float(a), yb = e.B - float(a / 2);
        CPath* doc = AddPiece(PIECE_FRAME | PATH_FILLED);
        doc->Path.AddBezier(PointF(e.L, yb), PointF(e.L + e.W / 3, yb + 1.7f * w), PointF(e.R - e.W / 3, yb - 1.7f * w),
                            PointF(e.R, yb));
        doc->Path.AddLine(PointF(e.R, yb), PointF(e.R, e.T));
        doc->Path.AddLine(PointF(e.R, e.T), PointF(e.L, e.T));
        doc->Path.AddLine(PointF(e.L, e.T), PointF(e.L, yb));
        AddPiece(PATH_PIECE_MARK | PATH_NO_OUTLINE | PATH_FILLED | PATH_WINDING_SHADOW);
        break;
    }
    case 3:
        AdjustValue = TruncToInt(e.H / 6);
        ColorLock = 1;
        AddPiece(PATH_FILLED);
        AddPiece(PIECE_FRAME);
        // The label was made before the value was set: it is sized to the header band now, as a
        // library template's is, rather than left at height 0 on the top edge.
        if (!Labels.IsEmpty())
            PlaceHeaderLabel(Labels.GetHead());
        break;
    case 4:
        ColorLock = 1;
        AddPiece(PIECE_FRAME | PATH_FILLED);
        AddPiece(PATH_FILLED);
        AddPiece(PATH_FILLED);
        break;
    default:
        break;
    }
}

void CBaseMulObjs::PlaceHeaderLabel(CBaseObj* label)
{
    const FrameEdges e = EdgesOf(*this);
    const int a = AdjustValue;
    label->SetPositionMarked(PointF(e.CX, e.T + float(a / 2)), e.W - 2 * float(a), float(a), 0);
}

void CBaseMulObjs::AddTextLabel()
{
    if (SubID < 1)
        return;
    CTextObj* label = AddPartLabel(*this, PointF(CenterX, CenterY), Width, Height);
    if (SubID == 3)
        PlaceHeaderLabel(label);
}

void CBaseMulObjs::CreateAdjustHandles()
{
    if (SubID != 4)
        return;
    auto* h = new CCtrlPt(PointF(CenterX + Width * 0.6666667f, CenterY - Height / 2 - Width * 0.16666667f), CPT_ADJUST,
                          CPT_SHOWN, 4);
    h->UpdateScales(Width, Height, CenterX, CenterY);
    CptAlter.AddTail(h);
}

// ---------------------------------------------------------------------------------------------
// Outlines

void CBaseMulObjs::BuildPath()
{
    if (Pieces.IsEmpty())
        return;
    switch (SubID) {
    case 1:
        BuildCard();
        break;
    case 2:
        BuildDocument();
        break;
    case 3:
        BuildRoundedBox();
        break;
    case 4:
        BuildObliqueBox();
        break;
    default:
        return;
    }
    for (CPath* piece : Pieces)
        TurnPath(piece->Path, Angle, PointF(CenterX, CenterY));
    KeepPiecesBounds();
}

void CBaseMulObjs::BuildCard()
{
    const FrameEdges e = EdgesOf(*this);
    // The corner size, at most three quarters of the height.
    float f = float(AdjustValue);
    if (f > 0.75f * e.H)
        f = float(TruncToInt(0.75f * e.H));
    // The card.
    CPath* card = PieceAt(0);
    card->Path.Reset();
    Polygon(card->Path, {{e.L, e.T}, {e.R, e.T}, {e.R, e.B}, {e.L, e.B}});
    // The corner triangle.
    CPath* corner = Pieces.GetTail();
    if (corner == card)
        return;
    corner->Path.Reset();
    Polygon(corner->Path, {{e.R, e.B - f}, {e.R, e.B}, {e.R - f, e.B}});
}

void CBaseMulObjs::BuildDocument()
{
    const FrameEdges e = EdgesOf(*this);
    // The wave depth and the corner size.
    const float w = WaveDepth(AdjustValue, e.H);
    float f = float(SecondAdjustValue);
    if (f > e.H)
        f = float(TruncToInt(e.H));
    if (f > e.W / 2)
        f = float(TruncToInt(e.W / 2));
    // The wave's base line.
    const float yb = e.B - float(TruncToInt(w) / 2);
    // The document.
    CPath* doc = PieceAt(0);
    doc->Path.Reset();
    doc->Path.AddBezier(PointF(e.L, yb), PointF(e.L + e.W * 0.33333334f, yb + 1.7f * w),
                        PointF(e.R - e.W * 0.33333334f, yb - 1.7f * w), PointF(e.R, yb));
    doc->Path.AddLine(PointF(e.R, yb), PointF(e.R, e.T));
    doc->Path.AddLine(PointF(e.R, e.T), PointF(e.L, e.T));
    doc->Path.AddLine(PointF(e.L, e.T), PointF(e.L, yb));
    // The corner triangle.
    CPath* corner = Pieces.GetTail();
    if (corner == doc)
        return;
    corner->Path.Reset();
    Polygon(corner->Path, {{e.R - f, yb}, {e.R, e.B - f}, {e.R, yb}});
}

void CBaseMulObjs::BuildRoundedBox()
{
    const FrameEdges e = EdgesOf(*this);
    // The corner radius, at most half the height.
    float r = float(AdjustValue);
    if (2 * r > e.H)
        r = e.H / 2;
    // The outline.
    if (CPath* outline = PieceAt(1)) {
        Gdiplus::GraphicsPath& p = outline->Path;
        p.Reset();
        p.AddLine(e.L + r, e.T, e.R - r, e.T);
        p.AddArc(e.R - 2 * r, e.T, 2 * r, 2 * r, 270, 90);
        p.AddLine(e.R, e.T + r, e.R, e.B - r);
        p.AddArc(e.R - 2 * r, e.B - 2 * r, 2 * r, 2 * r, 0, 90);
        p.AddLine(e.R - r, e.B, e.L + r, e.B);
        p.AddArc(e.L, e.B - 2 * r, 2 * r, 2 * r, 90, 90);
        p.AddLine(e.L, e.B - r, e.L, e.T + r);
        p.AddArc(e.L, e.T, 2 * r, 2 * r, 180, 90);
    }
    // The header band.
    Gdiplus::GraphicsPath& p = PieceAt(0)->Path;
    p.Reset();
    p.AddLine(e.L + r, e.T, e.R - r, e.T);
    p.AddArc(e.R - 2 * r, e.T, 2 * r, 2 * r, 270, 90);
    p.AddLine(e.R, e.T + r, e.L, e.T + r);
    p.AddArc(e.L, e.T, 2 * r, 2 * r, 180, 90);
}

void CBaseMulObjs::BuildObliqueBox()
{
    const FrameEdges e = EdgesOf(*this);
    // The front face.
    CPath* front = PieceAt(0);
    front->Path.Reset();
    Polygon(front->Path, {{e.L, e.T}, {e.R, e.T}, {e.R, e.B}, {e.L, e.B}});
    // The depth handle from its scales; the first adjustment handle, when the list has one.
    CCtrlPt* handle = CptAlter.IsEmpty() ? nullptr : CptAlter.GetHead();
    if (!handle)
        return;
    const float hx = e.CX + handle->XScale * e.W, hy = e.CY + handle->YScale * e.H;
    // Top or bottom face.
    if (CPath* cap = PieceAt(1)) {
        cap->Path.Reset();
        if (hy < e.T)
            Polygon(cap->Path, {{hx - e.W, hy}, {hx, hy}, {e.R, e.T}, {e.L, e.T}});
        else
            Polygon(cap->Path, {{hx - e.W, hy + e.H}, {hx, hy + e.H}, {e.R, e.B}, {e.L, e.B}});
    }
    // Right or left face.
    if (CPath* side = PieceAt(2)) {
        side->Path.Reset();
        if (hx > e.R)
            Polygon(side->Path, {{e.R, e.T}, {hx, hy}, {hx, hy + e.H}, {e.R, e.B}});
        else
            Polygon(side->Path, {{e.L, e.T}, {e.L, e.B}, {hx - e.W, hy + e.H}, {hx - e.W, hy}});
    }
    // The handle turned with the faces.
    const PointF at = Angle != 0 ? RotatePointAbout(PointF(hx, hy), Angle, PointF(e.CX, e.CY)) : PointF(hx, hy);
    handle->SetPos(at);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CBaseMulObjs::Render(Gdiplus::Graphics* graphics)
{
    if (Pieces.IsEmpty() || SubID < 1 || SubID > 4)
        return;
    const FrameEdges e = EdgesOf(*this);
    const int L = TruncToCoord(e.L), T = TruncToCoord(e.T), W = TruncToCoord(e.W), H = TruncToCoord(e.H);
    CPath* first = PieceAt(0);
    switch (SubID) {
    case 1:
    case 2: {
        RenderPath(graphics, &first->Path, first->Flags, &LineInfo, &FillInfo, L, T, W, H);
        CPath* corner = Pieces.GetTail();
        if (corner == first)
            return;
        const int a = SubID == 1 ? AdjustValue : SecondAdjustValue;
        const int R = TruncToCoord(e.R), B = TruncToCoord(e.B);
        REGIONINFO dark;
        dark.CopyFrom(FillInfo);
        // A marked corner keeps only the alpha of the fill: black over a solid fill.
        if (corner->Flags & PATH_PIECE_MARK)
            dark.BackColor &= 0xFF000000;
        RenderPath(graphics, &corner->Path, corner->Flags, &LineInfo, &dark, R - a, B - a, a, a);
        break;
    }
    case 3: {
        float r = float(AdjustValue);
        if (2 * r > e.H)
            r = e.H / 2;
        RenderPath(graphics, &first->Path, first->Flags, &LineInfo, &FillInfo, L, T, W, TruncToCoord(r));
        if (CPath* outline = PieceAt(1))
            RenderPath(graphics, &outline->Path, outline->Flags, &LineInfo, nullptr, 0, 0, 0, 0);
        break;
    }
    case 4: {
        RenderPath(graphics, &first->Path, first->Flags, &LineInfo, &FillInfo, L, T, W, H);
        REGIONINFO grey;
        grey.CopyFrom(FillInfo);
        if (ColorLock == 1) {
            grey.Mode = kSolidFill;
            grey.BackColor = 0xFF808080;
        }
        for (int i = 1; i < 3; ++i)
            if (CPath* face = PieceAt(i))
                RenderPath(graphics, &face->Path, face->Flags, &LineInfo, &grey, L, T, W, H);
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// The depth handle

void CBaseMulObjs::MoveAdjustHandle(int hit, int x, int y)
{
    if (SubID != 4)
        return;
    // Only a move of the pointer drags.
    if (!SetTrackPoint(x, y))
        return;
    // The old area repainted; the drag is an adjustment.
    InvalidateOffset(0, 0);
    PendingAction = PENDING_ADJUST;
    // The depth handle follows the pointer.
    CCtrlPt* handle = CptAlter.IsEmpty() ? nullptr : CptAlter.GetHead();
    if (hit == HIT_ADJUST_HANDLE && handle) {
        PointF c(CenterX, CenterY), m(float(TrackPoint.x), float(TrackPoint.y));
        UnrotatedDelta(&c, &m, nullptr, nullptr);
        handle->SetPos(m);
        handle->UpdateScales(Width, Height, CenterX, CenterY);
    }
    // Outline and shadow bounds.
    BuildPath();
    RefreshShadowBounds();
    UpdateBounds();
    InvalidateOffset(0, 0);
}
