#pragma once
// Small members for group tests: a frame shape that copies itself, and the record of a group's
// frame part alone. Groups with lines among their members are tested with the lines.

#include "shapes/pack_obj.h"
#include "support/archive_support.h"

#include <vector>

class TestBox : public CExtendObj {
public:
    TestBox() = default;
    TestBox(float cx, float cy, float w, float h)
    {
        TypeCode = 0xA8000001;
        SetPosition(Gdiplus::PointF(cx, cy), w, h, 0);
    }
    CBaseObj* Clone(IKanvoDoc* document) override
    {
        auto* copy = new TestBox;
        CopyTo(copy, this, document);
        return copy;
    }
};

// The record of the extended-shape part alone, as a group or a multiple selection writes it before
// its own fields.
inline std::vector<BYTE> FramePartOf(CExtendObj& s)
{
    return doc_test::Stored([&](CArchive& ar) { s.CExtendObj::Serialize(ar); });
}
