#pragma once
// The Fill and Shadow and Shadow dialogs opened through the view's commands in a sited control,
// each driven inside the answer hook as a user drives its controls: list picks, slider moves,
// typed percentages, clicks on thumbnails, presses on the dial.

#include "editor/editor_window.h"

#include "dialogs/fill_shadow_dlg.h"
#include "dialogs/fill_shadow_ids.h"
#include "dialogs/shadow_setup_dlg.h"
#include "platform/win/gdi_objects.h"
#include "shapes/vector_rect.h"

#include <functional>

namespace fill_shadow_test {

using namespace vistrel::fillshadow;

// The view's Fill (32787) and Shadow (32868) commands.
inline constexpr UINT kFillCommand = 32787;
inline constexpr UINT kShadowCommand = 32868;

class DialogWorld {
public:
    EditorWindow window;

    CVectorRect* AddRect(float cx, float cy, float w, float h)
    {
        auto* r = new CVectorRect;
        window.doc->AddObject(r);
        r->SetPosition(vistrel::Gdiplus::PointF(cx, cy), w, h, 0);
        return r;
    }
    size_t Steps() { return window.doc->GetUndoStack().GetUndoList().size(); }

    // Runs the command; drive gets the dialog once it is open and must end it (OK or Cancel).
    template <typename Dialog> void Run(UINT command, const std::function<void(Dialog&)>& drive)
    {
        bool ran = false;
        window.backend->onDialog = [&](CDialog& d) {
            auto* dialog = dynamic_cast<Dialog*>(&d);
            if (!dialog) {
                d.EndDialog(IDCANCEL);
                return;
            }
            ran = true;
            drive(*dialog);
            if (d.IsModalLoopRunning())
                d.EndDialog(IDCANCEL);
        };
        window.frame->SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
        window.backend->onDialog = nullptr;
        EXPECT_TRUE(ran) << "the dialog did not open";
    }
    void RunFill(const std::function<void(CFillShadowDlg&)>& drive) { Run<CFillShadowDlg>(kFillCommand, drive); }
    void RunShadow(const std::function<void(CShadowSetupDlg&)>& drive) { Run<CShadowSetupDlg>(kShadowCommand, drive); }
};

// A slider moved by the user to position p: the thumb goes there and the parent hears of it.
inline void Slide(CSliderCtrl& slider, int p)
{
    slider.SetPos(p);
    slider.GetParent()->SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, p),
                                    reinterpret_cast<LPARAM>(slider.m_hWnd));
}

// Text typed into a box, then the focus leaves it.
inline void TypeAndLeave(CEdit& box, const char* text)
{
    box.SetWindowText(text);
    vistrel::NotifyParent(&box, EN_KILLFOCUS);
}

// A click on a thumbnail: the item becomes the only selected one.
inline void ClickItem(CListCtrl& list, int item)
{
    list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// A press and release on the list's client point.
inline void ClickAt(CListCtrl& list, CPoint point)
{
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

// The label of a colour list's current entry.
inline CString CurrentLabel(const CColorCombo& combo)
{
    const ColorComboItem* item = combo.SelectedItem();
    return item ? item->Label : CString("(none)");
}

// The pixels a picture static shows.
inline vistrel::PixelBuffer Pixels(HBITMAP picture)
{
    return picture ? vistrel::BitmapPixels(picture) : vistrel::PixelBuffer();
}
inline uint32_t Rgb(uint32_t argb)
{
    return argb & 0x00FFFFFFu;
}

} // namespace fill_shadow_test
