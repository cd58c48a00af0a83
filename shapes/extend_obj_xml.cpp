// XML element of the extended shape.

#include "shapes/extend_obj.h"
#include "shapes/shape_xml.h"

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
        const CXmlNavigator::Attributes link = nav.GetCurrentAttributes();
        rec.Index = ToInt(link.Get("Index"));
        rec.ObjID = ToInt(link.Get("ObjID"));
        rec.Port = ToInt(link.Get("Port"));
        rec.PackCode = ToInt(link.Get("PackCode"));
        records.push_back(rec);
        nav.Leave();
    }
    nav.Leave();
    return TRUE;
}

void CExtendObj::WriteXml(CXmlNavigator& nav)
{
    WriteXmlHead(nav, "BasicObject");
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
    if (!ReadXmlPrologue(nav, name))
        return;
    // The first label, then the template copy's parts turned by the angle read; a label read
    // from the element was written turned and keeps its own angle and place.
    TurnReadGeometry(ReadXmlLabel(nav));
    ReadXmlPoints(nav, "CptAlter", CptAlter);
    ReadXmlGlue(nav, "ConnectInfo", ConnectInfo);
    ReadXmlPoints(nav, "ConnectCpt", ConnectCpt);
    // Out of "Content"; handles, pivot, connection points and path placed from the values read.
    nav.Leave();
    GetBounds(nullptr, TRUE);
    BuildPath();
    Scale(1.0f, 1.0f, 0, 0);
    UpdateBounds();
    InvalidateOffset(0, 0);
}
