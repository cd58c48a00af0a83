// What the connectors' XML elements share: lists of handles read one for each child there is.

#include "lines/con_vector_obj.h"

#include "shapes/shape_xml.h"

#include <climits>

using namespace shape_xml;

void CConVectorObj::ReadXmlHandles(CXmlNavigator& nav, const char* element, CTypedPtrList<CObList, CCtrlPt*>& handles,
                                   bool counted)
{
    if (!FindEnter(nav, element))
        return;
    const int count = counted ? ToInt(nav.GetCurrentAttribute("Count")) : INT_MAX;
    int found = 0;
    while (found < count && nav.FindChild("CtrlPt"))
        ++found;
    nav.Leave();
    nav.Enter();
    for (int i = 0; i < found; ++i) {
        auto* pt = new CCtrlPt;
        try {
            pt->ReadXml(nav, "CtrlPt");
        } catch (...) {
            delete pt;
            throw;
        }
        handles.AddTail(pt);
    }
    nav.Leave();
}
