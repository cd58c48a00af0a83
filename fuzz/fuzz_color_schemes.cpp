// Reads arbitrary bytes as the colour scheme file (ClrInfo.cfg), as the Color Schemes dialog does,
// and writes what it got back: the records written must read back as the same records. Every input
// must end in a clean stop, never a crash, undefined behaviour or a leak.
#include "dialogs/color_info.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const vistrel::ColorSchemeRead read =
        vistrel::ParseColorSchemes(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<const ColorInfo*> schemes;
    for (const auto& s : read.schemes)
        schemes.push_back(s.get());
    const std::string written = vistrel::FormatColorSchemes(schemes);
    const vistrel::ColorSchemeRead again = vistrel::ParseColorSchemes(written);
    if (again.damaged || again.schemes.size() != read.schemes.size())
        std::abort();
    for (size_t i = 0; i < again.schemes.size(); ++i)
        if (again.schemes[i]->name != read.schemes[i]->name || again.schemes[i]->text != read.schemes[i]->text)
            std::abort();
    return 0;
}
