// Reads arbitrary bytes as a .kvd document, as opening one does, and draws what was read. Every
// input must end in a clean failure or a complete read, never a crash, undefined behaviour or a
// leak.
#include "fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Document doc;
    bool read = true;
    try {
        CMemFile file(data, UINT(size));
        CArchive ar(&file, CArchive::load);
        ar.m_pDocument = &doc;
        doc.Serialize(ar);
        ar.Close();
    } catch (const CException&) {
        read = false;
    }
    if (read)
        fuzz::DrawAll(doc);
    return 0;
}
