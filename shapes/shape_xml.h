#pragma once
// Small helpers over the XML element navigator that every shape element uses: numbers in the
// fixed formats ("%d", "%0.2f", C locale), and attributes at the element the navigator stands on.

#include "common/xml_navigator.h"
#include "platform/base/cstring.h"

namespace shape_xml {

CString Int(int v);
CString Real(float v);
int ToInt(const CString& s);
// A coordinate, size or angle: the damaged-file error (a CArchiveException) when it breaks the
// rule of platform/afx/file_numbers.h.
float ToReal(const CString& s);

// Appends an element as a child of the current element and steps onto it.
void AppendEnter(CXmlNavigator& nav, const char* name);
// Sets an attribute of the element the navigator stands on.
void Set(CXmlNavigator& nav, const char* name, const CString& value);
// Finds the next child of that name after the one found last and steps onto it.
bool FindEnter(CXmlNavigator& nav, const char* name);

} // namespace shape_xml
