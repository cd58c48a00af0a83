// Network figures: the parts of each kind, the adjustment drag that pulls out a new link, drawing,
// hit testing and cloning.

#include "parametric/net_topo.h"

#include "shapes/frame_math.h"
#include "shapes/shape_registry.h"

#include <initializer_list>

using Gdiplus::PointF;

IMPLEMENT_SERIAL(CNetTopo, CMultiConVector, 0)
// Written as "BasicObject" and read back through its library template. A new hub (4, 5, 8, 9)
// has no spokes: its middle is its filled ellipse. Rails (7) are hit anywhere in their frame.
REGISTER_SHAPE_CLASS(CNetTopo, ShapeClassTraits(TYPE_NET_TOPO).KindRange(1, 10));

namespace {

struct Scale2 {
    float x, y;
};

// The parts of one kind: piece flags, and the scales of its adjustment handles, connection points
// and link handles.
struct NetKind {
    std::initializer_list<int> pieces;
    std::initializer_list<Scale2> adjust;
    std::initializer_list<Scale2> connect;
    std::initializer_list<Scale2> links;
};

constexpr float k1_3 = 1.0f / 3, k1_6 = 1.0f / 6, k1_12 = 1.0f / 12, k2_3 = 2.0f / 3;

constexpr Scale2 kRing[] = {{0, -3.0f / 8}, {0.25f, -0.25f}, {3.0f / 8, 0},  {0.25f, 0.25f},
                            {0, 3.0f / 8},  {-0.25f, 0.25f}, {-3.0f / 8, 0}, {-0.25f, -0.25f}};
constexpr Scale2 kSides[] = {{0, -0.5f}, {0.5f, 0}, {0, 0.5f}, {-0.5f, 0}};

const NetKind& KindTable(int kind)
{
    static const NetKind kinds[10] = {
        // 1: horizontal cylinder with drop lines.
        {{0, 0x18},
         {{-0.25f, 0}, {0.25f, 0}},
         {{-0.5f, 0}, {0, 0}, {0.5f, 0}},
         {{-k1_3, -1.5f}, {0, -1.5f}, {k1_3, -1.5f}, {-k1_6, 1.5f}, {k1_6, 1.5f}}},
        // 2: star of spokes.
        {{0x08},
         {{0, 0}},
         {{0, 0}},
         {{0, -5.0f / 8},
          {0.75f, 0},
          {0, 0.75f},
          {-0.75f, 0},
          {0.25f, -0.25f},
          {0.25f, 0.25f},
          {-0.25f, 0.25f},
          {-0.25f, -0.25f}}},
        // 3: bus line with drop lines.
        {{0x08, 0},
         {{0, 0}},
         {{0, 0}, {-0.5f, 0}, {0.5f, 0}},
         {{-k1_3, -0.5f},
          {-k1_6, 0.5f},
          {-k1_12, 0},
          {0, -5.0f / 8},
          {0, 0.25f},
          {k1_12, 0},
          {k1_6, 0.5f},
          {k1_3, -0.5f}}},
        // 4: ellipse with spokes.
        {{0, 0x18}, {}, {}, {}},
        // 5: ellipse with an inner ellipse and spokes.
        {{0, 0x18, 0}, {}, {}, {}},
        // 6: drum with spokes.
        {{0, 0x18, 0x18},
         {},
         {{0, 0}},
         {{0, -5.0f / 8},
          {0.5f, -5.0f / 8},
          {5.0f / 8, 0.25f},
          {3.0f / 8, 1},
          {0, 9.0f / 8},
          {-3.0f / 8, 1},
          {-5.0f / 8, 0.25f},
          {-0.5f, -5.0f / 8}}},
        // 7: two rails with drop lines.
        {{0, 0}, {{0, 0}}, {}, {{-k1_3, 0}, {k1_3, 0}}},
        // 8: ellipse with spokes.
        {{0, 0x18}, {{0, 0}}, {}, {}},
        // 9: ellipse with short rays.
        {{0, 0x18}, {{0, 0}}, {}, {}},
        // 10: bent link.
        {{0x08}, {}, {}, {{-k2_3, 0}, {0, 0}, {k2_3, -0.5f}}},
    };
    return kinds[kind - 1];
}

bool UsesRing(int kind)
{
    return kind >= 4 && kind <= 6;
}

bool UsesSides(int kind)
{
    return kind == 4 || kind == 5 || kind == 8 || kind == 9;
}

} // namespace

CNetTopo::CNetTopo()
{
    ClassName = "CNetTopo";
    TypeCode = TYPE_NET_TOPO;
}

CNetTopo::~CNetTopo() = default;

