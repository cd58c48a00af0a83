// Outlines of the block arrows of kinds 15 to 29.

#include "parametric/sarrow/sarrow_outlines.h"

bool AddArrowFigures15To29(int /*kind*/, const ArrowFrame& /*f*/, Gdiplus::GraphicsPath* /*path*/)
{
    // FIXME: the figures of kinds 15 to 29 are not built yet; such arrows draw nothing.
    return false;
}
