#pragma once
// The outlines of the block arrows, built in the arrow's un-rotated frame. The arrow's BuildPath
// turns the handles back by -Angle, resets the path, calls one of these, sets the first label's
// angle and turns the path by +Angle; these functions only add the kind's figures.

#include "platform/gfx/gdiplus.h"

// The un-rotated frame of a block arrow and its adjustment handles turned back into it.
struct ArrowFrame {
    float cx = 0; // CenterX
    float cy = 0; // CenterY
    float w = 0;  // Width: from the tail end L = cx - w/2 to the tip R = cx + w/2
    float h = 0;  // Height: the thickness, from T = cy - h/2 to B = cy + h/2
    // h0 .. h3. Always as many as the kind reads: the arrow fills handles its list lacks before
    // calling, so these functions never check a count.
    Gdiplus::PointF handle[4];
};

// Adds the figures of kind 1 to 14 to path and returns true; any other kind adds nothing and
// returns false.
bool AddArrowFigures1To14(int kind, const ArrowFrame& f, Gdiplus::GraphicsPath* path);

// Adds the figures of kind 15 to 29 to path and returns true; any other kind adds nothing and
// returns false.
bool AddArrowFigures15To29(int kind, const ArrowFrame& f, Gdiplus::GraphicsPath* path);
