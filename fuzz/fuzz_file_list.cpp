// Reads arbitrary text as the desktop's file list on the clipboard, in both forms (a URI list, and
// GNOME's with its "copy" or "cut" line first): every entry is a local path or empty.
#include "platform/win/clipboard_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const bool gnome : {false, true})
        for (const std::string& path : vistrel::ParseFileList(text, gnome))
            if (!path.empty() && path[0] != '/')
                std::abort();
    return 0;
}
