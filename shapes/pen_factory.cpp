/*
 * Turns a line record into a GDI+ pen with its colour, width, dash pattern and arrowheads, and
 * tests points against an outline drawn with such a record. CreatePenFromLineInfo sets up a local
 * pen, lets AddArrowhead fit each end, and returns a clone. AddArrowhead looks the code up in a
 * table, works out a size in pen widths and has either a stroked figure or an adjustable arrow cap
 * built from it. Line and arrowhead codes outside the tables are reported but still yield a pen;
 * PenCodesInRange tests the same limits beforehand.
 */
#include "shapes/pen_factory.h"

#include "shapes/style_reports.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Gdiplus;

namespace {

// Which field of the record a report is about.
enum ReportSlot { SlotLineStyle = 0, SlotStartStyle = 1, SlotEndStyle = 2 };

// Arrowhead sizes in pixels for CapSize 0 to 6, before the width correction.
enum SizeTable { TA, TB, TC, TD, TE, TF, TG };
// Rows follow the order of SizeTable and columns are the cap size, so a new row needs its
// enumerator in the same place.
constexpr int kSizeTables[7][7] = {
    {1, 2, 3, 4, 6, 9, 12},     // A
    {2, 3, 5, 8, 10, 14, 20},   // B
    {4, 8, 10, 14, 16, 22, 30}, // C
    {5, 8, 12, 20, 26, 32, 42}, // D
    {3, 5, 7, 11, 15, 21, 27},  // E
    {1, 2, 4, 5, 6, 8, 10},     // F
    {1, 2, 4, 6, 8, 10, 12},    // G
};

// Dash arrays of line styles 2 to 23, in pen widths, dash first.
struct DashArray {
    // How many entries of lengths are in use; the rest are zero and must not reach the pen.
    int count;
    REAL lengths[6];
};
// Styles 0 (no line) and 1 (solid) have no dash array, so style 2 is entry 0. The upper limit also
// sizes the table and bounds PenCodesInRange.
constexpr int kFirstDashedStyle = 2, kMaxLineStyle = 23;
constexpr DashArray kDashArrays[kMaxLineStyle - kFirstDashedStyle + 1] = {
    {2, {11, 5}},                           // 2
    {2, {2, 5}},                            // 3
    {4, {11, 5, 2.5f, 5}},                  // 4
    {6, {11, 5, 2.5f, 5, 2.5f, 5}},         // 5
    {6, {11, 5, 11, 5, 2.5f, 5}},           // 6
    {4, {25, 5, 6, 5}},                     // 7
    {6, {25, 5, 6, 5, 6, 5}},               // 8
    {2, {6, 4}},                            // 9
    {2, {2.5f, 2.5f}},                      // 10
    {4, {6, 2.5f, 2.5f, 2.5f}},             // 11
    {6, {6, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f}}, // 12
    {6, {6, 2.5f, 6, 2.5f, 2.5f, 2.5f}},    // 13
    {4, {12, 3, 4, 3}},                     // 14
    {6, {12, 3, 4, 3, 4, 3}},               // 15
    {2, {21, 10}},                          // 16
    {2, {2.5f, 10}},                        // 17
    {4, {21, 10, 2.5f, 10}},                // 18
    {6, {21, 10, 2.5f, 10, 2.5f, 10}},      // 19
    {6, {21, 10, 21, 10, 2.5f, 10}},        // 20
    {4, {52, 10, 10, 10}},                  // 21
    {6, {52, 10, 10, 10, 10, 10}},          // 22
    {2, {3.8f, 1.2f}},                      // 23
};

// Size table and constant of each arrowhead kind, and whether it is an adjustable arrow cap.
struct ArrowKind {
    SizeTable table;
    // Pen widths added to the table size, so that a head grows with its line.
    REAL c;
    // Picks the builder, so it must agree with the switches: true goes to BuildAdjustableCap,
    // false to BuildCapFigure.
    bool adjustable;
};
constexpr int kMaxCapStyle = 46;
// Indexed by the arrowhead code itself. Entry 0 only holds the place, as AddArrowhead returns
// before the lookup for it.
constexpr ArrowKind kArrowKinds[kMaxCapStyle + 1] = {
    {TA, 0, false},                                                                             // 0: none
    {TB, 1, false},    {TA, 0.5f, true}, {TA, 1, false},   {TB, 0.5f, true},  {TB, 0.5f, true}, // 1-5
    {TB, 0.5f, true},  {TC, 1, false},   {TA, 0.5f, true}, {TA, 1, false},    {TB, 1, false},   // 6-10
    {TB, 1, false},    {TB, 1, false},   {TB, 1, false},   {TD, 2, false},    {TB, 1, false},   // 11-15
    {TA, 0.5f, true},  {TA, 0.5f, true}, {TE, 1, false},   {TF, 0.5f, false}, {TE, 1, false},   // 16-20
    {TF, 0.5f, false}, {TA, 1, false},   {TB, 1, false},   {TB, 1, false},    {TB, 1, false},   // 21-25
    {TB, 1, false},    {TB, 1, false},   {TB, 1, false},   {TA, 1, false},    {TG, 0.5f, true}, // 26-30
    {TG, 0.5f, true},  {TB, 1, false},   {TB, 1, false},   {TB, 1, false},    {TA, 1, false},   // 31-35
    {TA, 1, false},    {TA, 1, false},   {TB, 1, false},   {TB, 1, false},    {TA, 1, false},   // 36-40
    {TB, 1, false},    {TA, 1, false},   {TA, 1, false},   {TB, 1, false},    {TA, 1, false},   // 41-45
    {TA, 1, false},                                                                             // 46
};

// The stroke geometry of a custom arrowhead in cap space: origin at the line's end, the line running
// back along -y, units of the pen width. Bar() starts a new figure.
class CapFigure {
public:
    explicit CapFigure(REAL s) : s_(s) {}

