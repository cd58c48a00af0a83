// The parts of the curved lines' "object" elements that they share: the head with the frame, the
// style records and the first label. Lines carry no adjustment-handle list and no hyperlink.

#include "lines/line.h"

#include "shapes/shape_xml.h"

using namespace shape_xml;

void CLine::WriteXmlLineHead(CXmlNavigator& nav, const char* type)
{
    AppendEnter(nav, "object");
    Set(nav, "type", type);
    Set(nav, "guid", Int(ObjectId));
    Set(nav, "TemplateInfo", TemplateInfo);
    AppendEnter(nav, "Content");
    nav.Append("SubID", Int(SubID).GetString(), FALSE, TRUE);
    AppendEnter(nav, "Position");
    Set(nav, "CenterX", Real(CenterX));
    Set(nav, "CenterY", Real(CenterY));
    Set(nav, "Width", Real(Width));
    Set(nav, "Height", Real(Height));
    Set(nav, "Angle", Real(Angle));
    nav.Leave();
    AppendEnter(nav, "Format");
    LineInfo.WriteXml(nav);
    FillInfo.WriteXml(nav);
    ShadowInfo.WriteXml(nav);
    PropertiesInfo.WriteXml(nav);
    Set(nav, "LockState", Int(int(LockState)));
    Set(nav, "SelectState", Int(int(SelectState)));
    nav.Leave();
    AppendEnter(nav, "SubTextObj");
    if (!Labels.IsEmpty())
        if (CBaseObj* label = Labels.GetHead())
            label->WriteXml(nav);
    nav.Leave();
}

void CLine::ReadXmlLineHead(CXmlNavigator& nav)
{
    ReadXmlHead(nav);
    // Nothing is read from "Info".
    if (FindEnter(nav, "Info"))
        nav.Leave();
    ReadXmlLabel(nav);
}
