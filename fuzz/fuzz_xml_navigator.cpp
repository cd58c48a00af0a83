// Parses arbitrary text with the XML navigator, walks it, reads style records (a damaged one fails
// with the archive error) and writes into the parsed text; every record must still point at the tag
// characters it names.
#include "common/xml_navigator.h"
#include "platform/afx/exception.h"
#include "shapes/style_records.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CXmlNavigator xml;
    if (!xml.Parse(text.c_str()))
        return 0;
    xml.FindNext();
    LINEINFO line;
    TEXTINFO info;
    // A number beyond the bound of numbers from files fails the record as damaged, as the document
    // readers expect.
    try {
        line.ReadXml(xml, "LineInfo");
        info.ReadXml(xml, "TextInfo");
    } catch (const CException&) {
    }
    while (xml.FindChild()) {
        xml.GetChildContent();
        if (xml.Enter()) {
            xml.GetCurrentAttribute("a");
            xml.SetAttribute(xml.GetCurrent(), "a", "v<&>");
            xml.Append("n", "t", FALSE, TRUE);
            xml.Leave();
        }
    }
    line.WriteXml(xml);
    const std::string out = xml.GetText().str();
    const int n = int(out.size());
    for (int i = 1; i < xml.GetRecordCount(); ++i) {
        const auto& r = xml.GetRecord(i);
        const bool inside = r.startTagBegin >= 0 && r.startTagBegin < r.startTagEnd && r.startTagEnd < n &&
                            r.endTagBegin < r.endTagEnd && r.endTagEnd < n && r.startTagEnd <= r.endTagEnd;
        if (!inside || out[size_t(r.startTagBegin)] != '<' || out[size_t(r.startTagEnd)] != '>' ||
            out[size_t(r.endTagEnd)] != '>')
            std::abort();
    }
    CXmlNavigator again;
    again.Parse(out.c_str());
    return 0;
}
