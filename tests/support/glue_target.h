#pragma once
// An extended shape that takes glue: connection points at the middles of its four edges (top,
// right, bottom, left: points 0 to 3), and a filled outline through its corners, so that a press
// inside it hits its body.

#include "shapes/extend_obj.h"

namespace glue_test {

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

} // namespace glue_test
