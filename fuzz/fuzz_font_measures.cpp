// Reads arbitrary bytes as the file of font measurements kept between runs, as a start looks up a
// dialog font's base units there. Every input must end in a clean stop, never a crash, undefined
// behaviour or a leak; the file goes again before the next input.
#include "platform/gfx/font_measures.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string path =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz-font-measures-" + std::to_string(getpid());
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    vistrel::Gdiplus::FontMeasureStore store(path);
    std::string value;
    for (const char* key : {"dialog base units Arial 9 96", "", "k"})
        if (store.Find(key, &value) && value.find('\n') != std::string::npos)
            std::abort();
    std::remove(path.c_str());
    return 0;
}
