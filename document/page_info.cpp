/*
 * Keeps the page setup record: its defaults, its archived form and the page geometry derived from
 * it. Reading ends in ReplaceUnusableValues, which swaps bad numbers for defaults and, where
 * needed, has UpdatePageRects rebuild the rectangles. ComputePageSize turns a paper code into a
 * page size and ends in the same rebuild. The page and shadow rectangles follow from the margins,
 * size and zoom, so code that changes one of these has to call UpdatePageRects afterwards.
 */
#include "document/page_info.h"

#include "platform/afx/file_numbers.h"

#include <cmath>
#include <utility>

IMPLEMENT_SERIAL(PAGEINFO, CObject, 0)

namespace {

// Colours are archived high byte first: alpha, red, green, blue.
void WriteArgb(CArchive& ar, DWORD color)
{
    // Split by shifts, so the machine's byte order does not matter: 0xFF9099AE goes out as FF 90
    // 99 AE.
    const BYTE bytes[4] = {BYTE(color >> 24), BYTE(color >> 16), BYTE(color >> 8), BYTE(color)};
    ar.Write(bytes, 4);
}

DWORD ReadArgb(CArchive& ar)
{
    BYTE bytes[4];
    ar.ReadExact(bytes, 4);
    // Each byte is widened to DWORD before its shift; as a plain int, a high byte of FF shifted by
    // 24 would not fit.
    return (DWORD(bytes[0]) << 24) | (DWORD(bytes[1]) << 16) | (DWORD(bytes[2]) << 8) | DWORD(bytes[3]);
}

// One function serves both directions, so the order of the four numbers cannot drift apart.
void SerializeRect(CArchive& ar, PAGERECTF& r)
{
    if (ar.IsStoring())
        ar << r.X << r.Y << r.Width << r.Height;
    else
        ar >> r.X >> r.Y >> r.Width >> r.Height;
}

bool IsUsableRect(const PAGERECTF& r)
{
    return IsBoundedFileNumber(r.X) && IsBoundedFileNumber(r.Y) && IsBoundedFileNumber(r.Width) &&
           IsBoundedFileNumber(r.Height);
}

// The position in this table is the paper code kept in PaperIndex, and that code is archived:
// Letter is 0, A4 is 12. Moving or removing a row would change the paper of saved pages, so the
// second C5 Envelope at 20 has to hold its place beside the one at 17. The sizes come from the
// numbers, not from the label; the flag says whether they are inches or millimetres.
const PaperSize kPapers[kPaperCount] = {
    {"Letter:8.5*11in", true, 8.5, 11.0},
    {"Folio:8.5*13in", true, 8.5, 13.0},
    {"Legal:8.5*14in", true, 8.5, 14.0},
    {"Executive:7.5*10.5in", true, 7.5, 10.5},
    {"Statement:5.5in*8.5", true, 5.5, 8.5},
    {"#10 Envelope:4.125in*9.5in", true, 4.125, 9.5},
    {"Monarch Envelope:3.875in*7.5in", true, 3.875, 7.5},
    {"Tabloid(B):11in*17in", true, 11.0, 17.0},
    {"Ledger(B):17in*11in", true, 17.0, 11.0},
    {"C:17in*22in", true, 17.0, 22.0},
    {"D:22in*34in", true, 22.0, 34.0},
    {"E:34in*44in", true, 34.0, 44.0},
    {"A4:210mm*297mm", false, 210.0, 297.0},
    {"A5:148mm*210mm", false, 148.0, 210.0},
    {"B4:250mm*354mm", false, 250.0, 354.0},
    {"B5:182mm*257mm", false, 182.0, 257.0},
    {"DL Envelope:110mm*220mm", false, 110.0, 220.0},
    {"C5 Envelope:162mm*229mm", false, 162.0, 229.0},
    {"A3: 297mm*420mm", false, 297.0, 420.0},
    {"Quarto:215mm*275mm", false, 215.0, 275.0},
    {"C5 Envelope:162mm*229mm", false, 162.0, 229.0},
    {"A6 105*148mm", false, 105.0, 148.0},
    {"B5ISO 176*249.9mm", false, 176.0, 249.9},
    {"Double Post Card 148*199.8mm", false, 148.0, 199.8},
    {"Post Card 100*148mm", false, 100.0, 148.0},
    // Its label names 8.5 by 13 inches, the size of Folio.
    {"8.5*13 8.5*13in", true, 8.5, 13.0},
    {"16K 196.8*273mm", false, 196.8, 273.0},
    {"A2:420mm*594mm", false, 420.0, 594.0},
    {"A1:594mm*841mm", false, 594.0, 841.0},
    {"A0:841mm*1189mm", false, 841.0, 1189.0},
    {"2A:1189mm*1862mm", false, 1189.0, 1862.0},
};

} // namespace

