// The block arrow's class: construction, cloning, the label, the hit test, the adjustment
// handles and their drag, and the common frame of the outline rebuild. The figures themselves are
// in sarrow_outlines_1_14.cpp and sarrow_outlines_15_29.cpp.

#include "parametric/sarrow/sarrow.h"

#include "parametric/sarrow/sarrow_handles.h"
#include "parametric/sarrow/sarrow_outlines.h"
#include "platform/base/float_int.h"
#include "shapes/shape_registry.h"
#include "shapes/text_obj.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using Gdiplus::PointF;

IMPLEMENT_SERIAL(CSArrow, CConBarVectorObj, 0)
// Written as "BasicObject" and read back through its library template, so no XML type word.
REGISTER_SHAPE_CLASS(CSArrow, ShapeClassTraits(TYPE_SARROW).KindRange(1, 29).NoPivot().FixedSize());

namespace {

// Points turned by angle about c with one matrix: translate by c, rotate, translate back, each
// prepended. Nothing is turned for angle 0.
void TurnAbout(PointF* pts, int count, float angle, PointF c)
{
    if (angle == 0 || count <= 0)
        return;
    Gdiplus::Matrix m;
    m.Translate(c.X, c.Y);
    m.Rotate(angle);
    m.Translate(-c.X, -c.Y);
    m.TransformPoints(pts, count);
}

} // namespace

CSArrow::CSArrow()
{
    TypeCode = TYPE_SARROW;
    ClassName = "CSArrow";
}

CSArrow::~CSArrow() = default;

CCtrlPt* CSArrow::AdjustHandle(int index) const
{
    if (index < 0 || index >= CptAlter.GetCount())
        return nullptr;
    POSITION pos = CptAlter.FindIndex(index);
    return pos ? CptAlter.GetAt(pos) : nullptr;
}

void CSArrow::RotateGeometry(float angle, PointF c)
{
    CConBarVectorObj::RotateGeometry(angle, c);
    // Tails and feathers reach past the corners, so the stored bounds of the outline follow the
    // turn; without them the repaint area would miss what sticks out.
    GetBounds(nullptr, TRUE);
}

CBaseObj* CSArrow::Clone(IKanvoDoc* document)
{
    // A new arrow with this one's fields.
    auto* copy = new CSArrow;
    CopyTo(copy, this, document);
    // Both ends free.
    copy->UpdateEndStyle(END_START);
    copy->UpdateEndStyle(END_END);
    // Its outline.
    copy->BuildPath();
    return copy;
}

BOOL CSArrow::HitTest(int x, int y)
{
    // The line-style kinds are hit anywhere in the outline's bounds; the others by the outline
    // itself, labels first in both cases.
    if (SubID != 20 && SubID != 21 && SubID < 23)
        return CConBarVectorObj::HitTest(x, y);
    // Labels first.
    for (POSITION pos = Labels.GetHeadPosition(); pos;)
        if (CBaseObj* label = Labels.GetNext(pos))
            if (label->HitTest(x, y))
                return TRUE;
    // Right and bottom edges excluded.
    const Gdiplus::RectF b = GetBounds(nullptr, TRUE);
    const int bx = TruncToInt(b.X), by = TruncToInt(b.Y), bw = TruncToInt(b.Width), bh = TruncToInt(b.Height);
    return x >= bx && y >= by && x < bx + bw && y < by + bh ? TRUE : FALSE;
}

void CSArrow::CreateAdjustHandles()
{
    // A shape that has its handles (a template copy placed again by the XML reader) keeps them:
    // they only take the new frame at their scales, un-rotated as new handles are.
    if (!CptAlter.IsEmpty()) {
        for (POSITION pos = CptAlter.GetHeadPosition(); pos;)
            CptAlter.GetNext(pos)->PlaceFromScales(Width, Height, CenterX, CenterY);
        return;
    }
    // The kind's handles at their scales.
    const sarrow::KindHandles& kind = sarrow::HandlesOfKind(SubID);
    for (int i = 0; i < kind.count; ++i) {
        const PointF k = kind.scales[i];
        auto* h = new CCtrlPt(PointF(CenterX + k.X * Width, CenterY + k.Y * Height), CPT_ADJUST, CPT_SHOWN, 4);
        h->XScale = k.X;
        h->YScale = k.Y;
        CptAlter.AddTail(h);
    }
}

