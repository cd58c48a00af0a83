// Reads arbitrary text as an XML document, as opening one does, and draws what was read.
#include "fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::Document doc;
    if (doc.ReadXmlDocument(text.c_str()))
        fuzz::DrawAll(doc);
    return 0;
}
