// A document's bytes as tests compare them: its undo snapshot written whole, and its archive as a
// save writes it.
#pragma once

#include "document/kanvo_doc.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"

#include <vector>

namespace doc_test {

// The snapshot of the document written whole, as one archive.
inline std::vector<BYTE> FullSnapshot(CKanvoDoc& doc)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    doc.WriteUndoSnapshot(ar);
    ar.Close();
    return file.Data();
}

// The document's archive, as a save writes it.
inline std::vector<BYTE> DocumentArchive(CKanvoDoc& doc)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    doc.Serialize(ar);
    ar.Close();
    return file.Data();
}

} // namespace doc_test