void CSArrow::MoveAdjustHandle(int hit, int x, int y)
{
    // The old area repainted; the kind's handles.
    InvalidateOffset(0, 0);
    const sarrow::KindHandles& kind = sarrow::HandlesOfKind(SubID);
    // A kind without handles, or an unchanged snapped pointer, only rebuilds.
    if (kind.count > 0 && SetTrackPoint(x, y)) {
        // The drag is an adjustment.
        PendingAction = PENDING_ADJUST;
        // The dragged handle; the kind's handles and the pointer turned back into the frame.
        const int n = sarrow::DragsFirstHandleOnly(SubID) ? 0 : hit - HIT_ADJUST_HANDLE;
        if (AdjustHandle(n) && n < kind.count) {
            const PointF c(CenterX, CenterY);
            PointF pts[5];
            for (int i = 0; i < kind.count; ++i) {
                const CCtrlPt* h = AdjustHandle(i);
                pts[i] = h ? h->GetPos() : PointF(c.X + kind.scales[i].X * Width, c.Y + kind.scales[i].Y * Height);
            }
            pts[kind.count] = PointF(float(TrackPoint.x), float(TrackPoint.y));
            TurnAbout(pts, kind.count + 1, -Angle, c);
            // The kind's rule; each handle it changes gets its scales from the un-rotated place.
            const sarrow::DragResult moved = sarrow::DragRule(SubID, n, c.X, c.Y, Width, Height, pts, pts[kind.count]);
            for (int i = 0; i < moved.count; ++i)
                if (CCtrlPt* h = AdjustHandle(moved.moves[i].index)) {
                    PointF p = moved.moves[i].to;
                    h->SetPos(p);
                    h->UpdateScales(Width, Height, c.X, c.Y);
                    TurnAbout(&p, 1, Angle, c);
                    h->SetPos(p);
                }
        }
    }
    // Outline and bounds.
    BuildPath();
    GetBounds(nullptr, TRUE);
    UpdateShadowAnchor();
    UpdateBounds();
    InvalidateOffset(0, 0);
}

void CSArrow::AddTextLabel()
{
    // One label: a shape placed again (a template copy read from XML) keeps the one it has.
    if (!Labels.IsEmpty())
        return;
    auto* label = new CTextObj;
    label->SetSelectBits(SELECT_LABEL, TRUE);
    label->SetPositionMarked(PointF(CenterX, CenterY), Width, Height, 0);
    Labels.AddTail(label);
    label->SetDocument(Document);
}

void CSArrow::BuildPath()
{
    // Other kinds leave the path as it is.
    const int k = SubID;
    if (k < 1 || k > 29)
        return;
    // The handles the kind reads, turned back into the frame. A handle the list lacks is taken
    // at the kind's default place, so a damaged record never reads past the list.
    ArrowFrame f;
    f.cx = CenterX;
    f.cy = CenterY;
    f.w = Width;
    f.h = Height;
    const sarrow::KindHandles& kind = sarrow::HandlesOfKind(k);
    int listed = 0;
    for (POSITION pos = CptAlter.GetHeadPosition(); pos && listed < kind.count; ++listed)
        f.handle[listed] = CptAlter.GetNext(pos)->GetPos();
    const PointF c(f.cx, f.cy);
    TurnAbout(f.handle, listed, -Angle, c);
    for (int i = listed; i < kind.count; ++i)
        f.handle[i] = PointF(f.cx + kind.scales[i].X * f.w, f.cy + kind.scales[i].Y * f.h);
    // Reset the path and add the kind's figures.
    Gdiplus::GraphicsPath& path = Path.Path;
    path.Reset();
    if (!AddArrowFigures1To14(k, f, &path))
        AddArrowFigures15To29(k, f, &path);
    // The first label takes the arrow's angle and keeps its place.
    if (!Labels.IsEmpty())
        if (CBaseObj* label = Labels.GetHead())
            label->Angle = Angle;
    // Turned with the shape.
    if (Angle != 0) {
        Gdiplus::Matrix m;
        m.Translate(c.X, c.Y);
        m.Rotate(Angle);
        m.Translate(-c.X, -c.Y);
        path.Transform(&m);
    }
}

void CSArrow::ReadXml(CXmlNavigator& nav, const char* name)
{
    CConBarVectorObj::ReadXml(nav, name);
    if (!name || std::strcmp(name, "Content") != 0 || CptAlter.IsEmpty())
        return;
    // The element holds the handles' positions and scales to two decimals, and the base reader
    // ends by placing the handles from their scales, which moves a handle by up to a hundredth of
    // the frame. Each handle read goes back to its position as read, its scales taken from there.
    if (!nav.Enter())
        return;
    std::vector<std::unique_ptr<CCtrlPt>> held;
    CTypedPtrList<CObList, CCtrlPt*> read;
    for (INT_PTR i = 0; i < CptAlter.GetCount(); ++i) {
        held.push_back(std::make_unique<CCtrlPt>());
        held.back()->XCenter = NAN;
        read.AddTail(held.back().get());
    }
    try {
        ReadXmlPoints(nav, "CptAlter", read);
    } catch (...) {
        nav.Leave();
        throw;
    }
    nav.Leave();
    const PointF c(CenterX, CenterY);
    size_t i = 0;
    for (POSITION pos = CptAlter.GetHeadPosition(); pos && i < held.size(); ++i) {
        CCtrlPt* h = CptAlter.GetNext(pos);
        if (std::isnan(held[i]->XCenter))
            break;
        PointF p = held[i]->GetPos();
        h->SetPos(p);
        TurnAbout(&p, 1, -Angle, c);
        const PointF page = h->GetPos();
        h->SetPos(p);
        h->UpdateScales(Width, Height, c.X, c.Y);
        h->SetPos(page);
    }
    BuildPath();
    GetBounds(nullptr, TRUE);
    UpdateShadowAnchor();
    UpdateBounds();
}
