#pragma once
// The backend on a real display: every window of the model is mirrored by GTK 3 widgets (top-level
// windows as GtkWindows, child windows placed in fixed layouts, standard controls as native widgets),
// custom-drawn windows paint on retained surfaces, and input arrives through the model's Input*
// functions. This header names no GTK type, so that tests and the host may include it.

#include "platform/win/answer_hooks.h"
#include "platform/win/window_backend.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vistrel {

class GtkBackend : public WindowBackend, public AnswerHooks {
public:
    GtkBackend();
    ~GtkBackend() override;

    // The GTK backend in use, or null when another one is current (no display, VISTREL_BACKEND).
    static GtkBackend* Current();

    const char* Name() const override { return "gtk"; }
    uint64_t TickCount() override;
    bool WaitForEvents() override;
    void Sleep(uint32_t ms) override;

    void WindowCreated(CWnd* w) override;
    void WindowDestroyed(CWnd* w) override;
    void WindowChanged(CWnd* w) override;
    void InvalidateRequested(CWnd* w) override;
    void ScrollBarsChanged(CWnd* w) override;
    Gdiplus::Surface* PaintSurface(CWnd* w, const RECT* drawn = nullptr) override;
    void CursorChanged(HCURSOR c) override;
    void CaptureChanged(CWnd* w) override;
    void FocusChanged(CWnd* w) override;

    void ClipboardOpened() override;
    void ClipboardChanged() override;
    void DragImageChanged(const DragImageState& state) override;
    void ToolTipChanged(CWnd* wnd, const std::string& text, const RECT& area) override;

    CSize ScreenSize() override;
    void Beep(UINT type) override;

    void RunUntilIdle() override;
    PixelBuffer CaptureWindow(CWnd* topLevel) override;

    int MessageBox(CWnd* owner, const std::string& text, const std::string& caption, UINT type) override;
    void DialogReady(CDialog* dialog) override;
    bool FileDialog(CWnd* owner, FileDialogRequest& request) override;
    bool ColorDialog(CWnd* owner, ColorDialogRequest& request) override;
    bool PrintDialog(CWnd* owner, PrintDialogRequest& request) override;
    void PrintJobWritten(const std::string& path) override;
    UINT TrackPopupMenu(CWnd* owner, const std::vector<PopupMenuItem>& items, POINT screen) override;
    bool OpenDocument(const std::string& path) override;
    bool OpenUrl(const std::string& url) override;

    // Clears the hooks, the message-box log and the input state, and puts the pointer in the middle
    // of the screen as on a display just started (for a fresh test).
    void Reset();

    // Synthesized input through the X server's test extension, so that it travels the whole way a
    // user's input does. Points are client coordinates of w; false when w has no native window or the
    // display is not X11. Each call waits until the events are delivered.
    bool SimulateMouseMove(CWnd* w, POINT client);
    bool SimulateButton(CWnd* w, POINT client, MouseButton b, bool press);
    bool SimulateClick(CWnd* w, POINT client, MouseButton b = MouseButton::Left);
    // A press at the path's first point, moves along it and the release at its last point, all sent
    // before any is delivered, so that a press loop started by the press reads the rest.
    bool SimulatePressPath(CWnd* w, const std::vector<POINT>& path, MouseButton b = MouseButton::Left);
    // What the drag image's window shows and where its upper-left corner is on the display; empty
    // while no drag image shows.
    PixelBuffer CaptureDragImage(POINT* screenTopLeft);
    // Wheel notches at a point: positive away from the user, as WM_MOUSEWHEEL counts them.
    bool SimulateWheel(CWnd* w, POINT client, int notches);
    // A key by its virtual-key code, pressed or released, into the active top-level window.
    bool SimulateKey(UINT vk, bool press);
    // Press and release of a virtual key.
    bool SimulateKeyStroke(UINT vk);
    // Types ASCII text key by key (Shift added for capitals and shifted signs).
    bool SimulateTyping(const std::string& text);

    // Where a native control's text shows as GTK draws it at the control's present size: the
    // rectangle of all its lines (across their advance, down their ink), in the control's client
    // coordinates; empty for a window that shows no native text.
    CRect NativeTextInk(CWnd* w);
    // Where a top-level window's client area shows on the display (root-window coordinates); false
    // while it has no native window.
    bool NativeClientOrigin(CWnd* topLevel, POINT* origin);
    // The X window of a top-level window, as the window manager and other clients name it; 0 while it
    // has none.
    unsigned long NativeWindowId(CWnd* topLevel);
    // Runs fn once from GTK's main loop after the time given, also while a native modal loop runs (a
    // native dialog, a popup menu), for tests that act in it as a user would.
    void RunLater(std::function<void()> fn, unsigned milliseconds);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace vistrel
