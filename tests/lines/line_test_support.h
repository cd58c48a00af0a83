#pragma once
// Helpers of the line tests: a document with a view, a shape with connection points to glue to,
// lines drawn as the line tool draws them, and bytes of archive records built by hand.

#include "document/kanvo_doc.h"
#include "document/undo_stack.h"
#include "editor/kanvo_view.h"
#include "lines/straight_line.h"
#include "shapes/extend_obj.h"
#include "shapes/pack_obj.h"
#include "support/archive_support.h"
#include "support/doc_test_support.h"
#include "support/glue_target.h"
#include "support/point_expect.h"
#include "support/shape_bytes_support.h"
#include "support/stack_doc.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace line_test {

using glue_test::Target;

// A document whose template library holds one shape: the 100 x 50 target.
struct LibraryDoc : StackDoc {
    CBaseObj* LoadTemplateShape(const CString&, int) override
    {
        auto* t = new Target;
        t->SetPosition(Gdiplus::PointF(200, 150), 100, 50, 0);
        return t;
    }
};

// A document with a view; shapes of its template library are targets.
struct Page {
    LibraryDoc doc;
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

// A group of the members in the document, its frame 200 x 100 centred at (100, 50).
inline CPackObj* Group(Page& p, std::vector<CBaseObj*> members, Gdiplus::PointF c = Gdiplus::PointF(100, 50),
                       float w = 200, float h = 100)
{
    auto* g = new CPackObj(CPoint(0, 0), CPoint(0, 0));
    for (CBaseObj* m : members) {
        if (p.doc.GetObjects().Find(m))
            p.doc.RemoveObject(m);
        g->AppendMember(m);
    }
    p.doc.AddObject(g);
    g->SetDocument(&p.doc);
    g->AssignPackCode();
    g->CountItems();
    g->SetPosition(c, w, h, 0);
    return g;
}

// Undo step string ids.
constexpr UINT kAddShape = 51452;
constexpr UINT kMove = 51454;
constexpr UINT kAdjustBegin = 51460;
constexpr UINT kAdjustEnd = 51461;

using geometry_test::ExpectAt;

// Bytes of shape records, written by hand from the record layouts.
using shape_bytes::Bytes;

// Where two byte strings first differ (the shorter one's length when one is a prefix), or -1.
inline long FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return long(i);
    return a.size() == b.size() ? -1 : long(std::min(a.size(), b.size()));
}

// A whole document's shape list stored and read back into another document.
inline std::vector<BYTE> StoreShapes(CKanvoDoc& doc)
{
    return doc_test::Stored([&](CArchive& ar) { doc.GetObjects().Serialize(ar); }, &doc);
}

inline void LoadShapes(CKanvoDoc& doc, const std::vector<BYTE>& bytes)
{
    CObList list;
    doc_test::ReadRecord(list, bytes, &doc);
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (auto* s = dynamic_cast<CBaseObj*>(list.GetNext(pos)))
            doc.AddObject(s);
}

} // namespace line_test
