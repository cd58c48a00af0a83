// XML element of the extended shape.

#include "shapes/extend_obj.h"
#include "shapes/shape_xml.h"

#include <cstring>

using Gdiplus::PointF;

using namespace shape_xml;

void CExtendObj::WriteXmlGlue(CXmlNavigator& nav, const char* element, const std::vector<ConnectionRecord>& records)
{
    AppendEnter(nav, element);
    Set(nav, "Count", Int(int(records.size())));
    for (const ConnectionRecord& rec : records) {
        AppendEnter(nav, "SubConnectInfo");
        Set(nav, "Index", Int(rec.Index));
        Set(nav, "ObjID", Int(rec.ObjID));
        Set(nav, "Port", Int(rec.Port));
        Set(nav, "PackCode", Int(rec.PackCode));
        nav.Leave();
    }
    nav.Leave();
}

BOOL CExtendObj::ReadXmlGlue(CXmlNavigator& nav, const char* element, std::vector<ConnectionRecord>& records)
{
    if (!FindEnter(nav, element))
        return FALSE;
    while (FindEnter(nav, "SubConnectInfo")) {
        ConnectionRecord rec;
        rec.Index = ToInt(nav.GetCurrentAttribute("Index"));
        rec.ObjID = ToInt(nav.GetCurrentAttribute("ObjID"));
        rec.Port = ToInt(nav.GetCurrentAttribute("Port"));
        rec.PackCode = ToInt(nav.GetCurrentAttribute("PackCode"));
        records.push_back(rec);
        nav.Leave();
    }
    nav.Leave();
    return TRUE;
}

void CExtendObj::WriteXml(CXmlNavigator& nav)
{
    WriteXmlHead(nav);
    WriteXmlGlue(nav, "ConnectInfo", ConnectInfo);
    AppendEnter(nav, "ConnectCpt");
    for (POSITION pos = ConnectCpt.GetHeadPosition(); pos;)
        if (auto* pt = dynamic_cast<CCtrlPt*>(ConnectCpt.GetNext(pos)))
            pt->WriteXml(nav);
    nav.Leave();
    nav.Leave();
    nav.Leave();
}

void CExtendObj::ReadXml(CXmlNavigator& nav, const char* name)
{
    if (!name || std::strcmp(name, "Content") != 0)
        return;
    // 1.
    if (!FindEnter(nav, nullptr))
        return;
    // 2.-4.
    ReadXmlHead(nav);
    // 5. "Info" carries nothing.
    if (FindEnter(nav, "Info"))
        nav.Leave();
    // 6.
    ReadXmlLabel(nav);
    // 7.
    RotateGeometry(Angle, PointF(CenterX, CenterY));
    // 8.
    ReadXmlPoints(nav, "CptAlter", CptAlter);
    // 9.
    ReadXmlGlue(nav, "ConnectInfo", ConnectInfo);
    // 10.
    ReadXmlPoints(nav, "ConnectCpt", ConnectCpt);
    // 11.
    nav.Leave();
    // 12.
    GetBounds(nullptr, TRUE);
    BuildPath();
    Scale(1.0f, 1.0f, 0, 0);
    UpdateBounds();
    InvalidateOffset(0, 0);
}
