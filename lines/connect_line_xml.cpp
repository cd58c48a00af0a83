// The "ConnectLine" element of the smart connector: the root shape's head, the adjustment and
// route handles with their counts, the route and the saved route, and the connection records with
// both ends. Counts never drive work beyond the children that are there.

#include "lines/connect_line.h"

#include "shapes/shape_xml.h"

using Gdiplus::PointF;
using namespace shape_xml;

namespace {

void WritePoints(CXmlNavigator& nav, const char* element, const std::vector<PointF>& points)
{
    AppendEnter(nav, element);
    Set(nav, "Count", Int(int(points.size())));
    for (const PointF& p : points) {
        AppendEnter(nav, "TemptPoint");
        Set(nav, "PointX", Real(p.X));
        Set(nav, "PointY", Real(p.Y));
        nav.Leave();
    }
    nav.Leave();
}

// Up to Count points, one for each "TemptPoint" child there is.
void ReadPoints(CXmlNavigator& nav, const char* element, std::vector<PointF>& points)
{
    if (!FindEnter(nav, element))
        return;
    for (int left = ToInt(nav.GetCurrentAttribute("Count")); left > 0 && FindEnter(nav, "TemptPoint"); --left) {
        const CXmlNavigator::Attributes point = nav.GetCurrentAttributes();
        points.emplace_back(ToReal(point.Get("PointX")), ToReal(point.Get("PointY")));
        nav.Leave();
    }
    nav.Leave();
}

void WriteHandles(CXmlNavigator& nav, const char* element, const CTypedPtrList<CObList, CCtrlPt*>& handles)
{
    AppendEnter(nav, element);
    Set(nav, "Count", Int(handles.GetCount()));
    for (POSITION pos = handles.GetHeadPosition(); pos;)
        handles.GetNext(pos)->WriteXml(nav);
    nav.Leave();
}

void SetRecord(CXmlNavigator& nav, const char* end, const ConnectionRecord& r)
{
    const std::string e(end);
    Set(nav, (e + "_Index").c_str(), Int(r.Index));
    Set(nav, (e + "_Port").c_str(), Int(r.Port));
    Set(nav, (e + "_ObjID").c_str(), Int(r.ObjID));
    Set(nav, (e + "_PackCode").c_str(), Int(r.PackCode));
}

ConnectionRecord GetRecord(const CXmlNavigator::Attributes& attributes, const char* end)
{
    const std::string e(end);
    ConnectionRecord r;
    r.Index = ToInt(attributes.Get((e + "_Index").c_str()));
    r.Port = ToInt(attributes.Get((e + "_Port").c_str()));
    r.ObjID = ToInt(attributes.Get((e + "_ObjID").c_str()));
    r.PackCode = ToInt(attributes.Get((e + "_PackCode").c_str()));
    return r;
}

} // namespace

void CConnectLine::WriteXml(CXmlNavigator& nav)
{
    // The root shape's head named as a connector, its adjustment handles counted.
    WriteXmlHead(nav, "ConnectLine");
    nav.SetAttribute(nav.GetChild(), "Count", Int(CptAlter.GetCount()).GetString());
    WriteHandles(nav, "ConnectPoint", ConnectPoint);
    WritePoints(nav, "TempPT", TempPT);
    WritePoints(nav, "TempPT2", TempPT2);
    AppendEnter(nav, "ConectLineInfo");
    SetRecord(nav, "Start", StartRec);
    SetRecord(nav, "End", EndRec);
    Set(nav, "bSpecial", bSpecial == TRUE ? "TRUE" : "FALSE");
    StartPt.WriteXml(nav);
    EndPt.WriteXml(nav);
    nav.Leave();
    nav.Leave();
    nav.Leave();
}

void CConnectLine::ReadXml(CXmlNavigator& nav, const char* name)
{
    if (!ReadXmlPrologue(nav, name))
        return;
    ReadXmlLabel(nav);
    // The handle lists, the route and the saved route.
    ReadXmlHandles(nav, "CptAlter", CptAlter, true);
    ReadXmlHandles(nav, "ConnectPoint", ConnectPoint, true);
    ReadPoints(nav, "TempPT", TempPT);
    ReadPoints(nav, "TempPT2", TempPT2);
    // The connection records and both ends.
    if (FindEnter(nav, "ConectLineInfo")) {
        const CXmlNavigator::Attributes info = nav.GetCurrentAttributes();
        StartRec = GetRecord(info, "Start");
        EndRec = GetRecord(info, "End");
        bSpecial = info.Get("bSpecial") == "TRUE" ? TRUE : FALSE;
        StartPt.ReadXml(nav, "CtrlPt");
        EndPt.ReadXml(nav, "CtrlPt");
        nav.Leave();
    }
    nav.Leave();
    // The route rebuilt: handles renewed, short jogs removed, the saved route refreshed.
    RebuildRoute(8.0f);
    SaveRoute(TRUE);
    GetBounds(nullptr, TRUE);
    UpdateBounds();
    UpdateShadowAnchor();
    InvalidateOffset(0, 0);
}
