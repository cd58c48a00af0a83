#pragma once
// Helpers of the smart-connector tests: connectors drawn as the connector tool draws them, routes
// set by hand, and checks that every segment of a route lies on an axis.

#include "line_test_support.h"
#include "lines/connect_line.h"

#include <initializer_list>
#include <vector>

namespace connect_test {

using Route = std::vector<Gdiplus::PointF>;

// Drawn as the tool draws: made at the press once the mouse is away, added, given the view's
// style records, a mouse move per point, released at the last one. Null when the release
// discarded it.
inline CConnectLine* DrawConnector(line_test::Page& p, CPoint press, std::initializer_list<CPoint> moves)
{
    auto* c = new CConnectLine(press, press);
    c->SetDocument(&p.doc);
    p.doc.AddObject(c);
    c->LineInfo = LINEINFO();
    c->FillInfo = REGIONINFO();
    c->ShadowInfo = SHADOWINFO();
    CPoint last = press;
    for (CPoint m : moves) {
        c->TrackMouse(0, m.x, m.y);
        last = m;
    }
    const int before = p.doc.GetObjects().GetCount();
    c->EndTrack(0, last.x, last.y);
    return p.doc.GetObjects().GetCount() == before ? c : nullptr;
}

// A finished connector with the route as given (not simplified), its ends free unless the
// record indices say otherwise (glued to nothing: only the records count for routing).
inline CConnectLine* WithRoute(line_test::Page& p, const Route& route, bool startGlued = false, bool endGlued = false)
{
    auto* c = new CConnectLine;
    c->SetDocument(&p.doc);
    p.doc.AddObject(c);
    c->StartRec.Index = startGlued ? 0 : -1;
    c->EndRec.Index = endGlued ? 0 : -1;
    c->TempPT = route;
    c->RebuildRoute(0);
    c->GetBounds(nullptr, TRUE);
    c->UpdateBounds();
    return c;
}

inline bool Same(const Route& a, const Route& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i].X - b[i].X) > 1e-3f || std::fabs(a[i].Y - b[i].Y) > 1e-3f)
            return false;
    return true;
}

inline std::string Text(const Route& r)
{
    std::string s;
    for (const Gdiplus::PointF& p : r)
        s += "(" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ") ";
    return s;
}

inline bool AxisParallel(const Route& r)
{
    for (size_t i = 1; i < r.size(); ++i)
        if (r[i].X != r[i - 1].X && r[i].Y != r[i - 1].Y)
            return false;
    return true;
}

inline bool NoZeroLength(const Route& r)
{
    for (size_t i = 1; i < r.size(); ++i)
        if (r[i].X == r[i - 1].X && r[i].Y == r[i - 1].Y)
            return false;
    return true;
}

// The route handles as positions and types.
inline std::vector<CCtrlPt> Handles(const CConnectLine& c)
{
    std::vector<CCtrlPt> out;
    for (POSITION pos = c.ConnectPoint.GetHeadPosition(); pos;)
        out.push_back(*c.ConnectPoint.GetNext(pos));
    return out;
}

} // namespace connect_test
