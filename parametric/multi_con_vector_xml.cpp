// The links in the XML element: two children at the end of "Content", after "ConnectCpt":
// "LinkInfo" with one "SubConnectInfo" per link record, and "LinkCpt" with one "CtrlPt" per link
// handle. A reader that does not know them never looks, since children are found by name; a
// shape read from its template without them keeps the template's links.

#include "parametric/multi_con_vector.h"

#include "common/xml_navigator.h"
#include "shapes/shape_xml.h"

#include <cstring>

using namespace shape_xml;

void CMultiConVector::WriteXml(CXmlNavigator& nav)
{
    CMultiPathVector::WriteXml(nav);
    // The element just written is the navigator's child; step into its "Content".
    if (!nav.Enter())
        return;
    if (!FindEnter(nav, "Content")) {
        nav.Leave();
        return;
    }
    WriteXmlGlue(nav, "LinkInfo", LinkRecords);
    AppendEnter(nav, "LinkCpt");
    for (CCtrlPt* h : LinkHandles)
        h->WriteXml(nav);
    nav.Leave();
    nav.Leave();
    nav.Leave();
}

void CMultiConVector::ReadXml(CXmlNavigator& nav, const char* name)
{
    CMultiPathVector::ReadXml(nav, name);
    if (!name || std::strcmp(name, "Content") != 0)
        return;
    // The base has left the navigator in "object" with "Content" as its child.
    if (!nav.Enter())
        return;
    std::vector<ConnectionRecord> records;
    const bool haveRecords = ReadXmlGlue(nav, "LinkInfo", records) != FALSE;
    CTypedPtrList<CObList, CCtrlPt*> handles;
    bool haveHandles = false;
    try {
        if (FindEnter(nav, "LinkCpt")) {
            haveHandles = true;
            for (;;) {
                const int before = nav.GetChild();
                auto* h = new CCtrlPt;
                handles.AddTail(h);
                h->ReadXml(nav, "CtrlPt");
                if (nav.GetChild() == before) {
                    delete handles.RemoveTail();
                    break;
                }
            }
            nav.Leave();
        }
    } catch (...) {
        while (!handles.IsEmpty())
            delete handles.RemoveHead();
        throw;
    }
    nav.Leave();
    if (!haveRecords || !haveHandles) {
        while (!handles.IsEmpty())
            delete handles.RemoveHead();
        return;
    }
    // Both present: they replace the template's links, paired by position; a handle without a
    // record gets a free one, records beyond the handles are dropped.
    while (!LinkHandles.IsEmpty())
        delete LinkHandles.RemoveHead();
    LinkRecords.clear();
    size_t k = 0;
    while (!handles.IsEmpty()) {
        LinkHandles.AddTail(handles.RemoveHead());
        LinkRecords.push_back(k < records.size() ? records[k] : kFreeLink);
        ++k;
    }
    BuildPath();
    GetBounds(nullptr, TRUE);
    UpdateBounds();
}
