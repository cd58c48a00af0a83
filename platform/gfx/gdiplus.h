#pragma once
// The whole drawing layer under the name the system's own code uses for it: Gdiplus::Pen,
// Gdiplus::GraphicsPath and the rest.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/font.h"
#include "platform/gfx/gdiplus_fwd.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/graphics_path.h"
#include "platform/gfx/image_attributes.h"
#include "platform/gfx/image_codec.h"
#include "platform/gfx/line_caps.h"
#include "platform/gfx/matrix.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/pen.h"
#include "platform/gfx/region.h"
#include "platform/gfx/startup.h"
#include "platform/gfx/string_format.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/types.h"
