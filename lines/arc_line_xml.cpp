// The "Arc" element: the head, the ellipse with both ends, and both handles. Reading ends by
// solving the ellipse again through the handle read, exactly where it was written.

#include "lines/arc_line.h"

#include "platform/afx/file_numbers.h"
#include "platform/base/number_text.h"
#include "shapes/shape_xml.h"

#include <cfloat>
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

void CArcLine::WriteXml(CXmlNavigator& nav)
{
    WriteXmlLineHead(nav, "Arc");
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
        XRadius = ToReal(nav.GetCurrentAttribute("XRadius"));
        YRadius = ToReal(nav.GetCurrentAttribute("YRadius"));
        ptXDot = ToReal(nav.GetCurrentAttribute("ptXDot"));
        ptYDot = ToReal(nav.GetCurrentAttribute("ptYDot"));
        XCorScale = ToRatio(nav.GetCurrentAttribute("XCorScale"));
        YCorScale = ToRatio(nav.GetCurrentAttribute("YCorScale"));
        XDotScale = ToRatio(nav.GetCurrentAttribute("XDotScale"));
        YDotScale = ToRatio(nav.GetCurrentAttribute("YDotScale"));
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
    BuildPath();
    RefreshShadowBounds();
    // The ellipse solved again through the handle as read: not rounded, not snapped to the grid,
    // and no undo step left pending.
    DragArcHandle(ArcHandle.GetPos());
    GetBounds(nullptr, TRUE);
    UpdateBounds();
    UpdateShadowAnchor();
    InvalidateOffset(0, 0);
}
