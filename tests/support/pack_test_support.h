#pragma once
// Small members for group tests: a frame shape that copies itself. Groups with lines among their
// members are tested with the lines.

#include "shapes/pack_obj.h"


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
