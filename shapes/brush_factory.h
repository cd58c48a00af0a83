#pragma once
// Fills and shadows of every shape. CreateFillBrush turns a fill or shadow record and a rectangle
// into a GDI+ brush (none, texture, solid, 53 hatch patterns, 22 gradients); ApplyShadowTransform
// appends the transform that carries an outline onto its shadow. With them, four small geometry
// functions that the line, connector and rotation code share.

#include "platform/gfx/gdiplus.h"
#include "shapes/style_records.h"

// A new brush that the caller deletes, or null when the record names no fill (code 0, 3 to 9, 63 to
// 69, 92 and above, a texture code without a picture) or both records are null. The shadow record
// wins when both are given. Colours take their alpha from the record's Alpha.
Gdiplus::Brush* CreateFillBrush(const SHADOWINFO* shadow, const REGIONINFO* fill, int x, int y, int width, int height);

// Appends to matrix the shadow transform about the anchor (ax, ay): offsets and scale, or for the
// slope modes a lean by the record's Angle that keeps the anchor's line in place.
void ApplyShadowTransform(const SHADOWINFO* shadow, float ax, float ay, Gdiplus::Matrix* matrix);

// The signed angle at v between the rays to a and b, in degrees (-180..180); 0 when a or b
// coincides with v.
float VertexAngle(const Gdiplus::PointF& a, const Gdiplus::PointF& v, const Gdiplus::PointF& b);

// VertexAngle truncated to an integer and then toward zero to a multiple of step (no snapping for
// a step of 0).
int SnappedVertexAngle(const Gdiplus::PointF& a, const Gdiplus::PointF& v, const Gdiplus::PointF& b, int step);

float PointDistance(float x1, float y1, float x2, float y2);

// Direction of the vector from (x2, y2) to (x1, y1) in degrees; equal x gives +-90, and
// coinciding points give 0.
float DirectionAngle(float x1, float y1, float x2, float y2);
