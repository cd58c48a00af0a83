#pragma once
// The region tree's leaf builders, shared by the region operations and the region data reader.

#include <memory>

#include "platform/gfx/region.h"

namespace vistrel::Gdiplus::detail {

// A leaf for a rectangle: a path that remembers its rectangle (empty when a side is not positive).
std::shared_ptr<const Region::Node> MakeRectLeaf(const RectF& rect);

} // namespace vistrel::Gdiplus::detail
