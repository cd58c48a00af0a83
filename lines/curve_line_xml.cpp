// The "Curve" element: the head, the tension with both ends, the list of points and the path data.
// A point is made only for a child that is there, and path data only at the size the list uses.

#include "lines/curve_line.h"

#include "shapes/shape_xml.h"

#include <cstring>

using Gdiplus::PointF;
using namespace shape_xml;

void CCurveLine::WriteXml(CXmlNavigator& nav)
{
    WriteXmlHead(nav, "Curve", XML_HEAD_STATES | XML_HEAD_LABEL);
    AppendEnter(nav, "CurveLineInfo");
    Set(nav, "Tesion", Real(Tension));
    StartPt.WriteXml(nav);
    EndPt.WriteXml(nav);
    nav.Leave();
    AppendEnter(nav, "CurveCtlPt");
    Set(nav, "Count", Int(CurveCtlPts.GetCount()));
    for (POSITION pos = CurveCtlPts.GetHeadPosition(); pos;)
        CurveCtlPts.GetNext(pos)->WriteXml(nav);
    nav.Leave();
    AppendEnter(nav, "CurvePathData");
    Set(nav, "Count", Int(CurvePathData.Count));
    for (int i = 0; i < CurvePathData.Count; ++i) {
        AppendEnter(nav, "PathData");
        Set(nav, "PointX", Real(CurvePathData.Points[i].X));
        Set(nav, "PointY", Real(CurvePathData.Points[i].Y));
        Set(nav, "Type", Int(CurvePathData.Types[i]));
        nav.Leave();
    }
    nav.Leave();
    nav.Leave();
    nav.Leave();
}

void CCurveLine::ReadXml(CXmlNavigator& nav, const char* name)
{
    if (!name || std::strcmp(name, "Content") != 0)
        return;
    if (!FindEnter(nav, "Content"))
        return;
    ReadXmlLineHead(nav);
    if (FindEnter(nav, "CurveLineInfo")) {
        StartPt.ReadXml(nav, "CtrlPt");
        EndPt.ReadXml(nav, "CtrlPt");
        const CString tension = nav.GetCurrentAttribute("Tesion");
        if (!tension.IsEmpty())
            Tension = ToReal(tension);
        nav.Leave();
    }
    // One point for each "CtrlPt" child there is, whatever the count says.
    const int before = CurveCtlPts.GetCount();
    ReadXmlHandles(nav, "CurveCtlPt", CurveCtlPts, false);
    int index = 0;
    for (POSITION pos = CurveCtlPts.GetHeadPosition(); pos; ++index) {
        CCtrlPt* pt = CurveCtlPts.GetNext(pos);
        if (index >= before)
            ScalesFromPosition(*pt);
    }
    // Path data only at the size the list uses; other counts leave the curve without it.
    if (FindEnter(nav, "CurvePathData")) {
        const int count = ToInt(nav.GetCurrentAttribute("Count"));
        ResetPathData(count == CurveCtlPts.GetCount() + 2 ? count : 0);
        for (int i = 0; i < CurvePathData.Count && FindEnter(nav, "PathData"); ++i) {
            const CXmlNavigator::Attributes point = nav.GetCurrentAttributes();
            CurvePathData.Points[i] = PointF(ToReal(point.Get("PointX")), ToReal(point.Get("PointY")));
            CurvePathData.Types[i] = uint8_t(ToInt(point.Get("Type")));
            nav.Leave();
        }
        nav.Leave();
    }
    nav.Leave();
    EnsureLabel();
    BuildPath();
    GetBounds(nullptr, TRUE);
    UpdateBounds();
    UpdateShadowAnchor();
    InvalidateOffset(0, 0);
}
