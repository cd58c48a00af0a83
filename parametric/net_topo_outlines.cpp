// Outlines of the network figures, built in the unrotated frame from the link handles turned
// back by -Angle, each finished piece turned by +Angle (the star of spokes is built from page
// positions). Handles a damaged list lacks are left out, and so are their lines.

#include "parametric/net_topo.h"

#include "shapes/frame_math.h"
#include "shapes/text_obj.h"

#include <cmath>

using Gdiplus::PointF;

namespace {

// Whether p lies more than 1.0 from q in x or in y.
bool FarFrom(PointF p, PointF q)
{
    return std::fabs(p.X - q.X) > 1.0f || std::fabs(p.Y - q.Y) > 1.0f;
}

} // namespace

void CNetTopo::BuildPath()
{
    if (!HasKind())
        return;
    switch (SubID) {
    case 1:
        BuildCylinderBus();
        break;
    case 2:
        BuildStar();
        break;
    case 3:
        BuildBusLine();
        break;
    case 4:
    case 8:
        BuildSpokes(PieceAt(0));
        BuildEllipse(PieceAt(1), false);
        break;
    case 5:
        BuildSpokes(PieceAt(0));
        BuildEllipse(PieceAt(1), false);
        BuildEllipse(PieceAt(2), true);
        break;
    case 6:
        BuildDrum();
        break;
    case 7:
        BuildRails();
        break;
    case 9:
        BuildRays(PieceAt(0));
        BuildEllipse(PieceAt(1), false);
        break;
    case 10:
        BuildBentLink();
        break;
    default:
        break;
    }
    if (!Labels.IsEmpty())
        Labels.GetHead()->Angle = Angle;
    KeepPiecesBounds();
}

// Kind 1: a horizontal cylinder with drop lines from the link handles to its axis.
void CNetTopo::BuildCylinderBus()
{
    const FrameEdges b = EdgesOf(*this);
    const PointF c(b.CX, b.CY);
    // The link handles in the unturned frame.
    const std::vector<PointF> P = UnrotatedLinkPositions();
    // Drop lines and the axis between the outermost link handles.
    if (CPath* drops = PieceAt(0)) {
        drops->Path.Reset();
        if (!P.empty()) {
            // The outermost of them.
            float xmin = P[0].X, xmax = P[0].X;
            for (const PointF& p : P) {
                if (p.X > xmax)
                    xmax = p.X;
                if (p.X < xmin)
                    xmin = p.X;
            }
            for (const PointF& p : P)
                if (std::fabs(p.Y - b.CY) >= 1.0f) {
                    drops->Path.AddLine(p.X, p.Y, p.X, b.CY);
                    drops->Path.CloseFigure();
                }
            if (std::fabs(xmax - xmin) >= 1.0f) {
                drops->Path.AddLine(xmax, b.CY, xmin, b.CY);
                drops->Path.CloseFigure();
            }
        }
        TurnPath(drops->Path, Angle, c);
    }
    // The cylinder with its visible end face.
    if (CPath* body = PieceAt(1)) {
        Gdiplus::GraphicsPath& p = body->Path;
        p.Reset();
        p.AddArc(b.L, b.T, b.H / 2, b.H, 90, 180);
        p.AddLine(b.L + b.H / 4, b.T, b.R - b.H / 4, b.T);
        p.AddArc(b.R - b.H / 2, b.T, b.H / 2, b.H, -90, 180);
        p.AddLine(b.R - b.H / 4, b.B, b.L + b.H / 4, b.B);
        p.CloseFigure();
        p.AddEllipse(b.R - b.H / 2 + 0.05f * b.H, b.T + 0.1f * b.H, b.H / 2 - 0.1f * b.H, b.H - 0.2f * b.H);
        TurnPath(p, Angle, c);
    }
}

// Kind 3: a bus line through the centre with drop lines, extended to link handles beside it.
void CNetTopo::BuildBusLine()
{
    const FrameEdges b = EdgesOf(*this);
    const PointF c(b.CX, b.CY);
    // The drop lines.
    if (CPath* drops = PieceAt(0)) {
        Gdiplus::GraphicsPath& path = drops->Path;
        path.Reset();
        for (const PointF& p : UnrotatedLinkPositions()) {
            const float dy = p.Y - b.CY;
            const bool drop = std::fabs(dy) > 1.0f;
            if (drop) {
                path.AddLine(p.X, p.Y, p.X, b.CY);
                path.CloseFigure();
            }
            if (p.X < b.L && b.W > 0.5f) {
                path.AddLine(p.X, b.CY, b.L, b.CY);
                path.CloseFigure();
            } else if (p.X > b.R && std::fabs(b.W) > 0.5f) {
                path.AddLine(p.X, b.CY, b.R, b.CY);
                path.CloseFigure();
            }
        }
        TurnPath(path, Angle, c);
    }
    // The bus line, left open so that it gets the line caps.
    if (CPath* bus = PieceAt(1)) {
        bus->Path.Reset();
        if (std::fabs(b.W) > 0.5f)
            bus->Path.AddLine(b.L, b.CY, b.R, b.CY);
        TurnPath(bus->Path, Angle, c);
    }
}

