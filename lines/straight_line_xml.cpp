// The "Beeline" element of the straight line. It carries the two ends, the style records and the
// first label, but no glue records: the glued shape's own element names the end.

#include "lines/straight_line.h"

#include "shapes/brush_factory.h"
#include "shapes/shape_xml.h"

#include <cstring>

using Gdiplus::PointF;
using namespace shape_xml;

void CStraightLine::WriteXml(CXmlNavigator& nav)
{
    AppendEnter(nav, "object");
    Set(nav, "type", "Beeline");
    Set(nav, "guid", Int(ObjectId));
    AppendEnter(nav, "Content");
    AppendEnter(nav, "Position");
    const PointF s = StartPt.GetPos(), e = EndPt.GetPos();
    Set(nav, "StartX", Real(s.X));
    Set(nav, "StartY", Real(s.Y));
    Set(nav, "EndX", Real(e.X));
    Set(nav, "EndY", Real(e.Y));
    nav.Leave();
    AppendEnter(nav, "Format");
    LineInfo.WriteXml(nav);
    FillInfo.WriteXml(nav);
    ShadowInfo.WriteXml(nav);
    PropertiesInfo.WriteXml(nav);
    nav.Leave();
    AppendEnter(nav, "SubTextObj");
    if (!Labels.IsEmpty())
        if (CBaseObj* label = Labels.GetHead())
            label->WriteXml(nav);
    nav.Leave();
    nav.Leave();
    nav.Leave();
}

void CStraightLine::ReadXml(CXmlNavigator& nav, const char* name)
{
    if (!name || std::strcmp(name, "Content") != 0)
        return;
    // Into "Content".
    if (!FindEnter(nav, "Content"))
        return;
    // The ends, and the frame, label, handles and path placed on them.
    if (FindEnter(nav, "Position")) {
        const CXmlNavigator::Attributes position = nav.GetCurrentAttributes();
        const PointF s(ToReal(position.Get("StartX")), ToReal(position.Get("StartY")));
        const PointF e(ToReal(position.Get("EndX")), ToReal(position.Get("EndY")));
        StartPt.SetPos(s);
        EndPt.SetPos(e);
        Angle = Angle2 = DirectionAngle(s.X, s.Y, e.X, e.Y);
        SetPosition(PointF((s.X + e.X) / 2, (s.Y + e.Y) / 2), PointDistance(s.X, s.Y, e.X, e.Y), 0.01f, 0);
        nav.Leave();
        GetBounds(nullptr, TRUE);
        BuildPath();
        InvalidateOffset(0, 0);
    }
    // The style records.
    if (FindEnter(nav, "Format")) {
        LineInfo.ReadXml(nav, "LineInfo");
        FillInfo.ReadXml(nav, "FillInfo");
        ShadowInfo.ReadXml(nav, "ShadowInfo");
        PropertiesInfo.ReadXml(nav, "PropertiesInfo");
        nav.Leave();
    }
    // Nothing is read from "Info".
    if (FindEnter(nav, "Info"))
        nav.Leave();
    // The label.
    ReadXmlLabel(nav);
    // Out of "Content".
    nav.Leave();
}
