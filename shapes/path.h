#pragma once
// Serialisable outlines. CPath is a GDI+ path with a flags word: the outline of every shape and of
// each piece of the multi-path shapes. CBaseVector and CVectorRegion are two further path holders
// that archives may name; no shape creates one, but they are read and written with their records.

#include "platform/afx/archive.h"
#include "platform/afx/object.h"
#include "platform/gfx/gdiplus_fwd.h"
#include "platform/gfx/graphics_path.h"
#include "shapes/style_records.h"

#include <cstdint>
#include <vector>

// Bits of CPath::Flags.
enum : int {
    PATH_WINDING_SHADOW = 0x4, // the shadow's copy of the outline fills with the winding rule
    PATH_FILLED = 0x10,        // the path is filled
    PATH_NO_OUTLINE = 0x100,   // the outline is not stroked
    PATH_PIECE_MARK = 0x200,   // a piece mark of the multi-path shapes
};

class CPath : public CObject {
    DECLARE_SERIAL(CPath)
public:
    CPath() = default;

    // Point count, then per point its type byte, x and y, then the flags.
    void Serialize(CArchive& ar) override;

    // The bounds of Path flattened at flatness 0.25. The flattening is done once for each outline:
    // the bounds are kept with the points and types they were found for, so that asking again while
    // the outline is unchanged (placing a shape asks several times) costs a comparison.
    Gdiplus::RectF FlatBounds() const;
    // Where FlatBounds keeps its last answer within this object: a cache of what the points give,
    // set by reading the bounds, which a shape's state hash leaves out.
    const void* BoundsCacheBegin() const { return &m_boundsPoints; }
    const void* BoundsCacheEnd() const { return &m_boundsKnown + 1; }

    Gdiplus::GraphicsPath Path{Gdiplus::FillModeAlternate};
    int Flags = 0;

private:
    mutable std::vector<Gdiplus::PointF> m_boundsPoints;
    mutable std::vector<uint8_t> m_boundsTypes;
    mutable Gdiplus::RectF m_bounds;
    mutable bool m_boundsKnown = false;
};

class CBaseVector : public CObject {
    DECLARE_SERIAL(CBaseVector)
public:
    CBaseVector() = default;

    // Point count, then per point x, y and its type byte, then the two integers.
    void Serialize(CArchive& ar) override;

    Gdiplus::GraphicsPath Path{Gdiplus::FillModeAlternate};
    int FirstValue = 8;
    int SecondValue = 0;
};

class CVectorRegion : public CObject {
    DECLARE_SERIAL(CVectorRegion)
public:
    CVectorRegion() = default;

    // The fill record, the point count, per point x, y and its type byte, then the integer.
    void Serialize(CArchive& ar) override;

    int Value = -1;
    Gdiplus::GraphicsPath Path{Gdiplus::FillModeAlternate};
    REGIONINFO FillInfo;
};
