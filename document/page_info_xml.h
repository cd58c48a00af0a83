#pragma once
// The page record in the XML document: the children Paper, Margin, Grid and RulerAndGuideline of
// the PageInfo element, with their attributes.

#include "common/xml_navigator.h"
#include "document/page_info.h"

// Appends the four children, each with its attributes in their fixed order. The navigator's current
// element is PageInfo, and stays so.
void WritePageInfoXml(CXmlNavigator& nav, const PAGEINFO& page);

// Reads Paper, then Margin after it, then Grid after that into the record; one that is missing is
// skipped, and RulerAndGuideline is not read. The navigator's current element is PageInfo, and
// stays so, with the last child found as its child. Values that would fault are replaced by the defaults; the
// caller computes the page size afterwards.
void ReadPageInfoXml(CXmlNavigator& nav, PAGEINFO& page);
