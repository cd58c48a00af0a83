// The host with the built control under a window manager, as a user of a desktop meets it: the
// control's dialogs above the host's window and centred on it, keys in the drawing kept from the
// host's OK and Cancel, popup menus at the pointer. What is checked is read from the X server.

#include "host_test_support.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/dialog.h"
#include "platform/win/dialog_template.h"
#include "platform/win/scroll_view.h"
#include "support/wm_session.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace vistrel::host;

namespace {

// The first window under w (w included, depth first) whose class has this name.
CWnd* FindByClass(CWnd* w, const char* className, int skip = 0)
{
    if (!w)
        return nullptr;
    if (std::string(w->GetRuntimeClass()->m_lpszClassName) == className && skip-- == 0)
        return w;
    std::vector<CWnd*> found;
    std::function<void(CWnd*)> walk = [&](CWnd* c) {
        for (CWnd* k : c->Children()) {
            if (std::string(k->GetRuntimeClass()->m_lpszClassName) == className)
                found.push_back(k);
            walk(k);
        }
    };
    walk(w);
    return skip >= 0 && size_t(skip) < found.size() ? found[size_t(skip)] : nullptr;
}

// The first window under w with this control id.
CWnd* FindById(CWnd* w, int id)
{
    for (CWnd* k : w->Children()) {
        if (k->GetDlgCtrlID() == id)
            return k;
        if (CWnd* found = FindById(k, id))
            return found;
    }
    return nullptr;
}

CPoint Centre(const CRect& r)
{
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// How many pixels of a band are black, as the screen shows an area no one painted.
int BlackPixels(const vistrel::PixelBuffer& shot, const CRect& band)
{
    int n = 0;
    for (int y = std::max(0, int(band.top)); y < std::min(shot.Height(), int(band.bottom)); ++y)
        for (int x = std::max(0, int(band.left)); x < std::min(shot.Width(), int(band.right)); ++x)
            n += (shot.GetPixel(x, y) & 0xFFFFFFu) == 0;
    return n;
}

class HostWm : public WmTest {
protected:
    void SetUp() override
    {
        WmTest::SetUp();
        host_test::TestRegistry();
        host_test::ClearHostSettings();
        RegisterHostResources("Vistrel", host_test::ClassId());
    }

    // Runs the host's dialog with the control modally; body runs once the window manager shows it
    // and it has the keyboard, then the dialog is ended unless body ended it. The control's own
    // dialogs go to onOther while they are up (they are cancelled when it leaves them open).
    void RunHost(const std::function<void(CDemoDlg&)>& body)
    {
        CDemoDlg dlg;
        bool ran = false;
        backend->onDialog = [&](CDialog& d) {
            if (&d != &dlg) {
                if (onOther)
                    onOther(d);
                return;
            }
            ran = true;
            host = backend->NativeWindowId(&dlg);
            ASSERT_NE(host, 0u);
            ASSERT_TRUE(wm_test::WaitFor([&] {
                const auto s = wm_test::Stacking();
                return std::find(s.begin(), s.end(), host) != s.end() && HasFocus(host);
            })) << "the window manager shows the host and gives it the keyboard";
            ASSERT_NE(dlg.Control(), nullptr);
            body(dlg);
            if (dlg.IsModalLoopRunning())
                dlg.EndDialog(IDOK);
        };
        dlg.DoModal();
        backend->onDialog = nullptr;
        EXPECT_TRUE(ran);
    }

    static bool HasFocus(Window w) { return wm_test::HasFocus(w); }

    // What a user sees of a dialog of the control while it is up, checked against the host's window.
    void ExpectAboveAndCentred(CDialog& d, const std::string& name)
    {
        const Window w = backend->NativeWindowId(&d);
        ASSERT_NE(w, 0u) << name;
        const bool managed = wm_test::WaitFor([&] {
            const auto s = wm_test::Stacking();
            return !s.empty() && s.back() == w && wm_test::HasState(w, "_NET_WM_STATE_MODAL");
        });
        EXPECT_TRUE(managed) << name << ": the dialog is the top of the window manager's stacking";
        EXPECT_EQ(wm_test::TransientFor(w), host) << name << ": WM_TRANSIENT_FOR names the host's window";
        EXPECT_TRUE(wm_test::HasState(w, "_NET_WM_STATE_MODAL")) << name;
        // Centred on the host, frame and all, within what the frames' different title bars make.
        const CPoint dc = Centre(wm_test::FrameRect(w)), hc = Centre(wm_test::FrameRect(host));
        EXPECT_LE(std::abs(dc.x - hc.x), 4)
            << name << ": dialog centre " << dc.x << "," << dc.y << ", host centre " << hc.x << "," << hc.y;
        EXPECT_LE(std::abs(dc.y - hc.y), 30)
            << name << ": dialog centre " << dc.x << "," << dc.y << ", host centre " << hc.x << "," << hc.y;
        // Painted whole: no black band along its right or bottom edge.
        backend->RunUntilIdle();
        const CRect client = wm_test::RootRect(w);
        const vistrel::PixelBuffer shot = wm_test::ScreenPixels(client);
        ASSERT_FALSE(shot.IsEmpty()) << name;
        const int edge = 12;
        EXPECT_LT(BlackPixels(shot, CRect(shot.Width() - edge, 0, shot.Width(), shot.Height())),
                  shot.Height() * edge / 4)
            << name << ": the right edge is unpainted";
        EXPECT_LT(BlackPixels(shot, CRect(0, shot.Height() - edge, shot.Width(), shot.Height())),
                  shot.Width() * edge / 4)
            << name << ": the bottom edge is unpainted";
        CRect model;
        d.GetClientRect(&model);
        EXPECT_EQ(CSize(client.Width(), client.Height()), model.Size())
            << name << ": the window shows the dialog's client area, no more and no less";
    }

    // After a dialog closed: the host's window has the keyboard again and takes input.
    void ExpectHostBack(CDemoDlg& dlg, const std::string& name)
    {
        EXPECT_TRUE(dlg.IsWindowEnabled()) << name;
        EXPECT_TRUE(wm_test::WaitFor([&] { return HasFocus(host); })) << name << ": the host has the keyboard again";
        const auto s = wm_test::Stacking();
        EXPECT_TRUE(!s.empty() && s.back() == host) << name << ": the host is on top again";
    }

    // What the window manager says of the native modal window that run() brings up above the host,
    // read once it is up and has the keyboard; then the key `ends` is pressed in it. The check runs
    // once, whether or not the window came.
    struct NativeModal {
        Window window = 0, owner = 0;
        bool modal = false;
    };
    NativeModal RunNativeModal(const std::function<void()>& run, KeySym ends)
    {
        NativeModal seen;
        bool acted = false;
        wm_test::WhenReady(
            [&] {
                const auto s = wm_test::Stacking();
                seen.window = !s.empty() && s.back() != host ? s.back() : 0;
                return seen.window != 0 && wm_test::HasState(seen.window, "_NET_WM_STATE_MODAL") &&
                       HasFocus(seen.window);
            },
            [&](bool) {
                acted = true;
                seen.owner = wm_test::TransientFor(seen.window);
                seen.modal = wm_test::HasState(seen.window, "_NET_WM_STATE_MODAL");
                wm_test::PressKey(ends);
            });
        run();
        wm_test::WaitFor([&] { return acted; }, 6000);
        return seen;
    }

    Window host = 0;
    std::function<void(CDialog&)> onOther;
};

} // namespace

// Every dialog template the registry holds once the control is loaded, run as a dialog of the
// control with no owner given, as the control's commands run them.
TEST_F(HostWm, EveryRegisteredDialogStandsAboveTheHostCentredOnItAndPaintedWhole)
{
    std::vector<std::string> seen;
    RunHost([&](CDemoDlg& dlg) {
        for (UINT id : vistrel::RegisteredDialogTemplates()) {
            const DialogTemplate* t = vistrel::FindDialogTemplate(id);
            // Pages stand in a sheet, and the host's own dialog is the one up now.
            if (!t || (t->style & WS_CHILD) || id == IDD_DEMO_DIALOG)
                continue;
            const std::string name = std::to_string(id) + " " + t->caption;
            SCOPED_TRACE(name);
            CDialog inner(id);
            bool shown = false;
            onOther = [&](CDialog& d) {
                if (&d != &inner)
                    return;
                shown = true;
                ExpectAboveAndCentred(d, name);
                d.EndDialog(IDCANCEL);
            };
            inner.DoModal();
            EXPECT_TRUE(shown) << name;
            ExpectHostBack(dlg, name);
            seen.push_back(name);
            if (::testing::Test::HasFailure())
                break;
        }
    });
    // The control's dialogs are among them: Text, Line, Fill and Shadow, Page Setup...
    EXPECT_GE(seen.size(), 12u);
}

// The control's own dialogs as its commands open them, with what their classes add (sheets of pages).
TEST_F(HostWm, TheControlsFormatDialogsStandAboveTheHostAndArePaintedWhole)
{
    const std::string sample = std::string(VISTREL_FIXTURES_DIR) + "/automation/two_shapes.xml";
    struct Case {
        DISPID dispid;
        const char* name;
    };
    const Case cases[] = {{44, "Line"}, {45, "Fill"}, {47, "Protection"}, {48, "Page Setup"}, {102, "About"}};
    RunHost([&](CDemoDlg& dlg) {
        CVistrel* control = dlg.Control();
        ASSERT_TRUE(control->InvokeHelper(14, DISPATCH_METHOD, VT_BOOL, {VT_BSTR}, {VARIANT::String(sample)}).lVal);
        control->InvokeHelper(21, DISPATCH_METHOD, VT_EMPTY, {}, {});
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            int shown = 0;
            onOther = [&](CDialog& d) {
                ++shown;
                ExpectAboveAndCentred(d, c.name);
                d.EndDialog(IDCANCEL);
            };
            control->InvokeHelper(c.dispid, DISPATCH_METHOD, VT_EMPTY, {}, {});
            EXPECT_EQ(shown, 1) << c.name;
            ExpectHostBack(dlg, c.name);
        }
    });
}

