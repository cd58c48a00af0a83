// The "object" element of the root shape, and the helpers its variants share.

#include "shapes/base_obj.h"
#include "shapes/ctrl_pt.h"
#include "shapes/shape_xml.h"
#include "shapes/text_obj.h"

#include <cstring>
#include <memory>

#include "platform/afx/file_numbers.h"
#include "platform/base/number_text.h"

using Gdiplus::PointF;

namespace shape_xml {

CString Int(int v)
{
    return CString(vistrel::FormatInt(v));
}

CString Real(float v)
{
    return CString(vistrel::FormatFixed(double(v), 2));
}

int ToInt(const CString& s)
{
    return vistrel::TextToInt(s.GetString());
}

float ToReal(const CString& s)
{
    return float(BoundedFileNumber(vistrel::TextToDouble(s.GetString())));
}

void AppendEnter(CXmlNavigator& nav, const char* name)
{
    nav.Append(name, nullptr, FALSE, TRUE);
    nav.Enter();
}

void Set(CXmlNavigator& nav, const char* name, const CString& value)
{
    nav.SetAttribute(nav.GetCurrent(), name, value.GetString());
}

bool FindEnter(CXmlNavigator& nav, const char* name)
{
    return nav.FindChild(name) && nav.Enter();
}

} // namespace shape_xml

using namespace shape_xml;

void CBaseObj::WriteXmlHead(CXmlNavigator& nav, const char* type, unsigned parts)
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
    if (parts & XML_HEAD_STATES) {
        Set(nav, "LockState", Int(int(LockState)));
        Set(nav, "SelectState", Int(int(SelectState)));
    }
    nav.Leave();
    if (parts & XML_HEAD_LABEL) {
        AppendEnter(nav, "SubTextObj");
        if (!Labels.IsEmpty())
            if (CBaseObj* label = Labels.GetHead())
                label->WriteXml(nav);
        nav.Leave();
    }
    if (parts & XML_HEAD_HANDLES) {
        AppendEnter(nav, "CptAlter");
        for (POSITION pos = CptAlter.GetHeadPosition(); pos;)
            if (auto* pt = dynamic_cast<CCtrlPt*>(CptAlter.GetNext(pos)))
                pt->WriteXml(nav);
        nav.Leave();
    }
}

void CBaseObj::WriteXml(CXmlNavigator& nav)
{
    WriteXmlHead(nav, "BasicObject");
    AppendEnter(nav, "Hyperlink");
    Set(nav, "url", Url);
    nav.Leave();
    nav.Leave();
    nav.Leave();
}

// The head of reading that the elements' readers share: SubID, Position and Format, each when
// present. The navigator stands in "Content".
void CBaseObj::ReadXmlHead(CXmlNavigator& nav)
{
    if (nav.FindChild("SubID"))
        SubID = ToInt(nav.GetChildContent());
    ReadXmlPosition(nav);
    if (FindEnter(nav, "Format")) {
        LineInfo.ReadXml(nav, "LineInfo");
        FillInfo.ReadXml(nav, "FillInfo");
        ShadowInfo.ReadXml(nav, "ShadowInfo");
        PropertiesInfo.ReadXml(nav, "PropertiesInfo");
        const CXmlNavigator::Attributes format = nav.GetCurrentAttributes();
        LockState = DWORD(ToInt(format.Get("LockState")));
        SelectState = DWORD(ToInt(format.Get("SelectState")));
        nav.Leave();
    }
}

BOOL CBaseObj::ReadXmlPrologue(CXmlNavigator& nav, const char* name)
{
    if (!name || std::strcmp(name, "Content") != 0)
        return FALSE;
    // Onto the first child of "object", "Content".
    if (!FindEnter(nav, nullptr))
        return FALSE;
    ReadXmlHead(nav);
    if (FindEnter(nav, "Info"))
        nav.Leave();
    return TRUE;
}

BOOL CBaseObj::ReadXmlPosition(CXmlNavigator& nav)
{
    if (!FindEnter(nav, "Position"))
        return FALSE;
    const CXmlNavigator::Attributes position = nav.GetCurrentAttributes();
    CenterX = ToReal(position.Get("CenterX"));
    CenterY = ToReal(position.Get("CenterY"));
    Width = ToReal(position.Get("Width"));
    Height = ToReal(position.Get("Height"));
    Angle = ToReal(position.Get("Angle"));
    nav.Leave();
    return TRUE;
}

