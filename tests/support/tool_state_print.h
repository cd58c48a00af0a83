#pragma once
// Test messages show the view's tool states and cursors by their numbers.

#include "common/shape_codes.h"

#include <ostream>

inline std::ostream& operator<<(std::ostream& os, ToolState state)
{
    return os << "ToolState " << int(state);
}

inline std::ostream& operator<<(std::ostream& os, ViewCursor cursor)
{
    return os << "ViewCursor " << int(cursor);
}
