#pragma once
// Helpers of the multi-path shape tests: a shape whose pieces a test writes by hand, placing a
// shape of a family at a kind in a page with a view, link handles and pieces read back, and the
// canvas the drawing tests sample.

#include "lines/line_test_support.h"
#include "parametric/multi_con_vector.h"
#include "shapes/frame_math.h"
#include "support/canvas_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace multipath_test {

using Gdiplus::PointF;
using Gdiplus::RectF;
using line_test::Page;
using line_test::Target;

// A multi-path shape without kinds: the test gives it its pieces, and it renders them filled and
// stroked as the families do.
struct PieceShape : CMultiPathVector {
    void Render(Gdiplus::Graphics* g) override
    {
        int box[4];
        FrameBrushBox(box);
        for (CPath* piece : Pieces)
            RenderPath(g, &piece->Path, piece->Flags, &LineInfo, &FillInfo, box[0], box[1], box[2], box[3]);
    }
    CPath* Rect(float x, float y, float w, float h, int flags)
    {
        CPath* piece = AddPiece(flags);
        piece->Path.AddRectangle(RectF(x, y, w, h));
        return piece;
    }
};

// A shape of class T placed at (cx, cy), w x h, in the kind, in the page's document and selected.
template <class T> T* Add(Page& p, int kind, float cx, float cy, float w, float h)
{
    auto* s = new T;
    s->SetDocument(&p.doc);
    p.doc.AddObject(s);
    s->SetPosition(PointF(cx, cy), w, h, kind);
    s->SetSelectBits(SELECT_SELECTED, TRUE);
    return s;
}

// Link handle k's page position.
inline PointF LinkAt(const CMultiConVector& s, int k)
{
    const CCtrlPt* h = s.LinkHandleAt(k);
    return h ? h->GetPos() : PointF(-1e6f, -1e6f);
}

// The points of piece i as offsets from the centre in the unrotated frame.
inline std::vector<PointF> PiecePoints(const CMultiPathVector& s, int i)
{
    std::vector<PointF> out;
    const CPath* piece = s.PieceAt(i);
    if (!piece)
        return out;
    for (const PointF& p : piece->Path.Points()) {
        const PointF u = RotatePointAbout(p, -s.Angle, PointF(s.CenterX, s.CenterY));
        out.push_back(PointF(u.X - s.CenterX, u.Y - s.CenterY));
    }
    return out;
}

// The segments of a piece's figures as pairs of unrotated offsets (lines only).
inline std::vector<std::pair<PointF, PointF>> Segments(const CMultiPathVector& s, int i)
{
    std::vector<std::pair<PointF, PointF>> out;
    const CPath* piece = s.PieceAt(i);
    if (!piece)
        return out;
    const std::vector<PointF> pts = PiecePoints(s, i);
    const std::vector<uint8_t> types = piece->Path.Types();
    size_t start = 0;
    for (size_t k = 0; k < pts.size(); ++k) {
        if ((types[k] & 0x7) == 0) {
            start = k;
            continue;
        }
        out.push_back({pts[k - 1], pts[k]});
        // A closed figure of three or more points also has its closing side.
        if ((types[k] & 0x80) && k - start >= 2)
            out.push_back({pts[k], pts[start]});
    }
    return out;
}

inline bool Near(PointF a, PointF b, float tol = 0.01f)
{
    return std::fabs(a.X - b.X) <= tol && std::fabs(a.Y - b.Y) <= tol;
}

inline bool HasSegment(const std::vector<std::pair<PointF, PointF>>& segs, PointF a, PointF b, float tol = 0.01f)
{
    for (const auto& s : segs)
        if ((Near(s.first, a, tol) && Near(s.second, b, tol)) || (Near(s.first, b, tol) && Near(s.second, a, tol)))
            return true;
    return false;
}

inline bool IsPaper(COLORREF c)
{
    return c == RGB(255, 255, 255);
}

} // namespace multipath_test
