// The start of reading the curved lines' "object" elements: the head with the frame, the style
// records and the first label. Lines carry no adjustment-handle list and no hyperlink.

#include "lines/line.h"

#include "shapes/shape_xml.h"

using namespace shape_xml;

void CLine::ReadXmlLineHead(CXmlNavigator& nav)
{
    ReadXmlHead(nav);
    // Nothing is read from "Info".
    if (FindEnter(nav, "Info"))
        nav.Leave();
    ReadXmlLabel(nav);
}
