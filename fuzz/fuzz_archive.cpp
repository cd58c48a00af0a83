// Reads arbitrary bytes as an object archive: a list of any registered class, a nested list of
// groups, and strings. Every input must end in a clean exception or a complete read, never a crash
// or a leak.
#include "platform/afx/archive.h"
#include "platform/afx/oblist.h"
#include "shapes/style_records.h"

#include <cstddef>
#include <cstdint>

namespace fuzz {

class CFuzzGroup : public CObject {
    DECLARE_SERIAL(CFuzzGroup)
public:
    ~CFuzzGroup() override
    {
        while (!members.IsEmpty())
            delete members.RemoveHead();
        delete owned;
    }
    void Serialize(CArchive& ar) override
    {
        line.Serialize(ar);
        members.Serialize(ar);
        // A reference this group owns: a back reference to an object read before is refused.
        owned = ar.ReadOwnedObject(nullptr);
    }
    LINEINFO line;
    CTypedPtrList<CObList, CObject*> members;
    CObject* owned = nullptr;
};

IMPLEMENT_SERIAL(CFuzzGroup, CObject, 0)

} // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile file(data, UINT(size));
    CArchive ar(&file, CArchive::load);
    CObList list;
    try {
        CString s;
        ar >> s;
        list.Serialize(ar);
        TEXTINFO text;
        text.Serialize(ar);
    } catch (const CException&) {
    }
    while (!list.IsEmpty())
        delete list.RemoveHead();
    return 0;
}