// The native modal windows a control opens without naming an owner (a message box, the colour
// chooser, the file dialog): above the host and transient for it, modal; a key a user presses
// ends each, and the host has the keyboard again.
TEST_F(HostWm, TheNativeModalWindowsStandAboveTheHostAndAreTransientForIt)
{
    struct Case {
        const char* name;
        KeySym ends;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"message box", XK_Return, [] { EXPECT_EQ(AfxMessageBox("A question of the control", MB_OK), IDOK); }},
        {"colour chooser", XK_Escape, [] { EXPECT_EQ(CColorDialog(RGB(255, 0, 0)).DoModal(), IDCANCEL); }},
        {"file dialog", XK_Escape, [] { EXPECT_EQ(CFileDialog(TRUE).DoModal(), IDCANCEL); }},
    };
    RunHost([&](CDemoDlg& dlg) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const NativeModal seen = RunNativeModal(c.run, c.ends);
            EXPECT_NE(seen.window, 0u) << c.name << ": the top of the window manager's stacking";
            EXPECT_EQ(seen.owner, host) << c.name << ": WM_TRANSIENT_FOR names the host's window";
            EXPECT_TRUE(seen.modal) << c.name;
            ExpectHostBack(dlg, c.name);
        }
    });
}

// Escape and Return pressed while the view, a ruler or the side bar has the focus go to the control:
// the host's Cancel and OK do not end it, and the drawing stays as it was.
TEST_F(HostWm, EscapeAndReturnInTheDrawingStayInTheControl)
{
    const std::string sample = std::string(VISTREL_FIXTURES_DIR) + "/automation/two_shapes.xml";
    struct Place {
        const char* className;
        int index;
        const char* name;
        bool nearLeft; // clicked near the left end, else near the lower right corner
    };
    // Near the lower right corner: the page's empty margin, a ruler's far end, the side bar below its
    // items; the zoom box in its text.
    const Place places[] = {{"CKanvoView", 0, "the view", false},
                            {"CRulerView", 0, "a ruler", false},
                            {"CRulerView", 1, "the other ruler", false},
                            {"CKVOutBarCtrl", 0, "the side bar", false},
                            {nullptr, 0, "the toolbar's zoom box", true}};
    constexpr int kZoomBoxId = 32789;
    RunHost([&](CDemoDlg& dlg) {
        CVistrel* control = dlg.Control();
        ASSERT_TRUE(control->InvokeHelper(14, DISPATCH_METHOD, VT_BOOL, {VT_BSTR}, {VARIANT::String(sample)}).lVal);
        auto modified = [&] { return control->InvokeHelper(146, DISPATCH_METHOD, VT_BOOL, {}, {}).lVal != 0; };
        for (const Place& p : places) {
            SCOPED_TRACE(p.name);
            CWnd* w = p.className ? FindByClass(control, p.className, p.index) : FindById(control, kZoomBoxId);
            ASSERT_NE(w, nullptr) << p.name;
            CRect r;
            w->GetClientRect(&r);
            const CPoint at = p.nearLeft ? CPoint(r.left + 8, r.Height() / 2) : CPoint(r.right - 12, r.bottom - 6);
            ASSERT_TRUE(backend->SimulateClick(w, at));
            ASSERT_TRUE(wm_test::WaitFor([&] { return HasFocus(host); })) << p.name;
            const bool before = modified();
            for (KeySym key : {XK_Escape, XK_Return}) {
                wm_test::PressKey(key);
                EXPECT_TRUE(dlg.IsModalLoopRunning()) << p.name << ": " << XKeysymToString(key) << " ended the host";
                ASSERT_TRUE(dlg.IsWindowVisible()) << p.name << ": " << XKeysymToString(key) << " hid the host";
                EXPECT_EQ(modified(), before) << p.name << ": " << XKeysymToString(key);
            }
        }
    });
}

