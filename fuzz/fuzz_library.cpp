// Reads arbitrary bytes as a shape library (.fcl), as the template lookup does, decodes its icons and
// copies each template it got. Every input must end in a clean failure or a complete read, never a crash,
// undefined behaviour or a leak.
#include "document/library_file.h"
#include "fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Document doc;
    CLibraryFile library;
    try {
        CMemFile file(data, UINT(size));
        CArchive ar(&file, CArchive::load, kArchiveBuffer);
        ar.m_pDocument = &doc;
        library.Serialize(ar);
        ar.Close();
    } catch (const CException&) {
        return 0;
    }
    // The icons as the gallery decodes them when it shows them.
    for (const CLibraryFile::Icon& icon : library.m_Images)
        icon.Picture();
    for (int i = 0; i < library.m_Templates.GetCount(); ++i)
        if (CBaseObj* item = library.GetItem(i))
            std::unique_ptr<CBaseObj>(item->Clone(&doc));
    return 0;
}
