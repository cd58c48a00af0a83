#pragma once
// Helpers of the line tests: a document with a view, a shape with connection points to glue to,
// lines drawn as the line tool draws them, and bytes of archive records built by hand.

#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "lines/straight_line.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "shapes/extend_obj.h"
#include "support/doc_test_support.h"
#include "support/stack_doc.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace line_test {

// An extended shape that takes glue: connection points at the middles of its four edges (top,
// right, bottom, left: points 0 to 3), and a filled outline through its corners, so that a press
// inside it hits its body.
struct Target : CExtendObj {
    Target()
    {
        TypeCode = TYPE_SRECT;
        FillInfo.Mode = 2;
    }
    void BuildPath() override
    {
        Path.Path.Reset();
        const Gdiplus::PointF corners[] = {HandlePos(0), HandlePos(2), HandlePos(4), HandlePos(6)};
        Path.Path.AddPolygon(corners, 4);
        Path.Flags = PATH_FILLED;
    }
    CBaseObj* Clone(IKanvoDoc* document) override
    {
        auto* copy = new Target;
        CopyTo(copy, this, document);
        return copy;
    }
};

// A document with a view.
struct Page {
    StackDoc doc;
    CKanvoView view;
    Page() { doc.AddView(&view); }

    Target* AddTarget(float cx, float cy, float w, float h)
    {
        auto* t = new Target;
        doc.AddObject(t);
        t->SetPosition(Gdiplus::PointF(cx, cy), w, h, 0);
        return t;
    }
    // A line drawn as the line tool draws it: made at the press, added, dragged, released.
    CStraightLine* Draw(CPoint from, CPoint to, int mode = LINE_MODE_GLUE)
    {
        auto* line = new CStraightLine(from, from);
        line->SetDocument(&doc);
        doc.AddObject(line);
        line->CreationMode = mode;
        line->BeginTrack(0, from.x, from.y);
        line->TrackMouse(0, to.x, to.y);
        line->EndTrack(0, to.x, to.y);
        return line;
    }
    // A placed free line from a to b, not drawn with the mouse.
    CStraightLine* Place(Gdiplus::PointF a, Gdiplus::PointF b)
    {
        auto* line = new CStraightLine;
        line->SetDocument(&doc);
        doc.AddObject(line);
        line->EndPt.SetPos(b);
        line->SetStartPoint(a);
        line->SetPosition(Gdiplus::PointF((a.X + b.X) / 2, (a.Y + b.Y) / 2), line->Width, 0.01f, 0);
        return line;
    }
    // Press, moves, release on a shape.
    static void Drag(CBaseObj* s, CPoint press, std::initializer_list<CPoint> moves)
    {
        s->BeginTrack(0, press.x, press.y);
        CPoint last = press;
        for (CPoint m : moves) {
            s->TrackMouse(0, m.x, m.y);
            last = m;
        }
        s->EndTrack(0, last.x, last.y);
    }
};

// Undo step string ids.
constexpr UINT kAddShape = 51452;
constexpr UINT kMove = 51454;
constexpr UINT kAdjustBegin = 51460;
constexpr UINT kAdjustEnd = 51461;

inline void ExpectAt(Gdiplus::PointF p, float x, float y, float tol = 1e-3f)
{
    EXPECT_NEAR(p.X, x, tol);
    EXPECT_NEAR(p.Y, y, tol);
}

// Bytes of shape records, written by hand from the record layouts.
struct Bytes : doc_test::BasicBytes<Bytes> {
    // A new class tag with its schema and name.
    Bytes& newClass(const char* name)
    {
        u16(0xFFFF).u16(0).u16(uint16_t(std::strlen(name)));
        b.insert(b.end(), name, name + std::strlen(name));
        return *this;
    }
    // A control point record: Radio, XCenter, YCenter, Visible, Type, XScale, YScale.
    Bytes& point(float x, float y, int visible, uint32_t type, float xs = 0, float ys = 0)
    {
        return i32(4).f32(x).f32(y).i32(visible).i32(int32_t(type)).f32(xs).f32(ys);
    }
    // The root record of a shape up to its lists: the frame is (l, t, r, b), z its order (a
    // document gives a shape without one the next), default style records, no handles or labels.
    Bytes& root(uint32_t typeCode, int id, const char* className, float l, float t, float r, float bottom, float width,
                float angle, float cx, float cy, float z = 0)
    {
        i32(int32_t(typeCode)).i32(id).i32(0).i32(0).i32(0);
        i32(int(l) - 6).i32(int(t) - 6).i32(int(r) + 6).i32(int(bottom) + 6);
        f32(l).f32(t).f32(r).f32(bottom);
        f32(cx).f32(bottom).f32(1).f32(1);
        f32(1).f32(1).f32(1).f32(1);
        f32(0.01f / (width > 0 ? width : 1)).f32(width).f32(0.01f).f32(angle).f32(angle).f32(cx).f32(cy);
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

// Where two byte strings first differ (the shorter one's length when one is a prefix), or -1.
inline long FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return long(i);
    return a.size() == b.size() ? -1 : long(std::min(a.size(), b.size()));
}

template <class T> std::vector<BYTE> Store(T& s)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        s.Serialize(ar);
        ar.Close();
    }
    return file.Detach();
}

template <class T> void Load(T& s, const std::vector<BYTE>& bytes, CDocument* doc = nullptr)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = doc;
    s.Serialize(ar);
}

// A whole document's shape list stored and read back into another document.
inline std::vector<BYTE> StoreShapes(CKanvoDoc& doc)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.m_pDocument = &doc;
        doc.GetObjects().Serialize(ar);
        ar.Close();
    }
    return file.Detach();
}

inline void LoadShapes(CKanvoDoc& doc, const std::vector<BYTE>& bytes)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = &doc;
    CObList list;
    list.Serialize(ar);
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (auto* s = dynamic_cast<CBaseObj*>(list.GetNext(pos)))
            doc.AddObject(s);
}

} // namespace line_test
