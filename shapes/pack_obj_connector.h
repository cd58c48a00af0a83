#pragma once
// What a group asks of a connector among its members (a shape whose TypeCode has TYPE_END_LINKS):
// its two end records and the operations that re-place one free end or both ends when the group
// frame changes. The line and connector classes implement it; groups reach it by dynamic_cast.

#include "platform/gfx/gdiplus.h"
#include "shapes/extend_obj.h"

class IGroupConnector {
public:
    virtual ~IGroupConnector() = default;

    // The record of end 1 (start) or 2 (end); null for other end numbers. An end is glued when its
    // Index is 0 or more.
    virtual ConnectionRecord* GetEndRecord(int end) = 0;
    // Both ends re-placed from their scales in the frame w x h centred at (cx, cy), turned by angle.
    virtual void ScaleEnds(float angle, float w, float h, float dw, float dh, float cx, float cy) = 0;
    // One end re-placed from its scales in the frame w x h centred at c, turned by angle.
    virtual void PlaceEndInFrame(float angle, float w, float h, Gdiplus::PointF c, int end) = 0;
    // One end turned by angle about c.
    virtual void PlaceEndRotated(float angle, Gdiplus::PointF c, int end) = 0;
    // One end moved by d.
    virtual void OffsetEnd(Gdiplus::PointF d, int end) = 0;
    // Route handles of the orthogonal connector take their scales against the frame w x h at c.
    virtual void UpdateRouteScales(float w, float h, Gdiplus::PointF c) = 0;
    // The kind of end 1 or 2 (free or glued look) brought in step with its record.
    virtual void UpdateEndStyle(int end) = 0;

    // Which ends are free: 3 both, 1 the start only, 2 the end only, 0 neither.
    int FreeEnds()
    {
        const ConnectionRecord* s = GetEndRecord(1);
        const ConnectionRecord* e = GetEndRecord(2);
        const bool startFree = !s || s->Index < 0;
        const bool endFree = !e || e->Index < 0;
        return (startFree ? 1 : 0) | (endFree ? 2 : 0);
    }
};

// The connector interface of a member whose TypeCode marks it as a connector, or null.
inline IGroupConnector* AsGroupConnector(CBaseObj* obj)
{
    return obj && (obj->TypeCode & TYPE_END_LINKS) ? dynamic_cast<IGroupConnector*>(obj) : nullptr;
}
