#pragma once
// Scripted answers to modal requests, shared by every backend: a test that sets a hook gets its
// answer without a window showing, and every message box shown is logged.

#include "platform/win/window_backend.h"

#include <functional>
#include <string>
#include <vector>

namespace vistrel {

struct MessageBoxRecord {
    std::string text;
    std::string caption;
    UINT type = 0;
    int answer = 0;
};

class AnswerHooks {
public:
    // A dialog hook runs once the dialog is initialised; it may fill controls and press a button
    // (EndDialog or a click). The others return what the native dialog would.
    std::function<int(const MessageBoxRecord&)> onMessageBox;
    std::function<void(CDialog&)> onDialog;
    std::function<bool(FileDialogRequest&)> onFileDialog;
    std::function<bool(ColorDialogRequest&)> onColorDialog;
    std::function<bool(PrintDialogRequest&)> onPrintDialog;
    std::function<UINT(const std::vector<PopupMenuItem>&, POINT)> onPopupMenu;

    const std::vector<MessageBoxRecord>& MessageBoxLog() const { return log_; }
    // The button a message box of this type answers when nobody chooses: its first (IDOK, IDYES, ...).
    static int FirstButton(UINT type);

protected:
    void ClearHooks();
    std::vector<MessageBoxRecord> log_;
};

} // namespace vistrel
