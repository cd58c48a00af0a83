// Writing one shape's XML element under a root and reading it back as the document reader stands on it.
#pragma once

#include "common/xml_navigator.h"
#include "shapes/base_obj.h"

#include <gtest/gtest.h>
#include <string>

// Writes the shape as the only child of an "Objects" root and returns the text.
inline std::string WriteShapeXml(CBaseObj& s)
{
    CXmlNavigator nav;
    nav.Append("Objects");
    s.WriteXml(nav);
    return nav.GetText().GetString();
}

// The same text without its line breaks, which between elements are layout only.
inline std::string WriteShapeXmlOnOneLine(CBaseObj& s)
{
    std::string text = WriteShapeXml(s);
    std::erase(text, '\n');
    std::erase(text, '\r');
    return text;
}

// Parses the text, stands on the first "object" under "Objects" the way the document reader does, and reads.
inline void ReadShapeXml(CBaseObj& s, const std::string& text)
{
    CXmlNavigator nav;
    ASSERT_TRUE(nav.Parse(text.c_str()));
    ASSERT_TRUE(nav.FindNext("Objects"));
    ASSERT_TRUE(nav.FindChild("object"));
    ASSERT_TRUE(nav.Enter());
    s.ReadXml(nav, "Content");
}
