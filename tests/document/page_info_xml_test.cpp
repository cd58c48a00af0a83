/*
 * Checks how a PAGEINFO is written to and read from the PageInfo element of an XML text. Write and
 * Read wrap the two functions under test: each makes its own CXmlNavigator, puts it on the
 * PageInfo element and hands it over. Reading fills in a page that already has values, so the
 * tests choose the starting page to tell fields that are set from fields that are left alone. The
 * text form follows rules of its own: for instance, a guideline switch of 5 survives the archive
 * but is written here as FALSE.
 */
#include "document/page_info_xml.h"

#include <cfloat>
#include <gtest/gtest.h>
#include <string>

namespace {

// The PageInfo element of a new document's page, written out by hand from the attribute rules.
const char* const kNewPageInfo =
    "<PageInfo>\r\n"
    "<Paper index=\"12\" orient=\"Portrait\" background=\"FFFFFF\" width=\"793.80\" height=\"1122.66\"/>\r\n"
    "<Margin left=\"189.00\" top=\"189.00\" right=\"189.00\" bottom=\"189.00\" background=\"9099AE\"/>\r\n"
    "<Grid bShow=\"TRUE\" Color=\"ADD8E6\" StyleIndex=\"0\" GridSpace=\"1.00\" GridSpaceUnit=\"Cm\" "
    "SubDivisions=\"2\"/>\r\n"
    "<RulerAndGuideline bShowRuler=\"TRUE\" bShowGuideline=\"TRUE\" RulerUnit=\"Cm\"/>\r\n"
    "</PageInfo>\r\n";

// The PageInfo element has to be appended first, as WritePageInfoXml adds the children to the
// element it is given.
std::string Write(const PAGEINFO& page)
{
    CXmlNavigator nav;
    EXPECT_TRUE(nav.Append("PageInfo"));
    WritePageInfoXml(nav, page);
    return nav.GetText().str();
}

// The page argument is the starting state, and fields the text does not set keep its values in the
// result. The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
// An exception from the reading passes through to the caller.
PAGEINFO Read(const std::string& text, PAGEINFO page = PAGEINFO())
{
    CXmlNavigator nav;
    EXPECT_TRUE(nav.Parse(text.c_str())) << text;
    EXPECT_TRUE(nav.FindNext("PageInfo"));
    ReadPageInfoXml(nav, page);
    return page;
}

TEST(PageInfoXml, NewPageIsWrittenExactly)
{
    PAGEINFO page;
    // Without this the text would carry the default 1100 by 850 and not the A4 size.
    ComputePageSize(page, 96, 96);
    EXPECT_EQ(Write(page), kNewPageInfo);
}

TEST(PageInfoXml, FlagsUnitsAndOrientationAreWrittenAsText)
{
    PAGEINFO page;
    // Orientation 2 is written as Landscape, and a switch counts as TRUE only when it is exactly
    // 1, so 5 gives FALSE.
    page.PageOrient = 2;
    page.bShowGrid = 5;
    page.bShowRuler = 0;
    page.bShowGuideline = 5;
    page.GridSpaceUnit = 0;
    page.RulerUnit = 1;
    page.PaperColor = 0x80123456; // alpha is not written
    const std::string text = Write(page);
    EXPECT_NE(text.find("orient=\"Landscape\" background=\"123456\""), std::string::npos) << text;
    EXPECT_NE(text.find("bShow=\"FALSE\""), std::string::npos);
    EXPECT_NE(text.find("GridSpaceUnit=\"Pixel\""), std::string::npos);
    EXPECT_NE(text.find("bShowRuler=\"FALSE\" bShowGuideline=\"FALSE\" RulerUnit=\"Inch\""), std::string::npos);
}

TEST(PageInfoXml, ReadingBringsBackTheWrittenFields)
{
    PAGEINFO page;
    page.PaperIndex = 31;
    page.PageOrient = 1;
    // Sizes are written with two decimals, so these values are chosen to be exact both in two
    // decimals and in binary; something like 640.126 would not come back equal.
    page.PageWidth = 640.25f;
    page.PageHeight = 480.5f;
    page.LeftMargin = 10.0f;
    page.TopMargin = 20.0f;
    page.RightMargin = 30.0f;
    page.BottomMargin = 40.0f;
    // The colours are opaque because only six digits are written and reading sets the alpha to FF.
    page.PaperColor = 0xFF102030;
    page.DeskColor = 0xFF405060;
    page.GridColor = 0xFF708090;
    page.bShowGrid = 0;
    page.GridStyle = 3;
    page.GridSpace = 2.5f;
    page.GridSpaceUnit = 1;
    page.GridSubdivisions = 4;

    PAGEINFO blank;
    // The written text says bShowRuler TRUE, so a 0 that is still there after reading shows the
    // element was passed over.
    blank.bShowRuler = 0; // RulerAndGuideline is not read
    const PAGEINFO back = Read(Write(page), blank);
    EXPECT_EQ(back.PaperIndex, 31);
    EXPECT_EQ(back.PageOrient, 1);
    EXPECT_EQ(back.PageWidth, 640.25f);
    EXPECT_EQ(back.PageHeight, 480.5f);
    EXPECT_EQ(back.LeftMargin, 10.0f);
    EXPECT_EQ(back.TopMargin, 20.0f);
    EXPECT_EQ(back.RightMargin, 30.0f);
    EXPECT_EQ(back.BottomMargin, 40.0f);
    EXPECT_EQ(back.PaperColor, 0xFF102030u);
    EXPECT_EQ(back.DeskColor, 0xFF405060u);
    EXPECT_EQ(back.GridColor, 0xFF708090u);
    EXPECT_EQ(back.bShowGrid, 0);
    EXPECT_EQ(back.GridStyle, 3);
    EXPECT_EQ(back.GridSpace, 2.5f);
    EXPECT_EQ(back.GridSpaceUnit, 1);
    EXPECT_EQ(back.GridSubdivisions, 4);
    EXPECT_EQ(back.bShowRuler, 0);
}

TEST(PageInfoXml, ReadingRules)
{
    // Orientation ignores case, and an empty or absent one gives 1. The grid shows only for an
    // exact TRUE, so 'true' and an absent bShow both give 0. An absent background reads as opaque
    // black, and a lone 'F' fills only the red pair, as 0F.
    struct Case {
        const char* children;
        int orient, showGrid, unit;
        DWORD paper;
    } cases[] = {
        {"<Paper orient='PORTRAIT'/><Grid bShow='TRUE' GridSpaceUnit='Pixel'/>", 0, 1, 0, 0xFF000000},
        {"<Paper orient='portrait'/><Grid bShow='true' GridSpaceUnit='Inch'/>", 0, 0, 1, 0xFF000000},
        {"<Paper orient=''/><Grid GridSpaceUnit='cm'/>", 1, 0, 2, 0xFF000000},
        {"<Paper background='ff8000'/><Grid GridSpaceUnit='Cm'/>", 1, 0, 2, 0xFFFF8000},
        {"<Paper background='F'/>", 1, 1, 2, 0xFF0F0000}, // no Grid: its fields stay
        // The three children are looked for in their order: a Grid before Paper is not seen.
        {"<Grid bShow='FALSE' GridSpaceUnit='Inch'/><Paper orient='Portrait'/>", 0, 1, 2, 0xFF000000},
    };
    for (const Case& c : cases) {
        PAGEINFO start;
        // Starting from 0 means that a 1 in the result can only have come from the reading.
        start.PageOrient = 0;
        const PAGEINFO p = Read(std::string("<PageInfo>") + c.children + "</PageInfo>", start);
        EXPECT_EQ(p.PageOrient, c.orient) << c.children;
        EXPECT_EQ(p.bShowGrid, c.showGrid) << c.children;
        EXPECT_EQ(p.GridSpaceUnit, c.unit) << c.children;
        EXPECT_EQ(p.PaperColor, c.paper) << c.children;
    }
}

TEST(PageInfoXml, UnusableNumbersBecomeDefaults)
{
    // A number is read as far as it goes, so "300.5abc" is 300.5. Text without one counts as 0:
    // that is unusable as a width, which becomes 1100, but valid as a margin. "inf" therefore
    // gives a margin of 0, while -3e8 is a number out of bounds and gives the default 189.
    struct Case {
        const char* width;
        const char* margin;
        float expectedWidth, expectedMargin;
    } cases[] = {
        // "1e400" is beyond the bound of numbers from files (2^28): no more usable than no width.
        // A margin may be negative within the bound (the page starts outside the canvas).
        {"", "", 1100.0f, 0.0f},
        {"0", "-1", 1100.0f, -1.0f},
        {"-20.5", "-0.01", 1100.0f, -0.01f},
        {"nan", "inf", 1100.0f, 0.0f},
        {"1e400", "5", 1100.0f, 5.0f},
        {"300.5abc", "7.25", 300.5f, 7.25f},
        {"", "-3e8", 1100.0f, 189.0f},
        {"", "-268435456", 1100.0f, -268435456.0f},
    };
    for (const Case& c : cases) {
        // Code 31 is not in the paper table, so no table size can take the place of the width
        // under test.
        const std::string text = std::string("<PageInfo><Paper index='31' width='") + c.width +
                                 "' height='200'/><Margin left='" + c.margin + "'/></PageInfo>";
        const PAGEINFO p = Read(text);
        EXPECT_EQ(p.PageWidth, c.expectedWidth) << text;
        EXPECT_EQ(p.LeftMargin, c.expectedMargin) << text;
        EXPECT_EQ(p.PageHeight, 200.0f);
        EXPECT_EQ(p.TopMargin, 0.0f) << "an absent margin reads as 0.0: " << text;
    }
}

TEST(PageInfoXml, SubdivisionCountsBeyondTheirRangeDamageThePage)
{
    // The accepted range is that of a signed 16-bit number, as in the archive, and an empty text
    // reads as 0. The last column is not compared for the damaged cases.
    struct Case {
        const char* text;
        bool damaged;
        int read;
    } cases[] = {{"32767", false, 32767}, {"-32768", false, -32768}, {"", false, 0},
                 {"32768", true, 0},      {"-32769", true, 0},       {"99999999999", true, 0}};
    for (const Case& c : cases) {
        const std::string text = std::string("<PageInfo><Grid SubDivisions='") + c.text + "'/></PageInfo>";
        if (c.damaged) {
            EXPECT_THROW(Read(text), CArchiveException) << text;
        } else {
            EXPECT_EQ(Read(text).GridSubdivisions, c.read) << text;
        }
    }
}

} // namespace
