#pragma once
// The drawing layer's value types and the names of its classes, under the name the system's own
// code uses for it (Gdiplus::PointF, Gdiplus::Graphics): for a header that takes its objects only by
// pointer or reference, and so need not include the whole layer (platform/gfx/gdiplus.h).

#include "platform/gfx/types.h"

namespace vistrel::Gdiplus {
class Bitmap;
class Brush;
class EnhMetafile;
class Font;
class Graphics;
class GraphicsPath;
class Image;
class Matrix;
class Metafile;
class Pen;
class Region;
class StringFormat;
class Surface;
} // namespace vistrel::Gdiplus

namespace Gdiplus = vistrel::Gdiplus;