void CBaseObj::PlaceAtReadPosition(int subID, BOOL rescale)
{
    const Gdiplus::PointF c(CenterX, CenterY);
    SetPosition(c, Width, Height, subID);
    RotateGeometry(Angle, c);
    GetBounds(nullptr, TRUE);
    BuildPath();
    if (rescale)
        Scale(1.0f, 1.0f, 0, 0);
    UpdateBounds();
    InvalidateOffset(0, 0);
}

BOOL CBaseObj::ReadXmlLabel(CXmlNavigator& nav)
{
    BOOL replaced = FALSE;
    if (!FindEnter(nav, "SubTextObj"))
        return replaced;
    if (FindEnter(nav, "object")) {
        const CXmlNavigator::Attributes object = nav.GetCurrentAttributes();
        const CString type = object.Get("type");
        const int id = ToInt(object.Get("guid"));
        if (type.CompareNoCase("Text") == 0) {
            // The id the label gets, drawn and noted as making the label would, before anything
            // that can throw.
            const int labelId = AdoptLoadedId(id, NextObjectId());
            // A label without text is not kept, so it is only checked, not made.
            if (CTextObj::XmlHasText(nav, "Content")) {
                // Back onto "object" as FindEnter left it, for the reading proper.
                nav.Leave();
                nav.Enter();
                // Held until it is placed, so that a damaged element leaks nothing. Its id is the
                // one drawn above: the counter is put back to where that left it.
                const int counter = PeekObjectCounter();
                auto held = std::make_unique<CTextObj>();
                RewindObjectCounter(counter);
                CTextObj* label = held.get();
                label->ObjectId = labelId;
                label->SelectState |= SELECT_LABEL;
                label->SetDocument(Document);
                label->ReadXml(nav, "Content");
                if (LabelHasText(label)) {
                    held.release();
                    for (POSITION pos = Labels.GetHeadPosition(); pos;)
                        delete Labels.GetNext(pos);
                    Labels.RemoveAll();
                    Labels.AddTail(label);
                    replaced = TRUE;
                }
            }
        }
        nav.Leave();
    }
    nav.Leave();
    return replaced;
}

void CBaseObj::TurnReadGeometry(BOOL labelRead)
{
    CBaseObj* held = labelRead && !Labels.IsEmpty() ? Labels.RemoveHead() : nullptr;
    RotateGeometry(Angle, PointF(CenterX, CenterY));
    if (held)
        Labels.AddHead(held);
}

void CBaseObj::ReadXmlPoints(CXmlNavigator& nav, const char* element, CTypedPtrList<CObList, CCtrlPt*>& points)
{
    if (!FindEnter(nav, element))
        return;
    for (POSITION pos = points.GetHeadPosition(); pos;)
        if (auto* pt = dynamic_cast<CCtrlPt*>(points.GetNext(pos)))
            pt->ReadXml(nav, "CtrlPt");
    nav.Leave();
}

void CBaseObj::ReadXml(CXmlNavigator& nav, const char* name)
{
    if (!name || std::strcmp(name, "Content") != 0)
        return;
    // Onto the first child of "object", "Content".
    if (!FindEnter(nav, nullptr))
        return;
    // SubID, Position, Format and the first label.
    ReadXmlHead(nav);
    const BOOL labelRead = ReadXmlLabel(nav);
    // The frame placed and turned as read.
    SetPosition(PointF(CenterX, CenterY), Width, Height, SubID);
    TurnReadGeometry(labelRead);
    ReadXmlPoints(nav, "CptAlter", CptAlter);
    if (FindEnter(nav, "Hyperlink")) {
        Url = nav.GetCurrentAttribute("url");
        nav.Leave();
    }
    // Out of "Content"; path, frame and repaint rectangle from the values read.
    nav.Leave();
    GetBounds(nullptr, TRUE);
    BuildPath();
    Scale(1.0f, 1.0f, 0, 0);
    UpdateBounds();
    InvalidateOffset(0, 0);
}
