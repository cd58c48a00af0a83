// The Scale Factor dialog in a real window, opened from the zoom box's "User defined" entry as a
// user opens it: framed and titled by the window manager like the other dialogs, above the
// control's window, and its field has the keyboard with its text selected, so that typing a
// factor and Return applies it.

#include "control_window_wm.h"
#include "document/kanvo_doc.h"
#include "editor/scale_factor_dlg.h"
#include "editor/zoom_combo_box.h"
#include "platform/win/controls.h"

namespace {

// The window manager's decorations a window asks for through _MOTIF_WM_HINTS: -1 when it asks
// nothing (it gets the full frame).
long MotifDecorations(Window w)
{
    const std::vector<unsigned long> hints =
        wm_test::Property(w, "_MOTIF_WM_HINTS", XInternAtom(wm_test::XDisplay(), "_MOTIF_WM_HINTS", False));
    constexpr unsigned long kDecorationsFlag = 1u << 1;
    if (hints.size() < 3 || !(hints[0] & kDecorationsFlag))
        return -1;
    return long(hints[2]);
}

// The window's title as the window manager reads it (_NET_WM_NAME, UTF-8).
std::string WindowTitle(Window w)
{
    Display* d = wm_test::XDisplay();
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &actual, &format, &count, &after, &data) == Success &&
        data && format == 8)
        out.assign(reinterpret_cast<char*>(data), count);
    if (data)
        XFree(data);
    return out;
}

class ScaleFactorWm : public ControlWm {};

} // namespace

TEST_F(ScaleFactorWm, ItIsFramedTitledAndItsFieldTakesTheTypedFactor)
{
    CZoomComboBox* box = frame->GetZoomBox();
    ASSERT_NE(box, nullptr);
    RunFor(200);
    ASSERT_FLOAT_EQ(doc->m_PageInfo.Zoom, 1.0f);

    bool shown = false;
    backend->onDialog = [&](CDialog& d) {
        if (d.GetDlgItem(CScaleFactorDlg::kFactorEdit) == nullptr)
            return;
        shown = true;
        const Window w = backend->NativeWindowId(&d);
        ASSERT_NE(w, 0u);
        ASSERT_TRUE(wm_test::WaitFor([&] {
            const auto s = wm_test::Stacking();
            return !s.empty() && s.back() == w && HasFocus(w);
        })) << "the window manager shows the dialog on top and gives it the keyboard";
        // A frame with a title bar, as the other dialogs have.
        EXPECT_NE(MotifDecorations(w), 0) << "the dialog asks the window manager for no frame";
        const std::vector<unsigned long> extents = wm_test::Property(w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        ASSERT_EQ(extents.size(), 4u);
        EXPECT_GT(extents[2], 10u) << "a title bar above the dialog";
        EXPECT_EQ(WindowTitle(w), "Scale Factor");
        EXPECT_EQ(wm_test::TransientFor(w), hostWindow);
        EXPECT_TRUE(wm_test::HasState(w, "_NET_WM_STATE_MODAL"));
        // The field has the focus with its whole text selected.
        auto* field = dynamic_cast<CEdit*>(d.GetDlgItem(CScaleFactorDlg::kFactorEdit));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(CWnd::GetFocus(), field);
        EXPECT_EQ(field->GetWindowText(), "100");
        int from = -1, to = -1;
        field->GetSel(from, to);
        EXPECT_EQ(from, 0);
        EXPECT_EQ(to, 3);
        // A user types the factor and presses Return.
        for (KeySym key : {XK_1, XK_5, XK_0, XK_Return})
            wm_test::PressKey(key);
        wm_test::WaitFor([&] { return !d.IsModalLoopRunning() || !d.IsWindowVisible(); });
        if (d.IsWindowVisible()) {
            ADD_FAILURE() << "Return did not close the dialog; the field shows \"" << field->GetWindowText() << "\"";
            d.EndDialog(IDCANCEL);
        }
    };
    // "User defined", the zoom box's ninth entry, chosen with the wheel over the box from the
    // entry before it.
    box->SetCurSel(7);
    CRect r;
    box->GetClientRect(&r);
    ASSERT_TRUE(backend->SimulateMouseMove(box, r.CenterPoint()));
    ASSERT_TRUE(backend->SimulateWheel(box, r.CenterPoint(), -1));
    ASSERT_TRUE(wm_test::WaitFor([&] { return shown; }, 6000)) << "the dialog opened";
    RunFor(200);
    backend->onDialog = nullptr;
    EXPECT_FLOAT_EQ(doc->m_PageInfo.Zoom, 1.5f);
    CString entry;
    if (box->GetCurSel() >= 0)
        box->GetLBText(box->GetCurSel(), entry);
    EXPECT_EQ(entry, "150.00%");
    EXPECT_TRUE(backend->MessageBoxLog().empty());
    EXPECT_TRUE(wm_test::WaitFor([&] { return HasFocus(hostWindow); })) << "the window has the keyboard again";
}
