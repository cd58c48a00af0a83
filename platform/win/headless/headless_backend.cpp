/*
 * Runs windows without a display: time moves only when told to, painting goes into per-window
 * memory surfaces, and modal requests are answered by hooks or fixed defaults. A loop that runs
 * out of messages takes its next step from LoopScript, while AdvanceClock moves time and fires
 * timers between pumps. Paints fill surfaces_ by window handle; Snapshot reads one surface and
 * CaptureWindow layers a window's tree from them.
 */
#include "platform/win/headless/headless_backend.h"

#include "platform/gfx/surface.h"
#include "platform/win/dc.h"
#include "platform/win/dialog.h"

#include <algorithm>

namespace vistrel {

std::unique_ptr<WindowBackend> MakeHeadlessBackend()
{
    return std::make_unique<HeadlessBackend>();
}

HeadlessBackend& HeadlessBackend::Install()
{
    // A headless backend already in use is returned as it is, with its clock, hooks and logs;
    // Reset is a separate call.
    if (auto* h = dynamic_cast<HeadlessBackend*>(&Backend()))
        return *h;
    auto fresh = std::make_unique<HeadlessBackend>();
    HeadlessBackend* p = fresh.get();
    SetBackend(std::move(fresh));
    return *p;
}

void HeadlessBackend::AdvanceClock(uint64_t ms)
{
    const uint64_t target = now_ + ms;
    if (DispatchHold::Active()) {
        // A waiting message read takes the due timers itself.
        now_ = target;
        return;
    }
    // Messages already queued are handled at the old time, before any timer fires.
    PumpMessages();
    for (;;) {
        uint64_t due = NextTimerDue();
        // A timer due exactly at the target still fires: from 1000, advancing by 50 fires those
        // due at 1020 and 1050 but not one due at 1060.
        if (due > target)
            break;
        // An overdue timer fires at the current time, so the clock doesn't step back to its due
        // time.
        now_ = std::max(now_, due);
        FireDueTimers();
        PumpMessages();
    }
    now_ = target;
}

bool HeadlessBackend::WaitForEvents()
{
    if (LoopScript.empty())
        return false;
    // The step leaves the queue before it runs, so it can add steps or start a nested loop that
    // takes the following one.
    std::function<void()> step = std::move(LoopScript.front());
    LoopScript.pop_front();
    if (step)
        step();
    return true;
}

void HeadlessBackend::PaintAll()
{
    PumpMessages();
    UpdateAllWindows();
}

int HeadlessBackend::MessageBox(CWnd*, const std::string& text, const std::string& caption, UINT type)
{
    MessageBoxRecord rec{text, caption, type, 0};
    rec.answer = onMessageBox ? onMessageBox(rec) : FirstButton(type);
    // Logged after the hook returns, so a box shown from within the hook comes earlier in the log.
    log_.push_back(rec);
    return rec.answer;
}

void HeadlessBackend::DialogReady(CDialog* dialog)
{
    // The handle is saved first because the hook may destroy the dialog; the lookup below must
    // find the same object before it is used.
    HWND h = dialog->m_hWnd;
    if (onDialog)
        onDialog(*dialog);
    // Nothing else can answer a headless dialog: one the hook left open is cancelled.
    if (CWnd::FromHandle(h) == dialog && dialog->IsModalLoopRunning())
        dialog->EndDialog(IDCANCEL);
}

bool HeadlessBackend::FileDialog(CWnd*, FileDialogRequest& request)
{
    return onFileDialog ? onFileDialog(request) : false;
}

bool HeadlessBackend::ColorDialog(CWnd*, ColorDialogRequest& request)
{
    return onColorDialog ? onColorDialog(request) : false;
}

UINT HeadlessBackend::TrackPopupMenu(CWnd*, const std::vector<PopupMenuItem>& items, POINT screen)
{
    return onPopupMenu ? onPopupMenu(items, screen) : 0;
}

void HeadlessBackend::WindowDestroyed(CWnd* w)
{
    surfaces_.erase(w->m_hWnd);
}

Gdiplus::Surface* HeadlessBackend::PaintSurface(CWnd* w, const RECT*)
{
    CRect r;
    w->GetClientRect(&r);
    if (r.IsRectEmpty())
        return nullptr;
    auto& slot = surfaces_[w->m_hWnd];
    // At an unchanged size the earlier pixels stay, so a partial repaint adds to them; a new size
    // starts again from opaque white.
    if (!slot || slot->Width() != r.Width() || slot->Height() != r.Height()) {
        slot = std::make_unique<Gdiplus::MemorySurface>(r.Width(), r.Height());
        slot->Clear(Gdiplus::Color(255, 255, 255, 255));
    }
    return slot.get();
}

PixelBuffer HeadlessBackend::Snapshot(CWnd* w) const
{
    auto it = surfaces_.find(w->m_hWnd);
    return it == surfaces_.end() ? PixelBuffer() : it->second->ReadPixels();
}

namespace {

void ComposeTree(const std::map<HWND, std::unique_ptr<Gdiplus::MemorySurface>>& surfaces, CWnd* w, int x, int y,
                 PixelBuffer& out)
{
    // The window's own pixels go down first and its children's overwrite them; whatever falls
    // outside the output is dropped.
    if (auto it = surfaces.find(w->m_hWnd); it != surfaces.end()) {
        PixelBuffer p = it->second->ReadPixels();
        for (int py = 0; py < p.Height(); ++py)
            for (int px = 0; px < p.Width(); ++px)
                if (out.Contains(x + px, y + py))
                    out.SetPixel(x + px, y + py, p.GetPixel(px, py));
    }
    for (CWnd* c : w->Children()) {
        if (!(c->GetStyle() & WS_VISIBLE))
            continue;
        CRect r;
        c->GetWindowRect(&r);
        w->ScreenToClient(&r);
        // Offsets add up down the tree: a child at 10 in a parent drawn at 5 lands at 15.
        ComposeTree(surfaces, c, x + r.left, y + r.top, out);
    }
}

} // namespace

PixelBuffer HeadlessBackend::CaptureWindow(CWnd* w)
{
    CRect r;
    w->GetClientRect(&r);
    PaintAll();
    PixelBuffer out(r.Width(), r.Height(), 0xFFFFFFFFu);
    if (!out.IsEmpty())
        ComposeTree(surfaces_, w, 0, 0, out);
    return out;
}

bool HeadlessBackend::PrintDialog(CWnd*, PrintDialogRequest& request)
{
    return onPrintDialog ? onPrintDialog(request) : false;
}

void HeadlessBackend::Reset()
{
    // The clock isn't set back here, so later code must measure from TickCount and not assume the
    // starting value.
    ClearHooks();
    ResetInputState();
    ResetSysColors();
    LoopScript.clear();
    readsRanDry_ = 0;
    openedDocuments_.clear();
    openedUrls_.clear();
    beeps_.clear();
    urlOpensFail_ = false;
}

} // namespace vistrel
