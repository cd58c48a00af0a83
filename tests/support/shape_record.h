#pragma once
// An object's own record alone, as its Serialize writes it into a fresh archive.

#include "platform/afx/archive.h"
#include "platform/afx/file.h"

#include <vector>

namespace doc_test {

inline std::vector<BYTE> RecordOf(CObject& object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
    return file.Data();
}

} // namespace doc_test
