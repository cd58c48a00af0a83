#pragma once
// Archive records of shapes, lines, chains and freehand shapes written by hand from their
// layouts, and a whole drawing file around a shape list. Class tags count as the archive counts
// them: every new class and every object takes the next index, from 1.

#include "common/shape_codes.h"
#include "platform/gfx/gdiplus.h"
#include "support/doc_test_support.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace shape_bytes {

struct Bytes : doc_test::BasicBytes<Bytes> {
    // A control point record: Radio, XCenter, YCenter, Visible, Type, XScale, YScale.
    Bytes& point(float x, float y, int visible, uint32_t type, float xs = 0, float ys = 0)
    {
        return i32(4).f32(x).f32(y).i32(visible).i32(int32_t(type)).f32(xs).f32(ys);
    }
    // The root record of a shape up to its lists: the frame is (l, t, r, b), z its order (a
    // document gives a shape without one the next), default style records, no handles or labels;
    // the height of a line is 0.01.
    Bytes& root(uint32_t typeCode, int id, const char* className, float l, float t, float r, float bottom, float width,
                float angle, float cx, float cy, float z = 0, float height = 0.01f)
    {
        i32(int32_t(typeCode)).i32(id).i32(0).i32(0).i32(0);
        i32(int(l) - 6).i32(int(t) - 6).i32(int(r) + 6).i32(int(bottom) + 6);
        f32(l).f32(t).f32(r).f32(bottom);
        f32(cx).f32(bottom).f32(1).f32(1);
        f32(1).f32(1).f32(1).f32(1);
        f32(height / (width > 0 ? width : 1)).f32(width).f32(height).f32(angle).f32(angle).f32(cx).f32(cy);
        i32(0).str(className).str("").f32(z).i32(0).u8(0).str("").str("");
        // Shadow, line and fill records with their defaults.
        u8(255).i32(0).i32(0).i32(0).i32(0).f32(1.0f).i32(0).i32(-2).argb(0xFFFFFFFF).argb(0xFF000000);
        argb(0xFF000000).f32(1.0f).i32(1).i32(0).u8(255).i32(0).i32(2).i32(0).i32(2).i32(0);
        u8(255).i32(2).i32(-2).argb(0xFF000000).argb(0xFFFFFFFF);
        // No adjustment handles, no labels.
        return u16(0).u16(0);
    }
    // The path and attribute lists that end the root record.
    Bytes& path(std::initializer_list<std::pair<BYTE, Gdiplus::PointF>> points, int flags = 0x10)
    {
        i32(int(points.size()));
        for (const auto& [type, p] : points)
            u8(type).f32(p.X).f32(p.Y);
        return i32(flags).u16(0);
    }
};

// One glue record of an extended shape, in the order the record stores it.
struct Glue {
    int index, objId, packCode, port;
};

// The extended part of a shape record with the frame (l, t, r, b): anchor, flag, glue records,
// the connection points (a list of tagged point objects of the class at index pointClass: the
// first names it when it is new, the others refer to it), ten frame handles.
inline void ExtendedPart(Bytes& f, float l, float t, float r, float b, const std::vector<Glue>& glue = {},
                         const std::vector<Gdiplus::PointF>& points = {}, int pointClass = 0,
                         bool pointClassIsNew = true)
{
    const float cx = (l + r) / 2, cy = (t + b) / 2;
    f.f32(cx).f32(t).i32(0).i32(int(glue.size()));
    for (const Glue& g : glue)
        f.i32(g.index).i32(g.objId).i32(g.packCode).i32(g.port);
    f.u16(uint16_t(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0 && pointClassIsNew)
            f.newClass("CCtrlPt");
        else
            f.oldClass(pointClass);
        f.point(points[i].X, points[i].Y, 1, CPT_CONNECT, (points[i].X - cx) / (r - l), (points[i].Y - cy) / (b - t));
    }
    const Gdiplus::PointF h[10] = {{l, t},  {cx, t}, {r, t},  {r, cy},      {r, b},
                                   {cx, b}, {l, b},  {l, cy}, {cx, t - 25}, {cx, cy}};
    for (int i = 0; i < 10; ++i)
        f.point(h[i].X, h[i].Y, i == 9 ? 3 : 1, i == 8 ? CPT_ROTATE : i == 9 ? CPT_PIVOT : CPT_HANDLE);
}

// The glue integers and end points of a straight line from a to b: start, then end, as Index,
// ObjID, Port, PackCode; the end point before the start point; then the middle handle.
struct LineEnds {
    int startIndex = -1, startObj = 0, startPort = -1;
    int endIndex = -1, endObj = 0, endPort = 0;
};

