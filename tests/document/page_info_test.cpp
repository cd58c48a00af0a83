/*
 * Checks the PAGEINFO record: its defaults, its byte layout in an archive, how odd or damaged
 * input is read, and the page rectangles worked out from paper, margins and zoom. DistinctRecord
 * and DistinctRecordBytes are two hand-kept forms of the same record, so a change to one needs the
 * matching change to the other. Tests of unusual stored values take a fresh copy of those bytes,
 * overwrite four of them with Poke or PokeFloat, and read the result into a new PAGEINFO; their
 * offsets hold only while the field order does. The paper tests leave the archive aside and call
 * ComputePageSize and FindPaperSize directly.
 */
#include "document/page_info.h"

#include "support/archive_support.h"
#include "support/doc_test_support.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

// Bytes built by hand: integers little-endian, colours high byte first.
using doc_test::Bytes;

// A record whose every archived field differs from its default and from its neighbours.
PAGEINFO DistinctRecord()
{
    PAGEINFO p;
    // Code 31 has no entry in the paper table, so ComputePageSize keeps the 1000 by 500 set below
    // instead of putting a table size in its place.
    p.PaperIndex = 31;
    p.PageOrient = 1;
    p.PageWidth = 1000.0f;
    p.PageHeight = 500.0f;
    p.LeftMargin = 10.0f;
    p.TopMargin = 20.0f;
    p.RightMargin = 30.0f;
    p.BottomMargin = 40.0f;
    p.Zoom = 1.5f;
    // Not archived and not copied by CopyFrom; it is set away from its default of 1 so that the
    // copy test can tell a skipped field from a copied one.
    p.LastZoom = 3.0f;
    p.PaperColor = 0x11223344;
    p.DeskColor = 0x55667788;
    p.ShadowColor = 0x99AABBCC;
    p.RulerUnit = 1;
    p.bShowRuler = 1;
    p.ReservedColor1 = 0xFF010203;
    p.ReservedColor2 = 0xFF040506;
    p.bShowGrid = 0;
    p.GridColor = 0xFFADD8E6;
    p.GridSpaceUnit = 0;
    p.GridStyle = 3;
    p.GridSpace = 2.0f;
    p.GridSubdivisions = 4;
    p.bShowGuideline = 5;
    p.ReservedColor3 = 0xFFF40000;
    p.ReservedValue = -2;
    // The rectangles deliberately disagree with the size and margins (the page starts at 9, 10 and
    // not at 10, 20), so a read that recomputed finite rectangles would fail the comparison.
    p.BottomShadowRect = {1.0f, 2.0f, 3.0f, 4.0f};
    p.RightShadowRect = {5.0f, 6.0f, 7.0f, 8.0f};
    p.PageRect = {9.0f, 10.0f, 11.0f, 12.0f};
    p.SnapMode = "snapgrid";
    return p;
}

// The archive of DistinctRecord, written out field by field from the record's rules.
std::vector<BYTE> DistinctRecordBytes()
{
    // The floats are given as their IEEE 754 bits: 1.5 is 0x3FC00000 and is stored as 00 00 C0 3F,
    // whereas argb stores 0x11223344 as 11 22 33 44. LastZoom has no place here; the paper colour
    // follows the zoom at once.
    Bytes f;
    f.u32(31).u32(1);                                                  // paper code, orientation
    f.u32(0x447A0000).u32(0x43FA0000);                                 // width 1000, height 500
    f.u32(0x41200000).u32(0x41A00000);                                 // left 10, top 20
    f.u32(0x41F00000).u32(0x42200000);                                 // right 30, bottom 40
    f.u32(0x3FC00000);                                                 // zoom 1.5
    f.argb(0x11223344).argb(0x55667788);                               // paper, desk
    f.argb(0x99AABBCC);                                                // page shadow
    f.u32(1).u32(1);                                                   // ruler unit, show rulers
    f.argb(0xFF010203).argb(0xFF040506);                               // reserved colours 1 and 2
    f.u32(0);                                                          // show grid
    f.argb(0xFFADD8E6);                                                // grid colour
    f.u32(0).u32(3);                                                   // grid space unit, grid style
    f.u32(0x40000000);                                                 // grid space 2
    f.u32(4).u32(5);                                                   // subdivisions, show guidelines
    f.argb(0xFFF40000);                                                // reserved colour 3
    f.u32(0xFFFFFFFE);                                                 // reserved value -2
    // The three rectangles take 16 bytes each, at 100, 116 and 132, and end the fixed part at byte
    // 148.
    f.u32(0x3F800000).u32(0x40000000).u32(0x40400000).u32(0x40800000); // bottom strip 1 2 3 4
    f.u32(0x40A00000).u32(0x40C00000).u32(0x40E00000).u32(0x41000000); // right strip 5 6 7 8
    f.u32(0x41100000).u32(0x41200000).u32(0x41300000).u32(0x41400000); // page rect 9 10 11 12
    // The string is a length byte and its characters without a terminator, 1 + 8 = 9 bytes.
    f.u8(8).chars("snapgrid");
    return f.b;
}

