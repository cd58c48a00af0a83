// The strings that the style combo boxes of every format dialog draw.

#include "platform/win/resources.h"

namespace {

const vistrel::StringResource kStrings[] = {
    {51447, "Arial"}, {51564, "None"},    {51565, "More Line Colors..."},
    {51567, "None"},  {51568, "%fPixel"}, {51569, "More Line Weights..."},
};

const bool registered = [] {
    vistrel::RegisterStringTable(kStrings);
    return true;
}();

} // namespace
