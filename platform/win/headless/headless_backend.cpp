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
    PumpMessages();
    for (;;) {
        uint64_t due = NextTimerDue();
        if (due > target)
            break;
        now_ = std::max(now_, due);
        FireDueTimers();
        PumpMessages();
    }
    now_ = target;
}

namespace {

void PaintTree(CWnd* w)
{
    if (!w->IsWindowVisible())
        return;
    HWND h = w->m_hWnd;
    w->UpdateWindow();
    if (CWnd::FromHandle(h) != w)
        return;
    std::vector<HWND> kids;
    for (CWnd* c : w->Children())
        kids.push_back(c->m_hWnd);
    for (HWND k : kids)
        if (CWnd* c = CWnd::FromHandle(k))
            PaintTree(c);
}

} // namespace

void HeadlessBackend::PaintAll()
{
    PumpMessages();
    for (CWnd* w : TopLevelWindows())
        PaintTree(w);
}

int HeadlessBackend::MessageBox(CWnd*, const std::string& text, const std::string& caption, UINT type)
{
    MessageBoxRecord rec{text, caption, type, 0};
    int def;
    switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        def = IDYES;
        break;
    default:
        def = IDOK;
        break;
    }
    rec.answer = onMessageBox ? onMessageBox(rec) : def;
    log_.push_back(rec);
    return rec.answer;
}

void HeadlessBackend::DialogReady(CDialog* dialog)
{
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

Gdiplus::Surface* HeadlessBackend::PaintSurface(CWnd* w)
{
    CRect r;
    w->GetClientRect(&r);
    if (r.IsRectEmpty())
        return nullptr;
    auto& slot = surfaces_[w->m_hWnd];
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

bool HeadlessBackend::PrintDialog(CWnd*, PrintDialogRequest& request)
{
    return onPrintDialog ? onPrintDialog(request) : false;
}

void HeadlessBackend::Reset()
{
    log_.clear();
    onMessageBox = nullptr;
    onDialog = nullptr;
    onFileDialog = nullptr;
    onColorDialog = nullptr;
    onPrintDialog = nullptr;
    onPopupMenu = nullptr;
    ResetInputState();
}

} // namespace vistrel
