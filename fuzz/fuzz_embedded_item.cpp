// Reads arbitrary bytes as the record of an embedded file, then as an embedded-object shape in a
// document. An item that reads must write the same bytes again and give its size; a shape that
// reads must draw and leave the document with its item; nothing may crash or leak.
#include "fuzz/fuzz_support.h"
#include "platform/afx/archive.h"
#include "platform/afx/exception.h"
#include "platform/afx/file.h"
#include "shapes/embedded_file_item.h"
#include "shapes/ole_draw_obj.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

std::vector<BYTE> StoreItem(CEmbeddedFileItem& item)
{
    CMemFile file(4096);
    CArchive ar(&file, CArchive::store);
    item.Serialize(ar);
    ar.Close();
    return file.Data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    fuzz::Document doc;
    // The item record alone: read, written again, read again to the same bytes.
    {
        CMemFile file(data, UINT(size));
        CArchive ar(&file, CArchive::load);
        CEmbeddedFileItem item;
        bool read = true;
        try {
            item.Serialize(ar);
        } catch (const CException&) {
            read = false;
        }
        if (read) {
            CSize extent;
            if (!item.GetExtent(&extent))
                __builtin_trap();
            const std::vector<BYTE> again = StoreItem(item);
            CMemFile back(again.data(), UINT(again.size()));
            CArchive ar2(&back, CArchive::load);
            CEmbeddedFileItem reread;
            reread.Serialize(ar2);
            if (StoreItem(reread) != again)
                __builtin_trap();
        }
    }
    // The same bytes as a class-tagged shape read into the document.
    {
        CMemFile file(data, UINT(size));
        CArchive ar(&file, CArchive::load);
        ar.m_pDocument = &doc;
        try {
            std::unique_ptr<CObject> object(ar.ReadObject(RUNTIME_CLASS(COleDrawObj)));
            if (auto* shape = dynamic_cast<COleDrawObj*>(object.get())) {
                shape->UpdateExtent();
                doc.AddObject(static_cast<CBaseObj*>(object.release()));
                fuzz::DrawAll(doc);
            }
        } catch (const CException&) {
        }
        doc.DeleteAllShapes();
        if (!doc.GetItems().empty())
            __builtin_trap();
    }
    // Message boxes of foreign items are logged; keep the log from growing.
    vistrel::HeadlessBackend::Install().Reset();
    return 0;
}