    void Line(REAL x1, REAL y1, REAL x2, REAL y2) { path_.AddLine(x1, y1, x2, y2); }
    void Arc(REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) { path_.AddArc(x, y, w, h, start, sweep); }
    void Ellipse(REAL x, REAL y, REAL w, REAL h) { path_.AddEllipse(x, y, w, h); }
    void Rectangle(REAL x, REAL y, REAL w, REAL h) { path_.AddRectangle(RectF(x, y, w, h)); }
    void Polygon(std::initializer_list<PointF> points) { path_.AddPolygon(points.begin(), int(points.size())); }
    // GDI+ joins a new open segment to the end of the current figure; a new figure keeps separate
    // strokes from being linked by an extra line.
    void Bar() { path_.StartFigure(); }
    // The open V of two lines from the tip back to (+-s, -depth).
    void Vee(REAL depth)
    {
        // No Bar is needed between the two: the joining line runs from the first arm's end back to
        // the tip, over the stroke already there.
        Line(0, 0, -s_, -depth);
        Line(0, 0, s_, -depth);
    }

    GraphicsPath& Path() { return path_; }
    // How far from its end the line stops, in pen widths. Closed heads mostly set it to their
    // depth, so that the line does not run through them.
    REAL baseInset = 0;
    // Passed to SetWidthScale when it is not 1. Kinds 19 and 21 draw a figure of unit size and
    // carry s here instead of in the coordinates.
    REAL widthScale = 1;

private:
    REAL s_;
    GraphicsPath path_;
};

// Builds the custom cap of a non-adjustable arrowhead kind with unit s.
void BuildCapFigure(int style, REAL s, CapFigure& f)
{
    // A non-adjustable kind needs a case here as well as its table entry; without one the figure
    // stays empty and the end gets a cap with nothing in it.
    switch (style) {
    case 1:
        f.Vee(s);
        break;
    case 3:
        f.Vee(2 * s);
        break;
    case 7:
        // Two quarter ellipses curve from the tip back to (s/2, -s) and (-s/2, -s). Without the
        // Bar those two far ends would be joined by a cross line.
        f.Arc(0, -s, s, 2 * s, 180, 90);
        f.Bar();
        f.Arc(-s, -s, s, 2 * s, 270, 90);
        break;
    case 9:
        f.Polygon({{0, 0}, {-s, -3 * s}, {s, -3 * s}});
        f.baseInset = 3 * s;
        break;
    case 10:
        f.Polygon({{0, 0}, {-s, -s}, {s, -s}});
        f.baseInset = s;
        break;
    case 11:
        // 1.732 is the square root of 3: with a base of 2s and this depth, all three sides are 2s
        // long.
        f.Polygon({{0, 0}, {-s, -1.732f * s}, {s, -1.732f * s}});
        f.baseInset = 1.732f * s;
        break;
    case 12:
        f.Vee(1.732f * s);
        f.Bar();
        // The circle's centre is at -3.5s and its radius is 2s, so the arc comes nearest the tip
        // at -1.5s, which is where the line stops.
        f.Arc(-2 * s, -5.5f * s, 4 * s, 4 * s, 60, 60);
        f.baseInset = 1.5f * s;
        break;
    case 13:
        f.Vee(1.732f * s);
        f.Bar();
        // This circle is centred on the tip with radius 2s. The arc meets the ends of the V at
        // (+-s, -1.732s) and reaches back to -2s, the inset.
        f.Arc(-2 * s, -2 * s, 4 * s, 4 * s, 240, 60);
        f.baseInset = 2 * s;
        break;
    case 14:
        // Three 60 degree arcs of radius s form a triangle with hollow sides. They meet at the tip
        // and at (+-0.5s, -0.866s), and the rear arc crosses the axis at -0.732s, the inset.
        f.Arc(0, -s, 2 * s, 2 * s, 180, 60);
        f.Bar();
        f.Arc(-2 * s, -s, 2 * s, 2 * s, 300, 60);
        f.Bar();
        f.Arc(-s, -2.732f * s, 2 * s, 2 * s, 60, 60);
        f.baseInset = 0.732f * s;
        break;
    case 15:
        f.Polygon({{0, 0}, {-s, -1.732f * s}, {s, -1.732f * s}});
        f.Bar();
        // The second triangle starts one pen width behind the base of the first, hence the 1 in
        // its points and in the inset.
        f.Polygon({{0, -1.732f * s - 1}, {-s, -3.464f * s - 1}, {s, -3.464f * s - 1}});
        f.baseInset = 3.464f * s + 1;
        break;
    case 18:
        f.Ellipse(-0.5f * s, -s, s, s);
        f.baseInset = s;
        break;
    case 19:
        f.Ellipse(-0.5f, -1, 1, 1);
        f.widthScale = s;
        break;
    case 20:
        f.Rectangle(-0.5f * s, -s, s, s);
        f.baseInset = s;
        break;
    case 21:
        f.Rectangle(-0.5f, -1, 1, 1);
        f.widthScale = s;
        break;
    case 22:
        f.Polygon({{0, 0}, {-s, -1.732f * s}, {0, -3.464f * s}, {s, -1.732f * s}});
        f.baseInset = 3.464f * s;
        break;
    case 23:
    case 24:
    case 25:
        // One, two or three cross bars.
        for (int i = 1; i <= style - 22; ++i) {
            if (i > 1)
                f.Bar();
            // The bars stand s apart: style 25 puts them at -s, -2s and -3s.
            f.Line(s, -i * s, -s, -i * s);
        }
        break;
    case 26:
    case 27:
    case 28:
        // The bars lie behind the circle, which ends at -2s. The inset stops the line there, so it
        // still crosses the bars.
        f.Line(s, -3 * s, -s, -3 * s);
        f.Bar();
        if (style == 27) {
            f.Line(s, -3.5f * s, -s, -3.5f * s);
            f.Bar();
        } else if (style == 28) {
            f.Line(s, -4 * s, -s, -4 * s);
            f.Bar();
        }
        f.Ellipse(-s, -2 * s, 2 * s, 2 * s);
        f.baseInset = 2 * s;
        break;
    case 29:
        f.Ellipse(-s, -2 * s, 2 * s, 2 * s);
        f.Bar();
        f.Polygon({{0, -2 * s - 1}, {-s, -3.732f * s - 1}, {0, -5.464f * s - 1}, {s, -3.732f * s - 1}});
        f.baseInset = 5.464f * s;
        break;
    case 32:
        f.Vee(1.732f * s);
        f.Bar();
        f.Line(-s, -3 * s, s, -3 * s);
        break;
    case 33:
    case 34:
        f.Vee(1.732f * s);
        f.Bar();
        // The second V has its point where the arms of the first end along the axis, at -1.732s.
        f.Line(0, -1.732f * s, -s, -3.464f * s);
        f.Line(0, -1.732f * s, s, -3.464f * s);
        if (style == 34) {
            f.Bar();
            f.Line(-s, -5 * s, s, -5 * s);
        }
        break;
    case 35:
    case 36:
    case 37:
        // A V turned round: its point is on the line at -2s and its arms open towards the end. The
        // circle of style 37 spans -4s to -2s and so touches that point.
        f.Line(0, -2 * s, s, 0);
        f.Bar();
        f.Line(0, -2 * s, -s, 0);
        if (style == 36) {
            f.Bar();
            f.Line(s, -3 * s, -s, -3 * s);
        } else if (style == 37) {
            f.Bar();
            f.Ellipse(-s, -4 * s, 2 * s, 2 * s);
        }
        break;
    case 38:
        f.Line(s, -s, -s, -s);
        f.Bar();
        f.Ellipse(-s, -4 * s, 2 * s, 2 * s);
        break;
    case 39:
        // Both halves leave the origin, giving one slanted stroke across the line's end; (s, s)
        // lies beyond the end. Style 40 is the same stroke moved back by 2s.
        f.Line(0, 0, -s, -s);
        f.Line(0, 0, s, s);
        break;
    case 40:
        f.Line(0, -2 * s, -s, -3 * s);
        f.Line(0, -2 * s, s, -s);
        break;
    case 41:
        // Styles 41 to 43 draw one arm only, each deeper than the last. Styles 44 to 46 repeat
        // them with a line from the arm's end back to the axis.
        f.Line(0, 0, -s, -s);
        break;
    case 42:
        f.Line(0, 0, -s, -2 * s);
        break;
    case 43:
        f.Line(0, 0, -s, -3.464f * s);
        break;
    case 44:
        f.Line(0, 0, -s, -s);
        f.Line(-s, -s, 0, -s);
        break;
    case 45:
        f.Line(0, 0, -s, -2 * s);
        f.Line(-s, -2 * s, 0, -2 * s);
        break;
    case 46:
        f.Line(0, 0, -s, -3.464f * s);
        f.Line(-s, -3.464f * s, 0, -3.464f * s);
        break;
    default:
        break;
    }
}

// The adjustable arrow cap of an adjustable kind with unit s.
std::unique_ptr<AdjustableArrowCap> BuildAdjustableCap(int style, REAL s)
{
    // These values stand as they are for kind 4. A positive inset moves the middle of the arrow's
    // base towards the tip, a negative one pushes it back: kind 8 notches a head of height 2s to
    // half its depth, kind 30 extends the base by s.
    REAL height = s, width = s, inset = 0;
    switch (style) {
    case 2:
        width = 2 * s;
        break;
    case 5:
        inset = 1;
        break;
    case 6:
        inset = -1;
        break;
    case 8:
        height = 2 * s;
        inset = s;
        break;
    case 16:
        height = 2 * s;
        break;
    case 17:
        height = 3 * s;
        break;
    case 30:
        inset = -s;
        break;
    case 31:
        inset = -0.5f * s;
        break;
    default: // 4
        break;
    }
    auto cap = std::make_unique<AdjustableArrowCap>(height, width, true);
    if (inset != 0)
        cap->SetMiddleInset(inset);
    cap->SetWidthScale(2);
    return cap;
}

// Steps 5 to 7: the arrowhead of one end. Returns false for a style outside 0 to 46.
bool AddArrowhead(Pen& pen, bool start, int style, int capSize, REAL width)
{
    // No arrowhead is a valid choice, so the pen is left alone and nothing is reported.
    if (style == 0)
        return true;
    if (style < 0 || style > kMaxCapStyle)
        return false;

    const ArrowKind& kind = kArrowKinds[style];
    // A size outside 0 to 6 takes the nearest column, so 9 counts as 6, and is not reported.
    REAL v = REAL(kSizeTables[kind.table][std::clamp(capSize, 0, 6)]);
    if (kind.adjustable && width >= 2)
        v *= 2;
    // A line of width 0 (or a width that is no number) is drawn one pixel wide; its arrowheads
    // are sized as for width 1.
    const REAL sizingWidth = width > 0 ? width : 1;
    // GDI+ scales a cap by the pen width, so the pixel size is divided by it first. Kind 1 at size
    // 3 and width 2 gives 8 / 2 + 1 = 5 pen widths, which is 10 units when drawn: 8 from the table
    // and 2 from the line.
    const REAL s = v / sizingWidth + kind.c;

    std::unique_ptr<CustomLineCap> cap;
    if (kind.adjustable) {
        cap = BuildAdjustableCap(style, s);
    } else {
        CapFigure figure(s);
        BuildCapFigure(style, s, figure);
        // The fill path is null and the figure is the stroke path, so these heads are drawn as
        // outlines.
        cap = std::make_unique<CustomLineCap>(nullptr, &figure.Path(), LineCapFlat, figure.baseInset);
        if (figure.widthScale != 1)
            cap->SetWidthScale(figure.widthScale);
    }
    // The cap is freed when this function returns, so the pen has to hold its own copy, as GDI+
    // pens do.
    if (start)
        pen.SetCustomStartCap(cap.get());
    else
        pen.SetCustomEndCap(cap.get());
    return true;
}

} // namespace