// Offsets count from the start of the record in four-byte fields: 13 fields precede the ruler
// switch (13 * 4 = 52), 16 the grid switch and 22 the guideline switch.
constexpr size_t kRulerOffset = 52;
constexpr size_t kGridOffset = 64;
constexpr size_t kGuidelineOffset = 88;

// Overwrites four bytes in place, low byte first, so 5 becomes 05 00 00 00. The offset is not
// checked: offset + 4 must not pass the end of the bytes.
void Poke(std::vector<BYTE>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + size_t(i)] = BYTE(value >> (8 * i));
}

// Stores the exact bit pattern, which lets a test plant a NaN or an infinity. The bits are taken
// with memcpy because reading a float through an integer pointer is undefined behaviour.
void PokeFloat(std::vector<BYTE>& bytes, size_t offset, float value)
{
    uint32_t bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    Poke(bytes, offset, bits);
}

// Compares exactly, without a tolerance, so it suits values that were carried over unchanged; a
// NaN on both sides would still fail. LastZoom is left out because the archive does not hold it.
void ExpectArchivedFieldsEqual(const PAGEINFO& a, const PAGEINFO& b)
{
    EXPECT_EQ(a.PaperIndex, b.PaperIndex);
    EXPECT_EQ(a.PageOrient, b.PageOrient);
    EXPECT_EQ(a.PageWidth, b.PageWidth);
    EXPECT_EQ(a.PageHeight, b.PageHeight);
    EXPECT_EQ(a.LeftMargin, b.LeftMargin);
    EXPECT_EQ(a.TopMargin, b.TopMargin);
    EXPECT_EQ(a.RightMargin, b.RightMargin);
    EXPECT_EQ(a.BottomMargin, b.BottomMargin);
    EXPECT_EQ(a.Zoom, b.Zoom);
    EXPECT_EQ(a.PaperColor, b.PaperColor);
    EXPECT_EQ(a.DeskColor, b.DeskColor);
    EXPECT_EQ(a.ShadowColor, b.ShadowColor);
    EXPECT_EQ(a.RulerUnit, b.RulerUnit);
    EXPECT_EQ(a.bShowRuler, b.bShowRuler);
    EXPECT_EQ(a.ReservedColor1, b.ReservedColor1);
    EXPECT_EQ(a.ReservedColor2, b.ReservedColor2);
    EXPECT_EQ(a.bShowGrid, b.bShowGrid);
    EXPECT_EQ(a.GridColor, b.GridColor);
    EXPECT_EQ(a.GridSpaceUnit, b.GridSpaceUnit);
    EXPECT_EQ(a.GridStyle, b.GridStyle);
    EXPECT_EQ(a.GridSpace, b.GridSpace);
    EXPECT_EQ(a.GridSubdivisions, b.GridSubdivisions);
    EXPECT_EQ(a.bShowGuideline, b.bShowGuideline);
    EXPECT_EQ(a.ReservedColor3, b.ReservedColor3);
    EXPECT_EQ(a.ReservedValue, b.ReservedValue);
    EXPECT_EQ(a.PageRect, b.PageRect);
    EXPECT_EQ(a.RightShadowRect, b.RightShadowRect);
    EXPECT_EQ(a.BottomShadowRect, b.BottomShadowRect);
    EXPECT_EQ(a.SnapMode, b.SnapMode);
}

