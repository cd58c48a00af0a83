#pragma once
// The pen of every outline. CreatePenFromLineInfo turns a line record into a GDI+ pen with the
// system's line vocabulary: 24 line styles, 3 dash caps and 46 arrowheads in seven sizes at either
// end of a line.

#include "platform/gfx/gdiplus.h"
#include "shapes/style_records.h"

// Texts of the messages about codes outside their ranges.
inline constexpr const char* kBadLineStyleText = "The Pen Style doesn't defined!";
inline constexpr const char* kBadCapStyleText = "The Type doesn't defined!";

// A new pen that the caller deletes, or null without a record. A line style or arrowhead code out
// of range is reported (once per record and end, see style_reports.h) and drawing goes on with a
// solid line or without that arrowhead. Line style 0 gives a pen that strokes nothing visible.
Gdiplus::Pen* CreatePenFromLineInfo(const LINEINFO* info);
// Whether (x, y) lies on the path's outline drawn with the record's pen widened to its width + 6
// (a plain pen of its colour when neither end has an arrowhead): a body's hit test near its line.
bool IsNearOutline(const Gdiplus::GraphicsPath& path, const LINEINFO& info, int x, int y);
// Whether every code of the record is in its range, so that making its pen reports nothing.
bool PenCodesInRange(const LINEINFO& info);
