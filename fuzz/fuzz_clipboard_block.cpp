// Pastes arbitrary bytes as the clipboard block of the editor's own format ("Lumaplan", an object
// archive of the copied shapes), as Paste does, and draws the view with what was pasted.
#include "fuzz/fuzz_editor.h"

#include "document/doc_clipboard.h"
#include "platform/win/clipboard.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Editor& e = fuzz::Editor::Get();
    if (!OpenClipboard(nullptr))
        std::abort();
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block) {
        if (size)
            std::memcpy(GlobalLock(block), data, size);
        GlobalUnlock(block);
        SetClipboardData(RegisterClipboardFormat(CDocClipboard::kFormatName), block);
    }
    CloseClipboard();
    try {
        e.doc->GetClipboard().Paste();
        e.Draw();
    } catch (const CException&) {
    }
    e.doc->OnNewDocument();
    return 0;
}
