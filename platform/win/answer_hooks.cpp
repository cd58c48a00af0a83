/*
 * Gives message boxes a default answer and resets the hooks with the log.
 */
#include "platform/win/answer_hooks.h"

namespace vistrel {

int AnswerHooks::FirstButton(UINT type)
{
    // Masked, so MB_YESNO with an icon flag still gives IDYES.
    switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDYES;
    default:
        return IDOK;
    }
}

void AnswerHooks::ClearHooks()
{
    log_.clear();
    onMessageBox = nullptr;
    onDialog = nullptr;
    onFileDialog = nullptr;
    onColorDialog = nullptr;
    onPrintDialog = nullptr;
    onPopupMenu = nullptr;
}

} // namespace vistrel
