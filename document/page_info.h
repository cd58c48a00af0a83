#pragma once
// The page record of a drawing: paper and orientation, page size and margins, zoom, the colours of
// paper, desk and page shadow, the grid, the rulers, the guideline switch and the snap mode. Page
// units are screen pixels; colours are ARGB (alpha in the high byte).

#include "platform/afx/archive.h"
#include "platform/afx/object.h"
#include "platform/base/cstring.h"
#include "platform/base/win_types.h"

// A float rectangle as the page record keeps it: left, top, width, height.
struct PAGERECTF {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;
    bool operator==(const PAGERECTF&) const = default;
};

class PAGEINFO : public CObject {
    DECLARE_SERIAL(PAGEINFO)
public:
    // Size of the record's archive form before the snap-mode string.
    static constexpr UINT kFixedArchiveBytes = 148;

    static constexpr int kDefaultPaperIndex = 12;
    static constexpr float kDefaultPageWidth = 1100.0f;
    static constexpr float kDefaultPageHeight = 850.0f;
    static constexpr float kDefaultMargin = 189.0f;

    // Every field at its default; the three rectangles zero.
    PAGEINFO();
    PAGEINFO(const PAGEINFO&) = default;
    PAGEINFO& operator=(const PAGEINFO&) = default;

    // Applies the defaults to every field but the three rectangles.
    void Reset();
    // Copies every field of the other record except the zoom of the last rescale and the page
    // shadow colour.
    void CopyFrom(const PAGEINFO& other);
    // The archive record in both directions. A loaded record keeps its zoom of the last rescale.
    void Serialize(CArchive& ar) override;

    // Page rectangle and the two shadow strips from the size, margins and zoom. The strips' offset
    // and thickness of 5 do not follow the zoom.
    void UpdatePageRects();

    // Replaces values that would fault where they are used: a page width, height, zoom or grid
    // space that is not a positive finite number, a margin that is not finite (a negative one is
    // kept), and any of them beyond the bound of numbers read from files (platform/afx/file_numbers.h).
    // Derived rectangles that break the same bound are computed afresh. TRUE when anything was
    // replaced.
    BOOL ReplaceUnusableValues();

    int PaperIndex = 0; // row of the paper table; above 30 (unsigned): custom size
    int PageOrient = 0; // 0 portrait, 1 landscape
    float PageWidth = 0.0f;
    float PageHeight = 0.0f;
    float LeftMargin = 0.0f;
    float TopMargin = 0.0f;
    float RightMargin = 0.0f;
    float BottomMargin = 0.0f;
    float Zoom = 0.0f;
    float LastZoom = 0.0f; // zoom at which shapes, guidelines and grid were last scaled
    DWORD PaperColor = 0xFF000000;
    DWORD DeskColor = 0xFF000000;
    DWORD ShadowColor = 0xFF000000;
    int RulerUnit = 0; // 0 pixel, 1 inch, 2 cm
    BOOL bShowRuler = FALSE;
    DWORD ReservedColor1 = 0xFF000000;
    DWORD ReservedColor2 = 0xFF000000;
    BOOL bShowGrid = FALSE;
    DWORD GridColor = 0xFF000000;
    int GridSpaceUnit = 0; // numbered like the ruler unit
    int GridStyle = 0;
    float GridSpace = 0.0f;
    int GridSubdivisions = 0; // no more than kMaxGridSubdivisions in magnitude
    BOOL bShowGuideline = FALSE;
    DWORD ReservedColor3 = 0xFF000000;
    int ReservedValue = 0;
    PAGERECTF PageRect;
    PAGERECTF RightShadowRect;
    PAGERECTF BottomShadowRect;
    CString SnapMode; // empty: off; "snapgrid": shapes snap to the grid
};

// The grid subdivisions a page may hold: the 16-bit range the automation methods carry. Files
// with a count beyond it are damaged; the view draws no more subdivisions than a cell has pixels,
// and none for a count below 2.
constexpr int kMinGridSubdivisions = -32768;
constexpr int kMaxGridSubdivisions = 32767;
inline bool IsUsableGridSubdivisions(int n)
{
    return n >= kMinGridSubdivisions && n <= kMaxGridSubdivisions;
}

// One row of the paper table. Inch papers follow the screen's resolution, metric ones do not.
struct PaperSize {
    const char* Label; // the text of the Page Setup dialog's paper list
    bool Inches;       // width and height in inches, else in millimetres
    double Width;
    double Height;
};

// Number of rows of the paper table (codes 0 to 30); any other code is a custom size.
constexpr int kPaperCount = 31;
// The row of a paper code, or nullptr for a custom size (a code above 30 taken unsigned, so a
// negative code too).
const PaperSize* FindPaperSize(int paperIndex);

// Page units per millimetre.
constexpr double kPixelsPerMillimetre = 3.78;

// Sets the page width and height from the paper code and orientation, at the given screen
// resolution (pixels per inch across and down), and recomputes the page rectangles. A custom size
// keeps the record's width and height whatever the orientation, so the result is the same each
// time the computation runs on an unchanged record.
void ComputePageSize(PAGEINFO& page, int pixelsPerInchX, int pixelsPerInchY);