TEST(PageInfo, NewRecordHasTheDefaults)
{
    // The default size of 1100 by 850 does not belong to the default paper, code 12; it stands
    // until ComputePageSize puts the A4 size in its place.
    PAGEINFO p;
    EXPECT_EQ(p.PaperIndex, 12);
    EXPECT_EQ(p.PageOrient, 0);
    EXPECT_EQ(p.PageWidth, 1100.0f);
    EXPECT_EQ(p.PageHeight, 850.0f);
    EXPECT_EQ(p.LeftMargin, 189.0f);
    EXPECT_EQ(p.BottomMargin, 189.0f);
    EXPECT_EQ(p.Zoom, 1.0f);
    EXPECT_EQ(p.LastZoom, 1.0f);
    EXPECT_EQ(p.PaperColor, 0xFFFFFFFFu);
    EXPECT_EQ(p.DeskColor, 0xFF9099AEu);
    EXPECT_EQ(p.ShadowColor, 0xFF6C7282u);
    EXPECT_EQ(p.RulerUnit, 2);
    EXPECT_EQ(p.bShowRuler, 1);
    EXPECT_EQ(p.ReservedColor1, 0xFFFF0003u);
    EXPECT_EQ(p.ReservedColor2, 0xFF2237EAu);
    EXPECT_EQ(p.bShowGrid, 1);
    EXPECT_EQ(p.GridColor, 0xFFADD8E6u);
    EXPECT_EQ(p.GridSpaceUnit, 2);
    EXPECT_EQ(p.GridStyle, 0);
    EXPECT_EQ(p.GridSpace, 1.0f);
    EXPECT_EQ(p.GridSubdivisions, 2);
    EXPECT_EQ(p.bShowGuideline, 1);
    EXPECT_EQ(p.ReservedColor3, 0xFFF40000u);
    EXPECT_EQ(p.ReservedValue, 0);
    EXPECT_EQ(p.PageRect, PAGERECTF{});
    EXPECT_TRUE(p.SnapMode.IsEmpty());

    // A new document's page: A4 portrait.
    ComputePageSize(p, 96, 96);
    // Metric sizes are millimetres times 3.78: 210 * 3.78 = 793.8 and 297 * 3.78 = 1122.66.
    EXPECT_FLOAT_EQ(p.PageWidth, 793.8f);
    EXPECT_FLOAT_EQ(p.PageHeight, 1122.66f);
    EXPECT_EQ(p.PageRect, (PAGERECTF{189.0f, 189.0f, p.PageWidth, p.PageHeight}));
    // Each shadow strip is 5 thick, lies against the page's right or bottom edge and is shifted 5
    // along it, hence 189 + 5 = 194.
    EXPECT_EQ(p.RightShadowRect, (PAGERECTF{189.0f + p.PageWidth, 194.0f, 5.0f, p.PageHeight}));
    EXPECT_EQ(p.BottomShadowRect, (PAGERECTF{194.0f, 189.0f + p.PageHeight, p.PageWidth, 5.0f}));
}

TEST(PageInfo, ResetKeepsRectanglesAndCopySkipsRescaleZoomAndShadow)
{
    PAGEINFO p = DistinctRecord();
    p.Reset();
    EXPECT_EQ(p.PaperIndex, 12);
    EXPECT_EQ(p.LastZoom, 1.0f);
    EXPECT_EQ(p.ShadowColor, 0xFF6C7282u);
    EXPECT_TRUE(p.SnapMode.IsEmpty());
    // Reset leaves the rectangles as they were, so they no longer match the restored size until
    // ComputePageSize runs.
    EXPECT_EQ(p.PageRect, (PAGERECTF{9.0f, 10.0f, 11.0f, 12.0f}));

    PAGEINFO copy;
    copy.CopyFrom(DistinctRecord());
    EXPECT_EQ(copy.LastZoom, 1.0f);
    EXPECT_EQ(copy.ShadowColor, 0xFF6C7282u);
    // The shadow colour is the one archived field CopyFrom leaves alone. Taking it over from the
    // copy lets the shared comparison check all the others, the rectangles included.
    PAGEINFO expected = DistinctRecord();
    expected.ShadowColor = copy.ShadowColor;
    ExpectArchivedFieldsEqual(copy, expected);
}