PAGEINFO::PAGEINFO()
{
    Reset();
}

// Does not touch the three rectangles; UpdatePageRects makes them from the values set here.
void PAGEINFO::Reset()
{
    PaperIndex = kDefaultPaperIndex;
    PageOrient = 0;
    PageWidth = kDefaultPageWidth;
    PageHeight = kDefaultPageHeight;
    LeftMargin = kDefaultMargin;
    TopMargin = kDefaultMargin;
    RightMargin = kDefaultMargin;
    BottomMargin = kDefaultMargin;
    Zoom = 1.0f;
    LastZoom = 1.0f;
    PaperColor = 0xFFFFFFFF;
    DeskColor = 0xFF9099AE;
    ShadowColor = 0xFF6C7282;
    RulerUnit = 2;
    bShowRuler = 1;
    ReservedColor1 = 0xFFFF0003;
    ReservedColor2 = 0xFF2237EA;
    bShowGrid = 1;
    GridColor = 0xFFADD8E6;
    GridSpaceUnit = 2;
    GridStyle = 0;
    GridSpace = 1.0f;
    GridSubdivisions = 2;
    bShowGuideline = 1;
    ReservedColor3 = 0xFFF40000;
    ReservedValue = 0;
    SnapMode.Empty();
}

void PAGEINFO::CopyFrom(const PAGEINFO& other)
{
    // The assignment below overwrites the whole record, so the two values this page keeps as its
    // own are set aside first and put back after it.
    const float lastZoom = LastZoom;
    const DWORD shadowColor = ShadowColor;
    *this = other;
    LastZoom = lastZoom;
    ShadowColor = shadowColor;
}

void PAGEINFO::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << PaperIndex << PageOrient;
        ar << PageWidth << PageHeight << LeftMargin << TopMargin << RightMargin << BottomMargin << Zoom;
        WriteArgb(ar, PaperColor);
        WriteArgb(ar, DeskColor);
        WriteArgb(ar, ShadowColor);
        ar << RulerUnit;
        // Any value but 1 is written as 0, so a switch holding 2 loads as FALSE.
        ar << int(bShowRuler == 1 ? 1 : 0);
        WriteArgb(ar, ReservedColor1);
        WriteArgb(ar, ReservedColor2);
        ar << int(bShowGrid == 1 ? 1 : 0);
        WriteArgb(ar, GridColor);
        ar << GridSpaceUnit << GridStyle;
        ar << GridSpace;
        ar << GridSubdivisions;
        ar << bShowGuideline;
        WriteArgb(ar, ReservedColor3);
        ar << ReservedValue;
    } else {
        // Has to match the storing branch field for field; the archive carries no field names, so
        // a change of order or type on one side shifts everything after it.
        ar >> PaperIndex >> PageOrient;
        ar >> PageWidth >> PageHeight >> LeftMargin >> TopMargin >> RightMargin >> BottomMargin >> Zoom;
        PaperColor = ReadArgb(ar);
        DeskColor = ReadArgb(ar);
        ShadowColor = ReadArgb(ar);
        ar >> RulerUnit;
        // The two shown-switches load as TRUE only for a stored 1; the guideline switch keeps
        // whatever was stored.
        int stored = 0;
        ar >> stored;
        bShowRuler = stored == 1 ? TRUE : FALSE;
        ReservedColor1 = ReadArgb(ar);
        ReservedColor2 = ReadArgb(ar);
        ar >> stored;
        bShowGrid = stored == 1 ? TRUE : FALSE;
        GridColor = ReadArgb(ar);
        ar >> GridSpaceUnit >> GridStyle;
        ar >> GridSpace;
        ar >> GridSubdivisions;
        // A bad subdivision count fails the load, unlike the floats, which are given defaults
        // later. The fields before it have already been overwritten by then.
        if (!IsUsableGridSubdivisions(GridSubdivisions))
            throw CArchiveException(CArchiveException::genericException);
        ar >> bShowGuideline;
        ReservedColor3 = ReadArgb(ar);
        ar >> ReservedValue;
    }
    SerializeRect(ar, BottomShadowRect);
    SerializeRect(ar, RightShadowRect);
    SerializeRect(ar, PageRect);
    if (ar.IsStoring()) {
        ar << SnapMode;
    } else {
        ar >> SnapMode;
        // Runs last because it also tests the rectangles just read.
        ReplaceUnusableValues();
    }
}