CBaseObj* CNetTopo::Clone(IKanvoDoc* document)
{
    auto* copy = new CNetTopo;
    CopyTo(copy, this, document);
    copy->BuildPath();
    return copy;
}

void CNetTopo::OnDoubleClick(UINT, int, int) {}

void CNetTopo::AddTextLabel() {}

// ---------------------------------------------------------------------------------------------
// Parts of each kind, all at their places in the unrotated frame

void CNetTopo::CreateAdjustHandles()
{
    if (!HasKind())
        return;
    auto add = [this](Scale2 s) {
        auto* h = new CCtrlPt(PointF(CenterX + s.x * Width, CenterY + s.y * Height), CPT_ADJUST, CPT_SHOWN, 4);
        h->XScale = s.x;
        h->YScale = s.y;
        CptAlter.AddTail(h);
    };
    if (UsesRing(SubID))
        for (Scale2 s : kRing)
            add(s);
    else
        for (Scale2 s : KindTable(SubID).adjust)
            add(s);
}

void CNetTopo::CreateConnectPoints()
{
    if (!HasKind())
        return;
    auto add = [this](Scale2 s) {
        auto* pt = new CCtrlPt(PointF(CenterX + s.x * Width, CenterY + s.y * Height), CPT_CONNECT, CPT_SHOWN, 4);
        pt->XScale = s.x;
        pt->YScale = s.y;
        ConnectCpt.AddTail(pt);
    };
    if (UsesSides(SubID))
        for (Scale2 s : kSides)
            add(s);
    else
        for (Scale2 s : KindTable(SubID).connect)
            add(s);
}

void CNetTopo::CreateLinkHandles()
{
    if (!HasKind())
        return;
    for (Scale2 s : KindTable(SubID).links)
        AddLinkHandle(PointF(CenterX + s.x * Width, CenterY + s.y * Height), s.x, s.y, kFreeLink);
}

void CNetTopo::BuildPieces()
{
    // The pieces start empty: BuildPath fills them straight after.
    if (!HasKind())
        return;
    for (int flags : KindTable(SubID).pieces)
        AddPiece(flags);
}

// ---------------------------------------------------------------------------------------------
// The adjustment drag: a new link handle pulled out of the figure

void CNetTopo::MoveAdjustHandle(int, int x, int y)
{
    if (!HasKind())
        return;
    // Only a move of the pointer drags.
    if (!SetTrackPoint(x, y))
        return;
    // The drag is an adjustment.
    PendingAction = PENDING_ADJUST;
    // The new handle, held by the rest of the drag as link handle k.
    const int k = GetLinkHandleCount();
    const ConnectionRecord added{-1, 0, 0, 0};
    // A damaged list pairing fewer records than handles gets its missing records first, so that
    // the new handle is link k.
    while (LinkRecords.size() < size_t(k))
        LinkRecords.push_back(kFreeLink);
    LinkRecords.resize(size_t(k));
    AddLinkHandle(PointF(float(TrackPoint.x), float(TrackPoint.y)), 0, 0, added);
    HitCode = HIT_LINK_HANDLE + k;
    // Bounds and outline.
    GetBounds(nullptr, TRUE);
    BuildPath();
    InvalidateAreaF(Frame.X, Frame.Y, Frame.Width, Frame.Height);
    InvalidateArea(RepaintRect.left, RepaintRect.top, RepaintRect.Width(), RepaintRect.Height());
}

// ---------------------------------------------------------------------------------------------
// Drawing and hits

void CNetTopo::Render(Gdiplus::Graphics* graphics)
{
    int box[4];
    FrameBrushBox(box);
    for (CPath* piece : Pieces) {
        if (piece->Flags & PATH_FILLED)
            RenderPath(graphics, &piece->Path, piece->Flags, &LineInfo, &FillInfo, box[0], box[1], box[2], box[3]);
        else
            RenderPath(graphics, &piece->Path, piece->Flags, &LineInfo, nullptr, 0, 0, 0, 0);
    }
}

BOOL CNetTopo::HitTest(int x, int y)
{
    if (!HasKind())
        return FALSE;
    if (SubID != 7)
        return CMultiPathVector::HitTest(x, y);
    // The rails are hit anywhere inside their frame, the point turned back into it first; the
    // left and top edges are inside, the right and bottom edges outside.
    const PointF p = RotatePointAbout(PointF(float(x), float(y)), -Angle, PointF(CenterX, CenterY));
    const CRect frame = GetFrameRect();
    return p.X >= float(frame.left) && p.X < float(frame.right) && p.Y >= float(frame.top) && p.Y < float(frame.bottom)
               ? TRUE
               : FALSE;
}