// Kind 7: two rails with drop lines from link handles above or below them; exact comparisons.
void CNetTopo::BuildRails()
{
    const FrameEdges b = EdgesOf(*this);
    const PointF c(b.CX, b.CY);
    // The drop lines.
    if (CPath* drops = PieceAt(0)) {
        Gdiplus::GraphicsPath& path = drops->Path;
        path.Reset();
        for (const PointF& p : UnrotatedLinkPositions()) {
            if (p.Y < b.T || p.Y > b.B) {
                const float rail = p.Y < b.T ? b.T : b.B;
                path.AddLine(p.X, p.Y, p.X, rail);
                if (p.X < b.L) {
                    path.StartFigure();
                    path.AddLine(p.X, rail, b.L, rail);
                } else if (p.X > b.R) {
                    path.StartFigure();
                    path.AddLine(p.X, rail, b.R, rail);
                }
            }
            path.StartFigure();
        }
        TurnPath(path, Angle, c);
    }
    // The rails.
    if (CPath* rails = PieceAt(1)) {
        rails->Path.Reset();
        rails->Path.AddLine(b.L, b.T, b.R, b.T);
        rails->Path.StartFigure();
        rails->Path.AddLine(b.L, b.B, b.R, b.B);
        TurnPath(rails->Path, Angle, c);
    }
}

// Kind 10: the link from the first link handle through the second, bent inside the frame, to the
// third.
void CNetTopo::BuildBentLink()
{
    const FrameEdges b = EdgesOf(*this);
    CPath* line = PieceAt(0);
    if (!line)
        return;
    // A damaged list may lack handles: only lines between handles that exist are drawn.
    const std::vector<PointF> P = UnrotatedLinkPositions();
    line->Path.Reset();
    if (P.size() >= 2) {
        // The bend stays on the frame.
        PointF p1 = P[1];
        p1.X = p1.X < b.L ? b.L : p1.X > b.R ? b.R : p1.X;
        p1.Y = p1.Y < b.T ? b.T : p1.Y > b.B ? b.B : p1.Y;
        // Lines through the bend, each only where its ends lie apart.
        if (FarFrom(P[0], p1))
            line->Path.AddLine(P[0], p1);
        if (P.size() >= 3 && FarFrom(p1, P[2]))
            line->Path.AddLine(p1, P[2]);
    }
    // Turned with the shape.
    TurnPath(line->Path, Angle, PointF(b.CX, b.CY));
}

// Kind 2: spokes from the centre to the link handles' page positions, each open.
void CNetTopo::BuildStar()
{
    CPath* star = PieceAt(0);
    if (!star)
        return;
    const PointF c(CenterX, CenterY);
    star->Path.Reset();
    for (CCtrlPt* h : LinkHandles) {
        const PointF p = h->GetPos();
        if (FarFrom(p, c)) {
            star->Path.AddLine(c, p);
            star->Path.StartFigure();
        }
    }
}

// Spokes of kinds 4, 5, 6 and 8: from each link handle to the centre.
void CNetTopo::BuildSpokes(CPath* piece)
{
    if (!piece)
        return;
    const PointF c(CenterX, CenterY);
    piece->Path.Reset();
    for (const PointF& p : UnrotatedLinkPositions())
        if (FarFrom(p, c)) {
            piece->Path.AddLine(p, c);
            piece->Path.CloseFigure();
        }
    TurnPath(piece->Path, Angle, c);
}

// Kind 9: short rays towards the link handles right of the centre and off its level, ending at 0.8
// of the way.
void CNetTopo::BuildRays(CPath* piece)
{
    if (!piece)
        return;
    const PointF c(CenterX, CenterY);
    piece->Path.Reset();
    for (const PointF& p : UnrotatedLinkPositions()) {
        const double dx = double(p.X) - c.X, dy = double(p.Y) - c.Y;
        if (!(dx > 0 && dy != 0))
            continue;
        const double d = std::sqrt(dx * dx + dy * dy), a = std::atan(dy / dx);
        const PointF e(float(c.X + double(0.8f) * d * std::cos(a)), float(c.Y + double(0.8f) * d * std::sin(a)));
        if (FarFrom(e, c)) {
            piece->Path.AddLine(c, e);
            piece->Path.CloseFigure();
        }
    }
    TurnPath(piece->Path, Angle, c);
}

// The ellipse over the frame, or the inner ellipse of kind 5 at 7/8 of the size.
void CNetTopo::BuildEllipse(CPath* piece, bool inner)
{
    if (!piece)
        return;
    const FrameEdges b = EdgesOf(*this);
    piece->Path.Reset();
    if (!inner)
        piece->Path.AddEllipse(b.L, b.T, b.W, b.H);
    else
        piece->Path.AddEllipse(b.CX - 7.0f / 16 * b.W, b.CY - 7.0f / 16 * b.H, 7.0f / 8 * b.W, 7.0f / 8 * b.H);
    TurnPath(piece->Path, Angle, PointF(b.CX, b.CY));
}

// Kind 6: spokes, the drum's body reaching down to CY + H, and its top over the frame.
void CNetTopo::BuildDrum()
{
    const FrameEdges b = EdgesOf(*this);
    const PointF c(b.CX, b.CY);
    // The spokes.
    BuildSpokes(PieceAt(0));
    // The body.
    if (CPath* body = PieceAt(1)) {
        Gdiplus::GraphicsPath& p = body->Path;
        p.Reset();
        const PointF side[] = {{b.R, b.B}, {b.R, b.CY}, {b.L, b.CY}, {b.L, b.B}};
        p.AddLines(side, 4);
        p.StartFigure();
        p.AddArc(b.L, b.CY, b.W, b.H, 0, 180);
        TurnPath(p, Angle, c);
    }
    // The hub.
    BuildEllipse(PieceAt(2), false);
}
