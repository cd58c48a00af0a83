// Restores a document from arbitrary bytes as an undo snapshot, and draws what was read.
#include "fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Document doc;
    IUndoDocument& undo = doc;
    bool read = true;
    try {
        CMemFile file(data, UINT(size));
        CArchive ar(&file, CArchive::load);
        ar.m_pDocument = &doc;
        undo.ReadUndoSnapshot(ar);
    } catch (const CException&) {
        read = false;
    }
    if (read)
        fuzz::DrawAll(doc);
    return 0;
}
