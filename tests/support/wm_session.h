#pragma once
// The gui tests under a window manager. A test file named *_wm_test.cpp goes into its folder's
// *_tests_wm program (labels gui and wm), which runs on the display that scripts/common.sh's
// ensure_display starts with openbox (VISTREL_WM_DISPLAY); its tests use the WmTest fixture below
// and read what a user of a desktop sees, from the X server as a desktop's own tools read it: the
// window manager's stacking (_NET_CLIENT_LIST_STACKING), WM_TRANSIENT_FOR, where a window and its
// frame lie, the screen's pixels; and they send real keys through the X test extension to whatever
// window the window manager gave the keyboard focus.

#include "platform/base/pixel_buffer.h"
#include "platform/win/gtk/gtk_backend.h"
#include "platform/win/gtk_test_support.h"
#include "platform/win/wnd.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace wm_test {

// The tests' own connection to the display (GTK keeps its own): it reads what the server shows.
inline Display* XDisplay()
{
    static Display* d = XOpenDisplay(nullptr);
    return d;
}

// The window property of type `type` as 32-bit items (empty when the window has none).
inline std::vector<unsigned long> Property(Window w, const char* name, Atom type)
{
    std::vector<unsigned long> out;
    Display* d = XDisplay();
    if (!d || !w)
        return out;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4096, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data && format == 32)
        out.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
    if (data)
        XFree(data);
    return out;
}

// The managed windows, bottom first, as the window manager stacks them.
inline std::vector<Window> Stacking()
{
    std::vector<Window> out;
    for (unsigned long w : Property(DefaultRootWindow(XDisplay()), "_NET_CLIENT_LIST_STACKING", XA_WINDOW))
        out.push_back(Window(w));
    return out;
}

inline Window TransientFor(Window w)
{
    Window owner = None;
    return XDisplay() && XGetTransientForHint(XDisplay(), w, &owner) ? owner : None;
}

// Whether the window carries state `state` (an atom name such as "_NET_WM_STATE_MODAL").
inline bool HasState(Window w, const char* state)
{
    const Atom a = XInternAtom(XDisplay(), state, False);
    for (unsigned long s : Property(w, "_NET_WM_STATE", XA_ATOM))
        if (Atom(s) == a)
            return true;
    return false;
}

// A window's own area on the screen (root coordinates), without the window manager's frame.
inline CRect RootRect(Window w)
{
    Display* d = XDisplay();
    XWindowAttributes a{};
    if (!d || !w || !XGetWindowAttributes(d, w, &a))
        return CRect();
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return CRect(x, y, x + a.width, y + a.height);
}

// The window with the frame the window manager put around it (_NET_FRAME_EXTENTS).
inline CRect FrameRect(Window w)
{
    CRect r = RootRect(w);
    const std::vector<unsigned long> e = Property(w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (e.size() == 4)
        r = CRect(r.left - int(e[0]), r.top - int(e[2]), r.right + int(e[1]), r.bottom + int(e[3]));
    return r;
}

// The screen's pixels of a root rectangle, 0xFFRRGGBB.
inline vistrel::PixelBuffer ScreenPixels(const CRect& r)
{
    vistrel::PixelBuffer out;
    Display* d = XDisplay();
    if (!d || r.IsRectEmpty())
        return out;
    XImage* image = XGetImage(d, DefaultRootWindow(d), r.left, r.top, unsigned(r.Width()), unsigned(r.Height()),
                              AllPlanes, ZPixmap);
    if (!image)
        return out;
    out = vistrel::PixelBuffer(r.Width(), r.Height(), 0);
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x)
            out.SetPixel(x, y, 0xFF000000u | uint32_t(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return out;
}

// Runs the backend's loop until done() holds or the time is up; done()'s last answer.
inline bool WaitFor(const std::function<bool()>& done, int milliseconds = 3000)
{
    vistrel::GtkBackend* backend = vistrel::GtkBackend::Current();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (XDisplay())
            XSync(XDisplay(), False);
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        if (backend)
            backend->RunUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Waits until a window manager has announced itself on the display.
inline bool WindowManagerRunning()
{
    return WaitFor(
        [] { return !Property(DefaultRootWindow(XDisplay()), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty(); }, 5000);
}

// A key pressed and released by the X server's test extension: it goes to the window that has the
// keyboard focus, as a user's key does.
inline void PressKey(KeySym sym)
{
    Display* d = XDisplay();
    const KeyCode code = XKeysymToKeycode(d, sym);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XSync(d, False);
    if (vistrel::GtkBackend* backend = vistrel::GtkBackend::Current())
        backend->RunUntilIdle();
}

// The window that has the keyboard focus, as the window manager gave it.
inline Window FocusWindow()
{
    Window w = None;
    int revert = 0;
    XGetInputFocus(XDisplay(), &w, &revert);
    return w;
}

// The mapped override-redirect windows (menus, tool tips, drag images: windows no window manager
// places), bottom first.
inline std::vector<Window> UnmanagedWindows()
{
    std::vector<Window> out;
    Display* d = XDisplay();
    Window root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return out;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(d, children[i], &a) && a.override_redirect && a.map_state == IsViewable)
            out.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return out;
}

// Once ready() holds, acts from the loop of whatever runs modally meanwhile (a native dialog, a
// popup menu): ready() is asked every 50 ms from that loop, without running it, for at most
// `milliseconds`; act(false) runs when the time is up first.
inline void WhenReady(std::function<bool()> ready, std::function<void(bool)> act, int milliseconds = 5000)
{
    vistrel::GtkBackend* backend = vistrel::GtkBackend::Current();
    if (!backend)
        return;
    backend->RunLater(
        [ready, act, milliseconds] {
            if (XDisplay())
                XSync(XDisplay(), False);
            if (ready())
                act(true);
            else if (milliseconds <= 0)
                act(false);
            else
                WhenReady(ready, act, milliseconds - 50);
        },
        50);
}

} // namespace wm_test

// The fixture of the tests under a window manager: the GTK backend's fixture, on the window
// manager's display.
class WmTest : public GtkTest {
protected:
    void SetUp() override
    {
        GtkTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(wm_test::XDisplay(), nullptr);
        ASSERT_TRUE(wm_test::WindowManagerRunning())
            << "no window manager on " << (getenv("DISPLAY") ? getenv("DISPLAY") : "(no DISPLAY)")
            << ": run the tests with scripts/common.sh's ensure_display, which starts openbox on VISTREL_WM_DISPLAY";
    }
};