TEST(PageInfo, ArchiveRecordMatchesHandBuiltBytes)
{
    PAGEINFO p = DistinctRecord();
    const std::vector<BYTE> expected = DistinctRecordBytes();
    // The 9 is the snap mode: one length byte and eight characters.
    ASSERT_EQ(expected.size(), PAGEINFO::kFixedArchiveBytes + 9);
    EXPECT_EQ(doc_test::RecordOf(p), expected);

    // Reading gives back every archived field; the zoom of the last rescale is not in the record.
    PAGEINFO loaded;
    // Neither the default 1 nor DistinctRecord's 3, so the value is still there afterwards only if
    // reading does not touch the field.
    loaded.LastZoom = 0.25f;
    doc_test::ReadRecord(loaded, expected);
    ExpectArchivedFieldsEqual(loaded, DistinctRecord());
    EXPECT_EQ(loaded.LastZoom, 0.25f);
}

TEST(PageInfo, DefaultRecordIs148BytesAndAnEmptySnapMode)
{
    PAGEINFO p;
    const std::vector<BYTE> bytes = doc_test::RecordOf(p);
    ASSERT_EQ(bytes.size(), PAGEINFO::kFixedArchiveBytes + 1);
    // With an empty snap mode the only byte after the fixed part is its length, 0.
    EXPECT_EQ(bytes.back(), 0);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 4), (std::vector<BYTE>{12, 0, 0, 0}));
}

TEST(PageInfo, ShownSwitchesAreReadAndWrittenByTheirRules)
{
    // The ruler and grid switches are on only when exactly 1 is stored, so 5 reads as off. The
    // guideline switch keeps the stored number, with 0xFFFFFFFF coming back as the signed -1.
    struct Case {
        uint32_t stored;
        BOOL ruler, grid, guideline;
    } cases[] = {{0, FALSE, FALSE, 0}, {1, TRUE, TRUE, 1}, {5, FALSE, FALSE, 5}, {0xFFFFFFFF, FALSE, FALSE, -1}};
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = DistinctRecordBytes();
        Poke(bytes, kRulerOffset, c.stored);
        Poke(bytes, kGridOffset, c.stored);
        Poke(bytes, kGuidelineOffset, c.stored);
        PAGEINFO p;
        doc_test::ReadRecord(p, bytes);
        EXPECT_EQ(p.bShowRuler, c.ruler) << c.stored;
        EXPECT_EQ(p.bShowGrid, c.grid) << c.stored;
        EXPECT_EQ(p.bShowGuideline, c.guideline) << c.stored;
    }

    // Writing: the rulers and grid switches become 1 or 0, the guideline switch is kept.
    PAGEINFO p = DistinctRecord();
    // Writing follows the same rule as reading: 5 is not 1, so the ruler switch goes out as 0,
    // while the guideline's 7 is written as it is.
    p.bShowRuler = 5;
    p.bShowGrid = 1;
    p.bShowGuideline = 7;
    const std::vector<BYTE> bytes = doc_test::RecordOf(p);
    EXPECT_EQ(bytes[kRulerOffset], 0);
    EXPECT_EQ(bytes[kGridOffset], 1);
    EXPECT_EQ(bytes[kGuidelineOffset], 7);
}