// The control's context menu opens with its upper left corner at the pointer, where a right click
// put it, whatever the window manager's frame and the host's header bar add above the drawing.
TEST_F(HostWm, TheContextMenuOpensAtThePointer)
{
    RunHost([&](CDemoDlg& dlg) {
        CWnd* view = FindByClass(dlg.Control(), "CKanvoView");
        ASSERT_NE(view, nullptr);
        CRect r;
        view->GetClientRect(&r);
        for (CPoint at : {CPoint(r.Width() / 3, r.Height() / 3), CPoint(r.Width() * 2 / 3, r.Height() / 2)}) {
            CRect menu;
            CPoint pointer;
            const std::vector<Window> before = wm_test::UnmanagedWindows();
            Window found = 0;
            bool acted = false;
            wm_test::WhenReady(
                [&] {
                    for (Window w : wm_test::UnmanagedWindows())
                        if (std::find(before.begin(), before.end(), w) == before.end())
                            found = w;
                    return found != 0;
                },
                [&](bool) {
                    acted = true;
                    menu = wm_test::RootRect(found);
                    Window root = None, child = None;
                    int x = 0, y = 0, wx = 0, wy = 0;
                    unsigned mask = 0;
                    XQueryPointer(wm_test::XDisplay(), DefaultRootWindow(wm_test::XDisplay()), &root, &child, &x, &y,
                                  &wx, &wy, &mask);
                    pointer = CPoint(x, y);
                    wm_test::PressKey(XK_Escape);
                });
            ASSERT_TRUE(backend->SimulateClick(view, at, vistrel::MouseButton::Right));
            wm_test::WaitFor([&] { return acted; }, 6000);
            ASSERT_FALSE(menu.IsRectEmpty()) << "no menu opened";
            EXPECT_LE(std::abs(menu.left - pointer.x), 4)
                << "menu at " << menu.left << "," << menu.top << ", pointer at " << pointer.x << "," << pointer.y;
            EXPECT_LE(std::abs(menu.top - pointer.y), 4)
                << "menu at " << menu.left << "," << menu.top << ", pointer at " << pointer.x << "," << pointer.y;
            EXPECT_TRUE(dlg.IsModalLoopRunning());
        }
    });
}

