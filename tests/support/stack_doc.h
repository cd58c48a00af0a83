#pragma once
// A drawing document that lives on the stack: closing its last view does not delete it.

#include "document/kanvo_doc.h"
#include "document/undo_stack.h"

struct StackDoc : CKanvoDoc {
    StackDoc() { m_bAutoDelete = FALSE; }
};
