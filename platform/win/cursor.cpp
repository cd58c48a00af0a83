#include "platform/win/cursor.h"

#include "platform/win/resources.h"
#include "platform/win/window_backend.h"

#include <map>
#include <memory>

namespace {

std::map<int, std::unique_ptr<HCURSOR__>>& SystemCursors()
{
    static auto* m = new std::map<int, std::unique_ptr<HCURSOR__>>;
    return *m;
}

std::map<int, std::unique_ptr<HCURSOR__>>& ResourceCursors()
{
    static auto* m = new std::map<int, std::unique_ptr<HCURSOR__>>;
    return *m;
}

HCURSOR g_current = nullptr;
vistrel::CaretState g_caret;

} // namespace

CWaitCursor::CWaitCursor() : m_previous(::SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}

CWaitCursor::~CWaitCursor()
{
    ::SetCursor(m_previous);
}

HCURSOR LoadCursor(void* hInstance, LPCTSTR lpCursorName)
{
    if (!IS_INTRESOURCE(lpCursorName))
        return nullptr;
    int id = int(reinterpret_cast<uintptr_t>(lpCursorName));
    if (hInstance == nullptr && id >= 32512 && id <= 32650) {
        auto& slot = SystemCursors()[id];
        if (!slot) {
            slot = std::make_unique<HCURSOR__>();
            slot->systemId = id;
        }
        return slot.get();
    }
    auto it = ResourceCursors().find(id);
    if (it != ResourceCursors().end())
        return it->second.get();
    return vistrel::FindCursorResource(id);
}

HCURSOR vistrel::RegisterCursorResource(int id, PixelBuffer picture, POINT hotSpot)
{
    auto c = std::make_unique<HCURSOR__>();
    c->picture = std::move(picture);
    c->hotSpot = hotSpot;
    c->resourceId = id;
    auto& slot = ResourceCursors()[id];
    if (!slot)
        slot = std::move(c);
    return slot.get();
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    HCURSOR old = g_current;
    g_current = hCursor;
    if (old != hCursor)
        vistrel::Backend().CursorChanged(hCursor);
    return old;
}

HCURSOR GetCursor()
{
    return g_current;
}

BOOL CreateCaret(CWnd* pWnd, int nWidth, int nHeight)
{
    if (!pWnd || !pWnd->m_hWnd)
        return FALSE;
    g_caret = vistrel::CaretState{pWnd->m_hWnd, CSize(nWidth ? nWidth : 1, nHeight), CPoint(0, 0), 1};
    return TRUE;
}

BOOL DestroyCaret()
{
    g_caret = vistrel::CaretState{};
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    if (!CWnd::FromHandle(g_caret.owner))
        return FALSE;
    g_caret.pos = CPoint(x, y);
    return TRUE;
}

CPoint GetCaretPos()
{
    return g_caret.pos;
}

BOOL ShowCaret(CWnd* pWnd)
{
    if (!CWnd::FromHandle(g_caret.owner) || (pWnd && pWnd->m_hWnd != g_caret.owner) || g_caret.hideCount == 0)
        return FALSE;
    --g_caret.hideCount;
    return TRUE;
}

BOOL HideCaret(CWnd* pWnd)
{
    if (!CWnd::FromHandle(g_caret.owner) || (pWnd && pWnd->m_hWnd != g_caret.owner))
        return FALSE;
    ++g_caret.hideCount;
    return TRUE;
}

const vistrel::CaretState& vistrel::Caret()
{
    return g_caret;
}