// The record of a straight line from a to b, without its class tag.
inline void StraightLineRecord(Bytes& f, int id, Gdiplus::PointF a, Gdiplus::PointF b, const LineEnds& e = {})
{
    const float l = std::min(a.X, b.X), t = std::min(a.Y, b.Y), r = std::max(a.X, b.X), bt = std::max(a.Y, b.Y);
    f.root(0x42001002, id, "CStraightLine", l, t, r, bt, 1, 0, (a.X + b.X) / 2, (a.Y + b.Y) / 2);
    f.path({{0, a}, {1, b}});
    f.i32(e.startIndex).i32(e.startObj).i32(e.startPort).i32(0);
    f.i32(e.endIndex).i32(e.endObj).i32(e.endPort).i32(0);
    f.point(b.X, b.Y, 1, e.endIndex >= 0 ? CPT_GLUED_END : CPT_FREE_END, 0.5f, 0);
    f.point(a.X, a.Y, 1, e.startIndex >= 0 ? CPT_GLUED_START : CPT_FREE_START, -0.5f, 0);
    f.point((a.X + b.X) / 2, (a.Y + b.Y) / 2, 1, CPT_HANDLE);
}

// An open chain of three lines round three sides of a rectangle: joints (20, 20), (120, 20),
// (120, 80), (20, 80); the third line runs from the last joint back.
struct ChainJoint {
    Gdiplus::PointF at;
    int prevEnd, nextEnd;
};
inline const ChainJoint kChainJoints[4] = {{{20, 20}, -1, 1}, {{120, 20}, 2, 1}, {{120, 80}, 2, 2}, {{20, 80}, 1, -1}};
inline const Gdiplus::PointF kChainMemberEnds[3][2] = {
    {{20, 20}, {120, 20}}, {{120, 20}, {120, 80}}, {{20, 80}, {120, 80}}};

// The chain with its class tag, the class new at index first; declaredJoints is the stored
// joint count when it is not jointCount.
inline void ChainRecord(Bytes& f, int closed = 0, int jointCount = 4, int declaredJoints = -2, int first = 1)
{
    f.newClass("CLinesObj");
    f.root(0xA8000020, 20, "CLinesObj", 15, 15, 125, 85, 110, 0, 70, 50, 1);
    f.path({{0, {20, 20}}, {1, {120, 20}}, {1, {120, 80}}, {1, {20, 80}}}, 0);
    ExtendedPart(f, 15, 15, 125, 85);
    f.i32(0).f32(0).f32(0).f32(0).f32(0);
    f.i32(closed).i32(declaredJoints == -2 ? jointCount : declaredJoints);
    for (int j = 0; j < jointCount; ++j)
        f.i32(kChainJoints[j].nextEnd)
            .i32(kChainJoints[j].prevEnd)
            .point(kChainJoints[j].at.X, kChainJoints[j].at.Y, 1, CPT_JOINT);
    f.u16(3);
    for (int m = 0; m < 3; ++m) {
        if (m == 0)
            f.newClass("CStraightLine"); // after the chain's class and object
        else
            f.oldClass(first + 2);
        StraightLineRecord(f, 21 + m, kChainMemberEnds[m][0], kChainMemberEnds[m][1]);
    }
}

// Objects a chain record holds in the archive's count: two classes, the chain, its three lines.
inline constexpr int kChainRecordIndices = 6;

struct Stroke {
    COLORREF color;
    float width;
    int hidden;
    int alpha;
    std::vector<Gdiplus::PointF> points;
    int declaredPoints = -2; // the stored count, when it is not the number of points
};

// The freehand shape with its class tag, the class new at index first.
inline void FreehandRecord(Bytes& f, const std::vector<Stroke>& strokes, int first = 1)
{
    f.newClass("CFreeLineSetObj");
    f.root(0x20080000, 30, "CFreeLineSetObj", 20, 20, 120, 60, 100, 0, 70, 40, 1);
    f.path({});
    f.f32(70).f32(20).i32(0).i32(0).u16(0);
    for (int i = 0; i < 10; ++i)
        f.point(70, 40, i == 9 ? 3 : 1,
                i == 8   ? CPT_ROTATE
                : i == 9 ? CPT_PIVOT
                         : (CPT_HANDLE | (i < 8 ? CPT_LOCKED : 0)));
    f.u16(uint16_t(strokes.size()));
    for (size_t s = 0; s < strokes.size(); ++s) {
        if (s == 0)
            f.newClass("CFreeLineObj"); // after the shape's class and object
        else
            f.oldClass(first + 2);
        const Stroke& k = strokes[s];
        f.i32(int32_t(k.color)).f32(k.width).i32(k.hidden).i32(k.alpha);
        f.i32(k.declaredPoints == -2 ? int(k.points.size()) : k.declaredPoints);
        for (size_t i = 0; i < k.points.size(); ++i)
            f.f32(k.points[i].X).f32(k.points[i].Y).u8(i == 0 ? 0 : 1);
    }
}

// A whole drawing file: no colour scheme, a new document's page, no snap mode, the shape list
// (count, then the records with their tags), no guidelines.
inline std::vector<BYTE> DrawingFile(int shapeCount, const Bytes& shapes)
{
    Bytes f;
    f.u8(0).raw(doc_test::NewPageRecord().b).u8(0).u16(uint16_t(shapeCount)).raw(shapes.b).u16(0);
    return f.b;
}

} // namespace shape_bytes