TEST(PageInfo, UnusableNumbersFromAFileBecomeDefaults)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each case plants one float and names, by member pointer, the field it must arrive in. Sizes
    // and zoom must be finite and above zero. Margins need only be finite and within 2^28 either
    // way, the bound itself included: 3e8 is past 268435456 and gives 189, while 0 and -0.5 are
    // kept.
    struct Case {
        size_t offset;
        float stored;
        float PAGEINFO::*field;
        float expected;
    } cases[] = {
        {8, 0.0f, &PAGEINFO::PageWidth, 1100.0f},
        {8, -3.0f, &PAGEINFO::PageWidth, 1100.0f},
        {8, nan, &PAGEINFO::PageWidth, 1100.0f},
        {12, inf, &PAGEINFO::PageHeight, 850.0f},
        {12, -inf, &PAGEINFO::PageHeight, 850.0f},
        {20, nan, &PAGEINFO::TopMargin, 189.0f},
        {24, -inf, &PAGEINFO::RightMargin, 189.0f},
        {16, 3e8f, &PAGEINFO::LeftMargin, 189.0f},
        {28, -3e8f, &PAGEINFO::BottomMargin, 189.0f},
        // A negative margin within the bound is kept: the page starts outside the canvas.
        {16, -0.5f, &PAGEINFO::LeftMargin, -0.5f},
        {28, -1.0f, &PAGEINFO::BottomMargin, -1.0f},
        {20, -float(1 << 28), &PAGEINFO::TopMargin, -float(1 << 28)},
        {32, 0.0f, &PAGEINFO::Zoom, 1.0f},
        {32, nan, &PAGEINFO::Zoom, 1.0f},
        {16, 0.0f, &PAGEINFO::LeftMargin, 0.0f},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = DistinctRecordBytes();
        PokeFloat(bytes, c.offset, c.stored);
        PAGEINFO p;
        doc_test::ReadRecord(p, bytes);
        EXPECT_EQ(p.*c.field, c.expected) << "offset " << c.offset << " value " << c.stored;
        // A bad number is replaced on its own; it neither fails the read nor resets the rest of
        // the record.
        EXPECT_EQ(p.PaperIndex, 31);
        EXPECT_TRUE(std::isfinite(p.PageRect.Width) && std::isfinite(p.PageRect.X));
        EXPECT_GT(p.PageRect.Width, 0.0f);
    }

    // A non-finite rectangle is computed afresh from the (usable) size and margins.
    std::vector<BYTE> bytes = DistinctRecordBytes();
    // The rectangle fills the last 16 of the 148 fixed bytes, so its X lies at 148 - 16 = 132.
    PokeFloat(bytes, 132, nan); // page rectangle's x
    PAGEINFO p;
    doc_test::ReadRecord(p, bytes);
    // Zoom scales the size but not the margins or the shadow: 1000 * 1.5 = 1500 and 500 * 1.5 =
    // 750 at 10, 20. The bottom strip then starts at 10 + 5 = 15 and 20 + 750 = 770, still 5
    // thick.
    EXPECT_EQ(p.PageRect, (PAGERECTF{10.0f, 20.0f, 1500.0f, 750.0f}));
    EXPECT_EQ(p.BottomShadowRect, (PAGERECTF{15.0f, 770.0f, 1500.0f, 5.0f}));
}

TEST(PageInfo, CutShortRecordFailsWithArchiveException)
{
    const std::vector<BYTE> full = DistinctRecordBytes();
    // The cuts fall before the first field, inside it, between the two reserved colours (60), one
    // byte short of the last rectangle (147), and one character short of the string its length
    // byte promises.
    for (size_t length : {size_t(0), size_t(3), size_t(60), size_t(147), full.size() - 1}) {
        const std::vector<BYTE> cut(full.begin(), full.begin() + long(length));
        PAGEINFO p;
        EXPECT_THROW(doc_test::ReadRecord(p, cut), CArchiveException) << length;
    }
}

// A subdivision count beyond the 16-bit range the automation methods carry damages the record;
// one within it, negative or not, is read as stored.
TEST(PageInfo, SubdivisionCountsBeyondTheirRangeDamageTheRecord)
{
    // The 21 four-byte fields before it take 21 * 4 = 84 bytes.
    constexpr size_t kSubdivisionsOffset = 84;
    struct Case {
        int32_t stored;
        bool damaged;
    } cases[] = {{32767, false}, {-32768, false}, {0, false},        {-1, false},      {32768, true},
                 {-32769, true}, {1000000, true}, {INT32_MAX, true}, {INT32_MIN, true}};
    // The cases sit on both sides of each limit, so a bound moved by one shows up.
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = DistinctRecordBytes();
        Poke(bytes, kSubdivisionsOffset, uint32_t(c.stored));
        PAGEINFO p;
        if (c.damaged) {
            EXPECT_THROW(doc_test::ReadRecord(p, bytes), CArchiveException) << c.stored;
        } else {
            doc_test::ReadRecord(p, bytes);
            EXPECT_EQ(p.GridSubdivisions, c.stored);
            // Writing the record again must give the same bytes, which shows that an accepted
            // count is neither clamped nor replaced.
            EXPECT_EQ(doc_test::RecordOf(p), bytes) << c.stored;
        }
    }
}

