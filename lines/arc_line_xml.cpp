// The "Arc" element: the head, the ellipse with both ends, and both handles. Reading ends by
// solving the ellipse again through the handle read, exactly where it was written.

#include "lines/arc_line.h"

#include "platform/afx/file_numbers.h"
#include "platform/base/number_text.h"
#include "shapes/shape_xml.h"

#include <cfloat>
#include <cmath>
#include <cstring>

using Gdiplus::PointF;
using namespace shape_xml;

namespace {

// A ratio: any finite number, else the damaged-file error.
float ToRatio(const CString& s)
{
    const double v = vistrel::TextToDouble(s);
    RequireFiniteNumbers({v});
    return v > FLT_MAX ? FLT_MAX : v < -FLT_MAX ? -FLT_MAX : float(v);
}

} // namespace

bool CArcLine::HandleOnEllipse() const
{
    if (!(XRadius > 0) || !(YRadius > 0))
        return false;
    const PointF c(CenterX, CenterY);
    const PointF h = TurnPoint(ArcHandle.GetPos(), -Angle, c);
    const PointF d = TurnPoint(PointF(ptXDot, ptYDot), -Angle, c);
    const double u = (double(h.X) - d.X) / XRadius, v = (double(h.Y) - d.Y) / YRadius;
    // How far the handle lies off the ellipse, roughly, in page units.
    const double off = std::fabs(std::sqrt(u * u + v * v) - 1.0) * std::fmin(XRadius, YRadius);
    return off < 0.05;
}

void CArcLine::WriteXml(CXmlNavigator& nav)
{
    WriteXmlHead(nav, "Arc", XML_HEAD_STATES | XML_HEAD_LABEL);
    AppendEnter(nav, "ArcLineInfo");
    Set(nav, "XRadius", Real(XRadius));
    Set(nav, "YRadius", Real(YRadius));
    Set(nav, "ptXDot", Real(ptXDot));
    Set(nav, "ptYDot", Real(ptYDot));
    Set(nav, "XCorScale", Real(XCorScale));
    Set(nav, "YCorScale", Real(YCorScale));
    Set(nav, "XDotScale", Real(XDotScale));
    Set(nav, "YDotScale", Real(YDotScale));
    StartPt.WriteXml(nav);
    EndPt.WriteXml(nav);
    nav.Leave();
    AppendEnter(nav, "CptXScale");
    ArcHandle.WriteXml(nav);
    CrownHandle.WriteXml(nav);
    nav.Leave();
    nav.Leave();
    nav.Leave();
}

void CArcLine::ReadXml(CXmlNavigator& nav, const char* name)
{
    if (!name || std::strcmp(name, "Content") != 0)
        return;
    if (!FindEnter(nav, "Content"))
        return;
    ReadXmlLineHead(nav);
    if (FindEnter(nav, "ArcLineInfo")) {
        const CXmlNavigator::Attributes arc = nav.GetCurrentAttributes();
        XRadius = ToReal(arc.Get("XRadius"));
        YRadius = ToReal(arc.Get("YRadius"));
        ptXDot = ToReal(arc.Get("ptXDot"));
        ptYDot = ToReal(arc.Get("ptYDot"));
        XCorScale = ToRatio(arc.Get("XCorScale"));
        YCorScale = ToRatio(arc.Get("YCorScale"));
        XDotScale = ToRatio(arc.Get("XDotScale"));
        YDotScale = ToRatio(arc.Get("YDotScale"));
        StartPt.ReadXml(nav, "CtrlPt");
        EndPt.ReadXml(nav, "CtrlPt");
        nav.Leave();
    }
    if (FindEnter(nav, "CptXScale")) {
        ArcHandle.ReadXml(nav, "CtrlPt");
        CrownHandle.ReadXml(nav, "CtrlPt");
        nav.Leave();
    }
    nav.Leave();
    EnsureLabel();
    BuildPath();
    RefreshShadowBounds();
    // The ellipse solved again through the handle as read: not rounded, not snapped to the grid,
    // and no undo step left pending. An ellipse that meets the handle as read (the file holds
    // two decimals) is kept as it is, so that a load changes nothing; its scales, which the file
    // holds to two decimals, are those of the places read, so that a rescale that comes back
    // puts the handles back where they were read.
    if (!HandleOnEllipse())
        DragArcHandle(ArcHandle.GetPos());
    else
        TakeScalesOfPlaces();
    GetBounds(nullptr, TRUE);
    UpdateBounds();
    UpdateShadowAnchor();
    InvalidateOffset(0, 0);
}