// The wheel over the drawing scrolls it whichever window has the keyboard: after a drawing opened
// from the host's own Open Local File button, which keeps the focus, as a user meets it; Shift turns
// it sideways. The focus stays where it was.
TEST_F(HostWm, TheWheelOverTheDrawingScrollsItWhereverTheKeyboardIs)
{
    const std::string sample = std::string(VISTREL_FIXTURES_DIR) + "/automation/two_shapes.xml";
    backend->onFileDialog = [&](vistrel::FileDialogRequest& r) {
        r.fileName = sample;
        return r.open;
    };
    struct Case {
        const char* name;
        int notches;
        bool shift;
        bool overBar; // over the vertical scroll bar, else over the page
        int dx, dy;   // the sign of the scroll's change on each axis
    };
    const Case cases[] = {
        {"five notches down", -5, false, false, 0, 1},
        {"two notches up", 2, false, false, 0, -1},
        {"Shift and three notches down", -3, true, false, 1, 0},
        {"Shift and one notch up", 1, true, false, -1, 0},
        {"two notches down over the scroll bar", -2, false, true, 0, 1},
    };
    RunHost([&](CDemoDlg& dlg) {
        CWnd* button = dlg.GetDlgItem(int(IDC_OPEN_LOCAL_FILE));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(backend->SimulateClick(button, CPoint(10, 8)));
        CVistrel* control = dlg.Control();
        ASSERT_EQ(control->InvokeHelper(57, DISPATCH_METHOD, VT_R4, {VT_I4}, {VARIANT::Long(1)}).fltVal, 2.0f)
            << "the drawing opened: its rectangle's line width";
        // Four times as large as the window: room to scroll every way from the middle.
        control->InvokeHelper(23, DISPATCH_METHOD, VT_EMPTY, {VT_R4}, {VARIANT::Float(4.0f)});
        auto* view = dynamic_cast<CScrollView*>(FindByClass(control, "CKanvoView"));
        ASSERT_NE(view, nullptr);
        view->ScrollToDevicePosition(CPoint(400, 400));
        backend->RunUntilIdle();
        ASSERT_EQ(CWnd::GetFocus(), button) << "the host's button keeps the keyboard";
        CRect r;
        view->GetClientRect(&r);
        const CPoint inPage(r.Width() / 2, r.Height() / 2);
        const CPoint onBar(r.Width() - GetSystemMetrics(SM_CXVSCROLL) / 2, r.Height() / 2);
        auto sign = [](int v) { return (v > 0) - (v < 0); };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const CPoint before = view->GetDeviceScrollPosition();
            const bool sent = (!c.shift || backend->SimulateKey(VK_SHIFT, true)) &&
                              backend->SimulateWheel(view, c.overBar ? onBar : inPage, c.notches) &&
                              (!c.shift || backend->SimulateKey(VK_SHIFT, false));
            ASSERT_TRUE(sent);
            backend->RunUntilIdle();
            const CPoint after = view->GetDeviceScrollPosition();
            EXPECT_EQ(sign(after.x - before.x), c.dx) << before.x << " to " << after.x;
            EXPECT_EQ(sign(after.y - before.y), c.dy) << before.y << " to " << after.y;
            EXPECT_EQ(CWnd::GetFocus(), button);
        }
    });
    backend->onFileDialog = nullptr;
}