TEST(PageInfo, PaperTableGivesSizesAtTheScreenResolution)
{
    // Inch papers are inches times resolution: Letter is 8.5 * 96 = 816 wide, and 8.5 * 120 = 1020
    // at 120. Landscape swaps the two sides of the table entry, so Ledger, stored wide, becomes
    // tall.
    struct Case {
        int code, orient, ppi;
        float width, height;
    } cases[] = {
        {0, 0, 96, 816.0f, 1056.0f},     // Letter
        {0, 0, 120, 1020.0f, 1320.0f},   // inch papers follow the resolution
        {1, 0, 96, 816.0f, 1248.0f},     // Folio
        {5, 0, 96, 396.0f, 912.0f},      // #10 Envelope, 4.125 by 9.5 inches
        {8, 0, 96, 1632.0f, 1056.0f},    // Ledger is 17 by 11 in portrait
        {8, 1, 96, 1056.0f, 1632.0f},    // and 11 by 17 in landscape
        {11, 1, 96, 4224.0f, 3264.0f},   // E landscape
        {12, 0, 120, 793.8f, 1122.66f},  // A4: metric papers do not follow the resolution
        {12, 1, 96, 1122.66f, 793.8f},   // A4 landscape
        {17, 0, 96, 612.36f, 865.62f},   // C5 Envelope
        {20, 0, 96, 612.36f, 865.62f},   // the same paper again
        {22, 0, 96, 665.28f, 944.622f},  // B5ISO
        {23, 0, 96, 559.44f, 755.244f},  // Double Post Card
        {25, 0, 96, 816.0f, 1248.0f},    // 8.5 by 13 inches
        {25, 0, 120, 1020.0f, 1560.0f},  //
        {26, 0, 96, 743.904f, 1031.94f}, // 16K
        {30, 0, 96, 4494.42f, 7038.36f}, // 2A
    };
    for (const Case& c : cases) {
        PAGEINFO p;
        p.PaperIndex = c.code;
        p.PageOrient = c.orient;
        ComputePageSize(p, c.ppi, c.ppi);
        EXPECT_FLOAT_EQ(p.PageWidth, c.width) << "code " << c.code;
        EXPECT_FLOAT_EQ(p.PageHeight, c.height) << "code " << c.code;
    }

    // Horizontal and vertical resolution apply to their own direction.
    PAGEINFO p;
    p.PaperIndex = 0;
    // Unequal resolutions catch a mix-up of the two: 8.5 * 100 = 850 across and 11 * 200 = 2200
    // down.
    ComputePageSize(p, 100, 200);
    EXPECT_FLOAT_EQ(p.PageWidth, 850.0f);
    EXPECT_FLOAT_EQ(p.PageHeight, 2200.0f);

    // This check ends the test on a null result, which the next line would otherwise dereference.
    ASSERT_NE(FindPaperSize(25), nullptr);
    EXPECT_STREQ(FindPaperSize(25)->Label, "8.5*13 8.5*13in");
    EXPECT_STREQ(FindPaperSize(12)->Label, "A4:210mm*297mm");
}

TEST(PageInfo, OtherOrientationsAndCustomSizesKeepTheRecordsSize)
{
    // The size is kept for two reasons: a known paper whose orientation is neither 0 nor 1, or a
    // code outside the table. The smallest int is written as a subtraction because 2147483648 does
    // not fit in an int.
    struct Case {
        int code, orient;
    } cases[] = {{12, 2}, {0, -1}, {31, 0}, {31, 1}, {1000, 1}, {-1, 0}, {-1, 1}, {-2147483647 - 1, 1}};
    for (const Case& c : cases) {
        PAGEINFO p;
        p.PaperIndex = c.code;
        p.PageOrient = c.orient;
        p.PageWidth = 640.0f;
        p.PageHeight = 480.0f;
        p.LeftMargin = 7.0f;
        // The computation gives the same page every time it runs on an unchanged record.
        for (int run = 0; run < 3; ++run) {
            ComputePageSize(p, 96, 96);
            EXPECT_EQ(p.PageWidth, 640.0f) << c.code << "/" << c.orient;
            EXPECT_EQ(p.PageHeight, 480.0f) << c.code << "/" << c.orient;
        }
        // The rectangle is still built from the kept size: 7 is the margin set above, 189 the
        // default top margin, and the zoom is 1.
        EXPECT_EQ(p.PageRect, (PAGERECTF{7.0f, 189.0f, 640.0f, 480.0f}));
    }
    // The codes run from 0 to 30; these are the nearest ones outside.
    EXPECT_EQ(FindPaperSize(-1), nullptr);
    EXPECT_EQ(FindPaperSize(31), nullptr);
}

} // namespace