void PAGEINFO::UpdatePageRects()
{
    // Zoom scales the page but neither the margins nor the shadows' offset and thickness of 5.
    // With left margin 20, top margin 30, a page of 100 by 200 and zoom 2, the page is {20, 30,
    // 200, 400}, the right shadow {220, 35, 5, 400} and the bottom one {25, 430, 200, 5}.
    const float w = PageWidth * Zoom;
    const float h = PageHeight * Zoom;
    PageRect = {LeftMargin, TopMargin, w, h};
    RightShadowRect = {LeftMargin + w, TopMargin + 5.0f, 5.0f, h};
    BottomShadowRect = {LeftMargin + 5.0f, TopMargin + h, w, 5.0f};
}

// Returns TRUE if anything was changed, the rectangles included.
BOOL PAGEINFO::ReplaceUnusableValues()
{
    bool replaced = false;
    auto replace = [&replaced](float& value, bool usable, float fallback) {
        if (!usable) {
            value = fallback;
            replaced = true;
        }
    };
    // Not finite, below the range, or beyond the bound of numbers read from files. A margin may be
    // negative: the page then starts outside the canvas.
    auto positive = [](float v) { return IsBoundedFileNumber(v) && v > 0.0f; };

    // Sizes, zoom and grid spacing must be above zero, while margins need only be bounded.
    replace(PageWidth, positive(PageWidth), kDefaultPageWidth);
    replace(PageHeight, positive(PageHeight), kDefaultPageHeight);
    replace(LeftMargin, IsBoundedFileNumber(LeftMargin), kDefaultMargin);
    replace(TopMargin, IsBoundedFileNumber(TopMargin), kDefaultMargin);
    replace(RightMargin, IsBoundedFileNumber(RightMargin), kDefaultMargin);
    replace(BottomMargin, IsBoundedFileNumber(BottomMargin), kDefaultMargin);
    replace(Zoom, positive(Zoom), 1.0f);
    replace(GridSpace, positive(GridSpace), 1.0f);
    // Tested after the replacements, since the rebuild multiplies size by zoom and needs usable
    // values. Stored rectangles that are within bounds are kept as read when nothing else was
    // replaced.
    if (replaced || !IsUsableRect(PageRect) || !IsUsableRect(RightShadowRect) || !IsUsableRect(BottomShadowRect)) {
        UpdatePageRects();
        replaced = true;
    }
    return replaced ? TRUE : FALSE;
}

// The result points into the static table, so the caller does not free it; null stands for a
// custom size.
const PaperSize* FindPaperSize(int paperIndex)
{
    // The test is unsigned, so a negative code is a custom size as well.
    return unsigned(paperIndex) < unsigned(kPaperCount) ? &kPapers[paperIndex] : nullptr;
}

void ComputePageSize(PAGEINFO& page, int pixelsPerInchX, int pixelsPerInchY)
{
    // The size of the paper code; a custom size is the record's own width and height.
    const PaperSize* paper = FindPaperSize(page.PaperIndex);
    if (paper) {
        float width, height;
        // Inch papers follow the given resolution: Letter at 96 by 96 gives 816 by 1056, and
        // landscape turns that into 1056 by 816.
        if (paper->Inches) {
            width = float(paper->Width * pixelsPerInchX);
            height = float(paper->Height * pixelsPerInchY);
        } else {
            // Millimetre papers use a fixed scale, so the resolution arguments have no effect on
            // them.
            width = float(paper->Width * kPixelsPerMillimetre);
            height = float(paper->Height * kPixelsPerMillimetre);
        }
        // Portrait as found, landscape exchanged; any other orientation leaves the record's
        // size alone. A custom size stays as it stands: exchanging it on every run would turn
        // the page back the next time.
        if (page.PageOrient == 1)
            std::swap(width, height);
        // Store the result.
        if (page.PageOrient == 0 || page.PageOrient == 1) {
            // Worked out from the table afresh each time, never from the previous result, so
            // repeated runs give the same landscape page.
            page.PageWidth = width;
            page.PageHeight = height;
        }
    }
    // Done for custom sizes and other orientations too, as margins or zoom may have changed even
    // where the size did not.
    page.UpdatePageRects();
}
