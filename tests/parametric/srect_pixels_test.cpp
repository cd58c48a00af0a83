// The figures as they are painted: one row per family of kinds, a point the figure paints and a
// point it leaves empty, unturned and turned by 30 degrees.

#include "srect_test_support.h"

using namespace srect_test;

// Places a shape of each listed kind, draws it on a white canvas and samples two pixels, one that
// must carry paint and one that must not. The table holds offsets in the unturned frame, and
// Turned maps them to the page with the shape's own centre and angle, so one row serves both
// angles.
TEST(PredefinedShapePixels, EachFamilyPaintsItsFigureAndLeavesItsGapsEmpty)
{
    struct Row {
        int kind;
        // Y grows downward, and the frame spans -100..100 by -50..50; {110, 0} thus lies 10 beyond
        // its right side, at page point (510, 300) when unturned.
        PointF painted, empty; // offsets from the centre of the unturned 200 x 100 frame
        const char* what;
    };
    const Row rows[] = {
        {4, {0, 0}, {-90, -45}, "polygon: the diamond leaves its corners"},
        {33, {0, 0}, {-95, -45}, "polygon: the cut corner is empty"},
        {15, {0, 0}, {-95, -45}, "ellipse"},
        {48, {0, 0}, {-97, -47}, "bar with elliptic ends"},
        {19, {0, 0}, {-99, -49}, "rounded rectangle"},
        {31, {0, -30}, {80, 48}, "wave: below the wave on the right is empty"},
        {25, {0, -55}, {-99, -58}, "cylinder: the top ellipse above the frame is filled"},
        {42, {110, 0}, {115, -45}, "lying cylinder: the end beyond the right side is filled"},
        {27, {-75, 0}, {0, 0}, "ellipse with a hole: the hole stays empty (alternate)"},
        {24, {-80, 30}, {80, -40}, "sector about the bottom left corner"},
        {28, {-90, 0}, {0, -15}, "ellipse with half ellipses: their inside is empty (alternate)"},
        {61, {-85, 0}, {0, 0}, "overlapping ellipses: the overlap stays empty (alternate)"},
        {47, {0, 0}, {0, -60}, "inner rectangle filled like the rest (winding)"},
        {88, {-90, 0}, {0, 0}, "frame with a rectangular hole"},
        {80, {8.33f - 100, -20}, {0, 0}, "open figure: the brace is only stroked"},
        {84, {-100, 0}, {0, 0}, "open figure: the parenthesis"},
        {74, {-105, -45}, {-115, -45}, "arc-sided box reaching left of its frame"},
        {78, {0, -40}, {-99, 49}, "multi-figure terminal: its cut corner is empty"},
    };
    for (const Row& row : rows)
        for (float angle : {0.0f, 30.0f}) {
            // A new shape and canvas for each angle keep earlier paint from satisfying or spoiling
            // a check.
            std::unique_ptr<CSRect> s = Place(row.kind, angle);
            ShapeCanvas canvas;
            canvas.Draw(*s);
            EXPECT_TRUE(canvas.PaintedNear(Turned(*s, row.painted))) << row.what << " at " << angle;
            // Unlike the 3 x 3 search above, this tests one pixel for pure white, so empty points
            // must stay clear of the outline.
            EXPECT_TRUE(canvas.IsWhite(Turned(*s, row.empty))) << row.what << " at " << angle;
        }
}
