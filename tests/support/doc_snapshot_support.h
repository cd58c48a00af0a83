// A document's bytes as tests compare them: its undo snapshot written whole, and its archive as a
// save writes it.
#pragma once

#include "document/kanvo_doc.h"
#include "document/undo_stack.h"
#include "support/archive_support.h"

#include <vector>

namespace doc_test {

// The snapshot of the document written whole, as one archive.
inline std::vector<BYTE> FullSnapshot(CKanvoDoc& doc)
{
    return Stored([&](CArchive& ar) { doc.WriteUndoSnapshot(ar); });
}

// The document's archive, as a save writes it.
inline std::vector<BYTE> DocumentArchive(CKanvoDoc& doc)
{
    return RecordOf(doc);
}

} // namespace doc_test
