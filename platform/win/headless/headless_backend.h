#pragma once
// The backend without a display: a virtual clock that tests advance, painting on request, and a
// scripted answer hook for every modal request, with a log of every message box shown.

#include "platform/win/answer_hooks.h"
#include "platform/win/window_backend.h"

#include "platform/base/pixel_buffer.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vistrel {

namespace Gdiplus {
class MemorySurface;
}

class HeadlessBackend : public WindowBackend, public AnswerHooks {
public:
    // The headless backend in use, installing a fresh one when another backend is current.
    static HeadlessBackend& Install();

    const char* Name() const override { return "headless"; }
    uint64_t TickCount() override { return now_; }
    // Runs the next step of the loop script; false when none is left (nothing else can happen here).
    bool WaitForEvents() override;
    void MessageReadRanDry() override { ++readsRanDry_; }
    // Moves the virtual clock without firing timers: a sleeping thread reads no messages.
    void Sleep(uint32_t ms) override { now_ += ms; }

    // Steps that waiting message loops run one at a time, in order, when they find nothing to do:
    // input, posted messages, clock advances. A test fills it before starting a loop.
    std::deque<std::function<void()>> LoopScript;
    // How often a blocking message read found the script and the queue empty.
    int ReadsRanDry() const { return readsRanDry_; }

    // Moves the virtual clock forward, firing every timer that falls due on the way, in order (while
    // a message read waits, only the clock moves: the read takes the due timers).
    void AdvanceClock(uint64_t ms);
    // Paints every window with a pending update area, top-level windows first.
    void PaintAll();

    int MessageBox(CWnd* owner, const std::string& text, const std::string& caption, UINT type) override;
    void DialogReady(CDialog* dialog) override;
    bool FileDialog(CWnd* owner, FileDialogRequest& request) override;
    bool ColorDialog(CWnd* owner, ColorDialogRequest& request) override;
    bool PrintDialog(CWnd* owner, PrintDialogRequest& request) override;
    UINT TrackPopupMenu(CWnd* owner, const std::vector<PopupMenuItem>& items, POINT screen) override;
    // Records the path and reports it taken; the log is what tests read.
    bool OpenDocument(const std::string& path) override
    {
        openedDocuments_.push_back(path);
        return true;
    }
    const std::vector<std::string>& OpenedDocuments() const { return openedDocuments_; }
    // Records the address, as the one argument a handler would get, and reports the handler started
    // unless a test made the opens fail.
    bool OpenUrl(const std::string& url) override
    {
        openedUrls_.push_back(url);
        return !urlOpensFail_;
    }
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
    void SetUrlOpensFail(bool fail) { urlOpensFail_ = fail; }
    // Records every beep's type.
    void Beep(UINT type) override { beeps_.push_back(type); }
    const std::vector<UINT>& Beeps() const { return beeps_; }
    void CursorChanged(HCURSOR c) override { cursor_ = c; }
    void WindowDestroyed(CWnd* w) override;
    // A memory surface of the window's client size, kept until the window goes or changes size.
    Gdiplus::Surface* PaintSurface(CWnd* w, const RECT* drawn = nullptr) override;
    // What the window's last paints left on its surface (empty before the first paint).
    PixelBuffer Snapshot(CWnd* w) const;
    HCURSOR LastCursor() const { return cursor_; }

    // Paints what is pending (the headless loop has no events of its own).
    void RunUntilIdle() override { PaintAll(); }
    // The window's and its visible children's surfaces composed at their places.
    PixelBuffer CaptureWindow(CWnd* w) override;

    // Answer hooks (AnswerHooks). Without a hook: message boxes answer their first button (IDOK, IDYES,
    // ...), dialogs are cancelled, file, colour and print dialogs cancelled, popup menus choose nothing.

    // Clears the log, the hooks and the input state (for a fresh test).
    void Reset();

private:
    uint64_t now_ = 1000;
    int readsRanDry_ = 0;
    HCURSOR cursor_ = nullptr;
    std::map<HWND, std::unique_ptr<Gdiplus::MemorySurface>> surfaces_;
    std::vector<std::string> openedDocuments_;
    std::vector<std::string> openedUrls_;
    bool urlOpensFail_ = false;
    std::vector<UINT> beeps_;
};

} // namespace vistrel
