/*
 * Stores a page record as attributes of child elements and loads it back. Small helpers turn
 * colours, numbers, flags and units into text, and mostly back again; WriteChild and ReadChild
 * wrap each group of attributes in Enter and Leave, so the navigator is back on the parent for the
 * next group. Reading searches forward only, so it must ask for the children in the order in which
 * they were written. Loaded values go straight into the record, and unusable ones are dealt with
 * at the end.
 */
#include "document/page_info_xml.h"

#include "common/xml_color.h"
#include "platform/base/number_text.h"

#include <cfloat>

namespace {

// XML colours carry red, green and blue; the record's are ARGB, read back opaque.
CString PageColorText(DWORD argb)
{
    // RGB puts red in the low byte, the reverse of the record's order, and alpha is dropped:
    // 0xFF112233 becomes the word 0x00332211.
    return ColorToHex(RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF));
}

DWORD PageColorFromText(const CString& text)
{
    const DWORD word = HexToColor(text.c_str());
    return 0xFF000000u | (DWORD(GetRValue(word)) << 16) | (DWORD(GetGValue(word)) << 8) | GetBValue(word);
}

CString RealText(float value)
{
    // Two decimals survive a save: 0.126 is written as 0.13 and loads as that.
    return CString(vistrel::FormatC("%0.2f", double(value)));
}

CString IntText(int value)
{
    return CString(vistrel::FormatC("%d", value));
}

float RealFromText(const CString& text)
{
    // Saturated at the float range: a double beyond it has no float value.
    const double v = vistrel::TextToDouble(text.str());
    // A NaN fails both comparisons and stays NaN; ReplaceUnusableValues has to catch it.
    return v > FLT_MAX ? FLT_MAX : v < -FLT_MAX ? -FLT_MAX : float(v);
}

const char* FlagText(BOOL flag)
{
    // Compares with 1, not with zero, so a flag of 2 is written as FALSE.
    return flag == 1 ? "TRUE" : "FALSE";
}

const char* UnitText(int unit)
{
    // Any unit other than 0 and 1 is written as Cm, so a 7 would read as 2.
    return unit == 0 ? "Pixel" : unit == 1 ? "Inch" : "Cm";
}

void Set(CXmlNavigator& nav, const char* name, const CString& value)
{
    nav.SetAttribute(nav.GetCurrent(), name, value.c_str());
}

// Appends a child of the current element, enters it, sets its attributes and leaves it.
template <class F> void WriteChild(CXmlNavigator& nav, const char* name, F&& attributes)
{
    nav.Append(name, nullptr, FALSE, TRUE);
    nav.Enter();
    attributes();
    nav.Leave();
}

// Finds the next child of that name after the one found last, enters it, reads it and leaves it.
template <class F> void ReadChild(CXmlNavigator& nav, const char* name, F&& attributes)
{
    // A missing child leaves its fields as the caller had them.
    if (!nav.FindChild(name))
        return;
    nav.Enter();
    attributes();
    nav.Leave();
}

} // namespace

void WritePageInfoXml(CXmlNavigator& nav, const PAGEINFO& page)
{
    WriteChild(nav, "Paper", [&] {
        Set(nav, "index", IntText(page.PaperIndex));
        Set(nav, "orient", page.PageOrient != 0 ? "Landscape" : "Portrait");
        Set(nav, "background", PageColorText(page.PaperColor));
        Set(nav, "width", RealText(page.PageWidth));
        Set(nav, "height", RealText(page.PageHeight));
    });
    WriteChild(nav, "Margin", [&] {
        Set(nav, "left", RealText(page.LeftMargin));
        Set(nav, "top", RealText(page.TopMargin));
        Set(nav, "right", RealText(page.RightMargin));
        Set(nav, "bottom", RealText(page.BottomMargin));
        Set(nav, "background", PageColorText(page.DeskColor));
    });
    WriteChild(nav, "Grid", [&] {
        Set(nav, "bShow", FlagText(page.bShowGrid));
        Set(nav, "Color", PageColorText(page.GridColor));
        Set(nav, "StyleIndex", IntText(page.GridStyle));
        Set(nav, "GridSpace", RealText(page.GridSpace));
        Set(nav, "GridSpaceUnit", UnitText(page.GridSpaceUnit));
        Set(nav, "SubDivisions", IntText(page.GridSubdivisions));
    });
    WriteChild(nav, "RulerAndGuideline", [&] {
        Set(nav, "bShowRuler", FlagText(page.bShowRuler));
        Set(nav, "bShowGuideline", FlagText(page.bShowGuideline));
        Set(nav, "RulerUnit", UnitText(page.RulerUnit));
    });
}

void ReadPageInfoXml(CXmlNavigator& nav, PAGEINFO& page)
{
    auto get = [&nav](const char* name) { return nav.GetCurrentAttribute(name); };
    ReadChild(nav, "Paper", [&] {
        page.PaperIndex = vistrel::TextToInt(get("index").str());
        page.PageOrient = get("orient").CompareNoCase("Portrait") == 0 ? 0 : 1;
        page.PaperColor = PageColorFromText(get("background"));
        // Width and height last only for a custom size; for a paper in the table, ComputePageSize
        // sets them anew from the code.
        page.PageWidth = RealFromText(get("width"));
        page.PageHeight = RealFromText(get("height"));
    });
    ReadChild(nav, "Margin", [&] {
        page.LeftMargin = RealFromText(get("left"));
        page.TopMargin = RealFromText(get("top"));
        page.RightMargin = RealFromText(get("right"));
        page.BottomMargin = RealFromText(get("bottom"));
        page.DeskColor = PageColorFromText(get("background"));
    });
    ReadChild(nav, "Grid", [&] {
        page.bShowGrid = get("bShow") == "TRUE" ? 1 : 0;
        page.GridColor = PageColorFromText(get("Color"));
        page.GridStyle = vistrel::TextToInt(get("StyleIndex").str());
        page.GridSpace = RealFromText(get("GridSpace"));
        // Text that matches no unit exactly keeps the unit already in the record.
        const CString unit = get("GridSpaceUnit");
        if (unit == "Pixel")
            page.GridSpaceUnit = 0;
        else if (unit == "Inch")
            page.GridSpaceUnit = 1;
        else if (unit == "Cm")
            page.GridSpaceUnit = 2;
        // An out-of-range count such as 40000 rejects the load instead of being replaced; the
        // throw skips Leave and the final check, leaving the record partly read.
        page.GridSubdivisions = vistrel::TextToInt(get("SubDivisions").str());
        if (!IsUsableGridSubdivisions(page.GridSubdivisions))
            throw CArchiveException(CArchiveException::genericException);
    });
    // Runs after the children so that it also covers fields no child supplied.
    page.ReplaceUnusableValues();
}
