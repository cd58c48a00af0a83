// Reads arbitrary text as RTF with the rich-text edit's reader, and writes and reads again what
// it read.
#include "platform/win/rich_edit.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string rtf(reinterpret_cast<const char*>(data), size);
    CHARFORMAT base{};
    std::u16string text;
    std::vector<CHARFORMAT> formats;
    if (!vistrel::ReadRtf(rtf, base, text, formats) || formats.size() != text.size())
        return 0;
    std::vector<const CHARFORMAT*> each;
    for (const CHARFORMAT& f : formats)
        each.push_back(&f);
    std::u16string again;
    std::vector<CHARFORMAT> againFormats;
    vistrel::ReadRtf(vistrel::WriteRtf(text, each), base, again, againFormats);
    return 0;
}