bool IsNearOutline(const Gdiplus::GraphicsPath& path, const LINEINFO& info, int x, int y)
{
    // The 6 extra units put 3 on each side of the stroke: for a width of 2 the pen is 8 wide and
    // reaches 4 from the centre line.
    const float width = info.Width + 6;
    // Without arrowheads a plain solid pen will do, so the gaps of a dashed line, and a line of
    // style 0, count as hit too.
    if (info.StartStyle == 0 && info.EndStyle == 0) {
        Gdiplus::Pen pen(Gdiplus::Color(info.Color), width);
        return path.IsOutlineVisible(x, y, &pen);
    }
    std::unique_ptr<Gdiplus::Pen> pen(CreatePenFromLineInfo(&info));
    if (!pen)
        return false;
    // Set after the pen is built, since style 0 leaves it with width 0.
    pen->SetWidth(width);
    return path.IsOutlineVisible(x, y, pen.get());
}

// Cap and the arrowhead sizes are not tested: an unknown Cap leaves the pen's default and sizes
// are clamped.
bool PenCodesInRange(const LINEINFO& info)
{
    auto arrowhead = [](int style) { return style >= 0 && style <= kMaxCapStyle; };
    return info.Style >= 0 && info.Style <= kMaxLineStyle && arrowhead(info.StartStyle) && arrowhead(info.EndStyle);
}

