// The "CtrlPt" element of a control point.
#include "shapes/ctrl_pt.h"

#include "common/xml_navigator.h"
#include "platform/afx/file_numbers.h"
#include "platform/base/number_text.h"

#include <cfloat>

// Fields change only once a matching child has been found and entered; otherwise the point keeps
// its old values.
void CCtrlPt::ReadXml(CXmlNavigator& xml, const char* name)
{
    if (!xml.FindChild(name) || !xml.Enter())
        return;
    const CXmlNavigator::Attributes attributes = xml.GetCurrentAttributes();
    auto number = [&](const char* attribute) {
        return BoundedFileNumber(vistrel::TextToDouble(attributes.Get(attribute)));
    };
    auto integer = [&](const char* attribute) { return vistrel::TextToInt(attributes.Get(attribute)); };
    // WriteXml stores the kind as a signed int, so a value with the top bit set appears negative
    // in the text; the cast back restores the same bits.
    Type = DWORD(integer("Type"));
    XCenter = float(number("XCenter"));
    YCenter = float(number("YCenter"));
    Radio = integer("Radio");
    // Scales are no lengths: any finite value of the float range.
    auto scale = [&](const char* attribute) {
        const double v = vistrel::TextToDouble(attributes.Get(attribute));
        // Clamping comes before the cast because converting a double beyond float's range is
        // undefined: 1e39 becomes FLT_MAX.
        return v > FLT_MAX ? FLT_MAX : v < -FLT_MAX ? -FLT_MAX : float(v);
    };
    XScale = scale("XScale");
    YScale = scale("YScale");
    Visible = integer("Visible");
    xml.Leave();
    // Tested after Leave, so the navigator is already back on the parent element if the radius is
    // refused.
    RequireBoundedNumbers({double(Radio)});
}

void CCtrlPt::WriteXml(CXmlNavigator& xml) const
{
    if (!xml.Append("CtrlPt", nullptr, FALSE, TRUE) || !xml.Enter())
        return;
    const int element = xml.GetCurrent();
    xml.SetIntAttribute(element, "Type", int(Type));
    xml.SetAttribute(element, "XCenter", vistrel::FormatC("%0.2f", XCenter).c_str());
    xml.SetAttribute(element, "YCenter", vistrel::FormatC("%0.2f", YCenter).c_str());
    xml.SetIntAttribute(element, "Radio", Radio);
    // Two decimals are kept, so XML is coarser than the archive record: a scale of 1/3 returns as
    // 0.33, which PlaceFromScales puts at 99 instead of 100 on a 300-wide frame.
    xml.SetAttribute(element, "XScale", vistrel::FormatC("%0.2f", XScale).c_str());
    xml.SetAttribute(element, "YScale", vistrel::FormatC("%0.2f", YScale).c_str());
    xml.SetIntAttribute(element, "Visible", Visible);
    xml.Leave();
}
