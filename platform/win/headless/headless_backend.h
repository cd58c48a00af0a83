#pragma once
// The backend without a display: a virtual clock that tests advance, painting on request, and a
// scripted answer hook for every modal request, with a log of every message box shown.

#include "platform/win/window_backend.h"

#include "platform/base/pixel_buffer.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vistrel {

namespace Gdiplus {
class MemorySurface;
}

struct MessageBoxRecord {
    std::string text;
    std::string caption;
    UINT type = 0;
    int answer = 0;
};

class HeadlessBackend : public WindowBackend {
public:
    // The headless backend in use, installing a fresh one when another backend is current.
    static HeadlessBackend& Install();

    const char* Name() const override { return "headless"; }
    uint64_t TickCount() override { return now_; }
    bool WaitForEvents() override { return false; }

    // Moves the virtual clock forward, firing every timer that falls due on the way, in order.
    void AdvanceClock(uint64_t ms);
    // Paints every window with a pending update area, top-level windows first.
    void PaintAll();

    int MessageBox(CWnd* owner, const std::string& text, const std::string& caption, UINT type) override;
    void DialogReady(CDialog* dialog) override;
    bool FileDialog(CWnd* owner, FileDialogRequest& request) override;
    bool ColorDialog(CWnd* owner, ColorDialogRequest& request) override;
    bool PrintDialog(CWnd* owner, PrintDialogRequest& request) override;
    UINT TrackPopupMenu(CWnd* owner, const std::vector<PopupMenuItem>& items, POINT screen) override;
    void CursorChanged(HCURSOR c) override { cursor_ = c; }
    void WindowDestroyed(CWnd* w) override;
    // A memory surface of the window's client size, kept until the window goes or changes size.
    Gdiplus::Surface* PaintSurface(CWnd* w) override;
    // What the window's last paints left on its surface (empty before the first paint).
    PixelBuffer Snapshot(CWnd* w) const;
    HCURSOR LastCursor() const { return cursor_; }

    // Answer hooks. Without a hook: message boxes answer their first button (IDOK, IDYES, ...), dialogs
    // are cancelled, file, colour and print dialogs cancelled, popup menus choose nothing. A dialog hook runs once
    // the dialog is initialised; it may fill controls and press a button (EndDialog or a click).
    std::function<int(const MessageBoxRecord&)> onMessageBox;
    std::function<void(CDialog&)> onDialog;
    std::function<bool(FileDialogRequest&)> onFileDialog;
    std::function<bool(ColorDialogRequest&)> onColorDialog;
    std::function<bool(PrintDialogRequest&)> onPrintDialog;
    std::function<UINT(const std::vector<PopupMenuItem>&, POINT)> onPopupMenu;

    const std::vector<MessageBoxRecord>& MessageBoxLog() const { return log_; }
    // Clears the log, the hooks and the input state (for a fresh test).
    void Reset();

private:
    uint64_t now_ = 1000;
    HCURSOR cursor_ = nullptr;
    std::vector<MessageBoxRecord> log_;
    std::map<HWND, std::unique_ptr<Gdiplus::MemorySurface>> surfaces_;
};

} // namespace vistrel
