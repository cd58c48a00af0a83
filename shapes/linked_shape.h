#pragma once
// What a group asks of a member with link handles (a shape whose points glue to connection points
// of other shapes, as a connector's ends do): the glue records of its links, one per link handle
// and paired with it by position. Groups reach it by dynamic_cast when they relink copies.

#include "shapes/extend_obj.h"

#include <vector>

class ILinkedShape {
public:
    virtual ~ILinkedShape() = default;

    // The records of the links; link k is glued when record k's Index is 0 or more.
    virtual std::vector<ConnectionRecord>& GetLinkRecords() = 0;
};
