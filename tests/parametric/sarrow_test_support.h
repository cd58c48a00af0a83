#pragma once
// Helpers of the block-arrow tests: a drawing whose template library holds an arrow of every kind,
// arrows placed in it, the outline's points and type bytes, and points turned about a centre.

#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "parametric/sarrow/sarrow.h"
#include "parametric/sarrow/sarrow_handles.h"
#include "support/archive_support.h"
#include "support/point_expect.h"
#include "support/stack_doc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace sarrow_test {

using Gdiplus::PointF;
using Gdiplus::RectF;

// A library whose item k is an arrow of kind k, placed away from where drawings put arrows; the
// document hands out a clone of it, as a library does.
struct ArrowLibraryDoc : StackDoc {
    CBaseObj* LoadTemplateShape(const CString&, int item) override
    {
        CSArrow placed;
        placed.SetDocument(this);
        placed.SetPosition(PointF(600, 650), 90, 45, item);
        return placed.Clone(this);
    }
};

struct Drawing {
    ArrowLibraryDoc doc;
    CKanvoView view;
    Drawing() { doc.AddView(&view); }

    // An arrow of kind placed at (cx, cy), w x h, in the document and selected.
    CSArrow* Add(int kind, float cx = 400, float cy = 300, float w = 240, float h = 60)
    {
        auto* a = new CSArrow;
        a->SetDocument(&doc);
        doc.AddObject(a);
        a->SetPosition(PointF(cx, cy), w, h, kind);
        a->SetSelectBits(SELECT_SELECTED, TRUE);
        return a;
    }
    // The same without its label, so that the outline alone answers hit tests.
    CSArrow* AddBare(int kind, float cx = 400, float cy = 300, float w = 240, float h = 60)
    {
        CSArrow* a = Add(kind, cx, cy, w, h);
        for (POSITION pos = a->Labels.GetHeadPosition(); pos;)
            delete a->Labels.GetNext(pos);
        a->Labels.RemoveAll();
        return a;
    }
    CSArrow* FindArrow()
    {
        for (CBaseObj* s : doc.GetShapeList())
            if (auto* a = dynamic_cast<CSArrow*>(s))
                return a;
        return nullptr;
    }
};

inline std::vector<PointF> PathPoints(const CBaseObj& s)
{
    return s.Path.Path.Points();
}

inline std::vector<BYTE> PathTypes(const CBaseObj& s)
{
    const std::vector<uint8_t>& t = s.Path.Path.Types();
    return std::vector<BYTE>(t.begin(), t.end());
}

// p turned by angle degrees about c, clockwise on the page, in double precision.
inline PointF Turned(PointF p, double angle, PointF c)
{
    const double a = angle * 3.14159265358979323846 / 180.0, dx = p.X - c.X, dy = p.Y - c.Y;
    return PointF(float(c.X + dx * std::cos(a) - dy * std::sin(a)), float(c.Y + dx * std::sin(a) + dy * std::cos(a)));
}

// Adjustment handle i of the arrow turned back into its un-rotated frame.
inline PointF UnturnedHandle(const CSArrow& a, int i)
{
    const CCtrlPt* h = a.AdjustHandle(i);
    return h ? Turned(h->GetPos(), -a.Angle, a.GetCenter()) : PointF(NAN, NAN);
}

// Handle i moved to the un-rotated point p, its scales taken from there, as a drag leaves it.
inline void PutHandle(CSArrow& a, int i, PointF p)
{
    CCtrlPt* h = a.AdjustHandle(i);
    ASSERT_NE(h, nullptr);
    h->SetPos(p);
    h->UpdateScales(a.Width, a.Height, a.CenterX, a.CenterY);
    h->SetPos(Turned(p, a.Angle, a.GetCenter()));
}

} // namespace sarrow_test
