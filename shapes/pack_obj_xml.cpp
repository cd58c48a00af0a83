// XML element of the group: an "object" of type "PackObject" whose "SubObjects" hold the members'
// own elements.

#include "shapes/frame_math.h"
#include "shapes/pack_obj.h"
#include "shapes/shape_registry.h"
#include "shapes/shape_xml.h"

#include <cstring>
#include <memory>

using Gdiplus::PointF;

using namespace shape_xml;

namespace {

// Depth of the group elements being read on this thread.
thread_local int t_xmlNesting = 0;

struct XmlNesting {
    XmlNesting() { ++t_xmlNesting; }
    ~XmlNesting() { --t_xmlNesting; }
    XmlNesting(const XmlNesting&) = delete;
    XmlNesting& operator=(const XmlNesting&) = delete;
};

// The member an element of the given type and template stands for, or null when it is skipped.
// Groups nested deeper than the readers follow damage the file, as in the archive: leaving them
// out would open the drawing with less than it holds, and say nothing.
CBaseObj* MakeMember(const CString& type, const CString& templateInfo, IKanvoDoc* document)
{
    const ShapeClass* c = FindShapeClassByXmlType(type.c_str());
    if (c && c->runtimeClass->IsDerivedFrom(RUNTIME_CLASS(CPackObj)) && t_xmlNesting >= CPackObj::kMaxNesting)
        throw CArchiveException(CArchiveException::badIndex);
    return MakeShapeForXml(type, templateInfo, document);
}

} // namespace

void CPackObj::WriteXml(CXmlNavigator& nav)
{
    WriteXmlHead(nav, "PackObject", 0);
    // The members' own elements.
    AppendEnter(nav, "SubObjects");
    for (CBaseObj* m : GetMembers())
        m->WriteXml(nav);
    // Out of "SubObjects", "Content" and "object".
    nav.Leave();
    nav.Leave();
    nav.Leave();
}

void CPackObj::ReadXml(CXmlNavigator& nav, const char* name)
{
    if (!name || std::strcmp(name, "Content") != 0)
        return;
    XmlNesting nesting;
    // Into "Content".
    if (!FindEnter(nav, nullptr))
        return;
    // The kind.
    if (nav.FindChild("SubID"))
        SubID = ToInt(nav.GetChildContent());
    // The frame placed as read.
    if (ReadXmlPosition(nav))
        PlaceAtReadPosition(SubID, TRUE);
    // The style records; the group has no lock or selection of its own.
    if (FindEnter(nav, "Format")) {
        LineInfo.ReadXml(nav, "LineInfo");
        FillInfo.ReadXml(nav, "FillInfo");
        ShadowInfo.ReadXml(nav, "ShadowInfo");
        PropertiesInfo.ReadXml(nav, "PropertiesInfo");
        nav.Leave();
    }
    // "Info" carries nothing.
    if (FindEnter(nav, "Info"))
        nav.Leave();
    // The members, each read as its own class; elements that cannot be made are skipped.
    if (FindEnter(nav, "SubObjects")) {
        while (FindEnter(nav, "object")) {
            const CXmlNavigator::Attributes object = nav.GetCurrentAttributes();
            const CString type = object.Get("type");
            const int id = ToInt(object.Get("guid"));
            const CString templateInfo = object.Get("TemplateInfo");
            if (std::unique_ptr<CBaseObj> held{MakeMember(type, templateInfo, Document)}) {
                CBaseObj* m = held.get();
                m->SetDocument(Document);
                m->ObjectId = AdoptLoadedId(id, m->ObjectId);
                m->ReadXml(nav, "Content");
                // The element carries no second angle: the member's turn against this frame.
                m->Angle2 = NormalizeAngle(m->Angle - Angle);
                m->SetSelectBits(SELECT_MULSEL_MEMBER, FALSE);
                m->SetSelectBits(SELECT_MULSEL_ANCHOR, FALSE);
                m->SetSelectBits(SELECT_GROUP_MEMBER, TRUE);
                AppendMember(held.release());
            }
            nav.Leave();
        }
        AssignPackCode();
        CountItems();
        nav.Leave();
    }
    // Out of "Content".
    nav.Leave();
    // The root shape's reading of "Content" once more, with the members in place: the group
    // has no lock or selection of its own in the element, and placing the frame again gives every
    // member its ratios against it. (The navigator stands past "Content" now, so this is done
    // here rather than by reading the element a second time.)
    LockState = 0;
    SelectState = 0;
    PlaceAtReadPosition(SubID, TRUE);
}