// The caller owns the returned pen and must delete it; a null record gives null.
Gdiplus::Pen* CreatePenFromLineInfo(const LINEINFO* info)
{
    if (!info)
        return nullptr;

    // Colour from the record's Alpha, width in world units.
    const ARGB argb = WithAlpha(info->Color, info->Alpha);
    // An infinite or NaN width becomes 0, which keeps it out of the pen and out of the division in
    // AddArrowhead.
    const REAL width = std::isfinite(info->Width) ? info->Width : 0;
    Pen pen(Color(argb), width);

    // Dash cap.
    switch (info->Cap) {
    case 0:
        pen.SetDashCap(DashCapFlat);
        break;
    case 1:
        pen.SetDashCap(DashCapRound);
        break;
    case 2:
        pen.SetDashCap(DashCapTriangle);
        break;
    default:
        break;
    }

    // Line style.
    const int style = info->Style;
    if (style == 0) {
        // No line. A pen of width 0 still draws one pixel wide, so it is made transparent too.
        pen.SetWidth(0);
        // The mask clears the alpha byte and keeps the colour. The local width is untouched, so
        // arrowheads are still sized from the record.
        pen.SetColor(Color(argb & 0x00FFFFFF));
    } else if (style >= kFirstDashedStyle && style <= kMaxLineStyle) {
        const DashArray& dashes = kDashArrays[style - kFirstDashedStyle];
        // GDI+ multiplies the lengths by the pen width: style 9 at width 2 gives dashes of 12 and
        // gaps of 8.
        pen.SetDashPattern(dashes.lengths, dashes.count);
    } else if (style != 1) {
        // Style 1 needs no setting, as a new pen is solid. A code that is out of range is reported
        // and drawn solid as well.
        ReportStyleCode(info, SlotLineStyle, style, kBadLineStyleText);
    }

    // Start arrowhead, then end arrowhead.
    if (!AddArrowhead(pen, true, info->StartStyle, info->StartSize, width))
        ReportStyleCode(info, SlotStartStyle, info->StartStyle, kBadCapStyleText);
    if (!AddArrowhead(pen, false, info->EndStyle, info->EndSize, width))
        ReportStyleCode(info, SlotEndStyle, info->EndStyle, kBadCapStyleText);

    // The caller gets a copy of the finished pen.
    return pen.Clone();
}