// A drawing with changes is not lost without a word: the window's close button, Escape and Return
// while one of the host's own buttons has the keyboard each bring up a Yes/No question above the
// host, and No keeps the host open with the drawing as it was.
TEST_F(HostWm, EndingTheHostWithAChangedDrawingAsksFirstAndNoKeepsItOpen)
{
    const std::string sample = std::string(VISTREL_FIXTURES_DIR) + "/automation/two_shapes.xml";
    struct Way {
        const char* name;
        std::function<void()> end;
    };
    RunHost([&](CDemoDlg& dlg) {
        CVistrel* control = dlg.Control();
        ASSERT_TRUE(control->InvokeHelper(14, DISPATCH_METHOD, VT_BOOL, {VT_BSTR}, {VARIANT::String(sample)}).lVal);
        control->InvokeHelper(21, DISPATCH_METHOD, VT_EMPTY, {}, {});
        control->InvokeHelper(116, DISPATCH_METHOD, VT_EMPTY, {}, {});
        auto modified = [&] { return control->InvokeHelper(146, DISPATCH_METHOD, VT_BOOL, {}, {}).lVal != 0; };
        ASSERT_TRUE(modified());
        const Way ways[] = {
            {"the close button",
             [&] {
                 // What the window manager's close button sends: a request to close the window.
                 Display* d = wm_test::XDisplay();
                 XEvent e{};
                 e.xclient.type = ClientMessage;
                 e.xclient.window = host;
                 e.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
                 e.xclient.format = 32;
                 e.xclient.data.l[0] = CurrentTime;
                 e.xclient.data.l[1] = 2;
                 XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
                 XSync(d, False);
             }},
            {"Escape", [] { wm_test::PressKey(XK_Escape); }},
            {"Return", [] { wm_test::PressKey(XK_Return); }},
        };
        CWnd* button = dlg.GetDlgItem(int(IDC_SHOW_HIDE_TOOLBAR));
        ASSERT_NE(button, nullptr);
        for (const Way& w : ways) {
            SCOPED_TRACE(w.name);
            ASSERT_TRUE(backend->SimulateClick(button, CPoint(10, 8)));
            ASSERT_TRUE(wm_test::WaitFor([&] { return HasFocus(host); }));
            const size_t asked = backend->MessageBoxLog().size();
            // Escape in the question answers No.
            const NativeModal seen = RunNativeModal(w.end, XK_Escape);
            ASSERT_TRUE(dlg.IsModalLoopRunning()) << w.name << " ended the host";
            ASSERT_TRUE(dlg.IsWindowVisible()) << w.name << " hid the host";
            EXPECT_NE(seen.window, 0u) << "the question at the top of the window manager's stacking";
            EXPECT_EQ(seen.owner, host) << "WM_TRANSIENT_FOR names the host's window";
            EXPECT_TRUE(seen.modal);
            ASSERT_EQ(backend->MessageBoxLog().size(), asked + 1);
            EXPECT_EQ(backend->MessageBoxLog().back().type & MB_TYPEMASK, UINT(MB_YESNO));
            EXPECT_EQ(backend->MessageBoxLog().back().answer, IDNO);
            EXPECT_TRUE(modified());
            ExpectHostBack(dlg, w.name);
        }
    });
}
