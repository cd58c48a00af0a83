/*
 * Keeps every icon in one process-wide table keyed by made-up handles, and serves loading,
 * drawing, window frames and icon statics from it. A load by resource id decodes the pictures
 * once, wraps them in an entry marked shared, and returns that same handle afterwards; icons made
 * from pixels are owned by their caller. Window frames and statics store just the handle, so each
 * use looks it up again and a handle that is no longer in the table yields no picture. Resource
 * tables must be registered before the ids in them can be loaded.
 */
#include "platform/win/icons.h"

#include "platform/gfx/graphics.h"
#include "platform/win/controls.h"
#include "platform/win/resources.h"
#include "platform/win/win_app.h"
#include "platform/win/window_backend.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <memory>

namespace vistrel {

namespace {

struct Icon {
    PixelBuffer large;
    PixelBuffer small;
    bool shared = false; // a loaded resource: lives for the process
};

struct IconState {
    std::map<UINT, const IconResource*> resources;
    // Filled by LoadIcon after a successful decode, so a repeated load costs one lookup and gives
    // an equal handle.
    std::map<UINT, HICON> loaded; // shared icons by resource id
    std::map<HICON, std::unique_ptr<Icon>> icons;
    // Counts up and is never wound back, so a destroyed icon's handle does not come to mean a
    // newer icon.
    uintptr_t nextHandle = 0x7100000;
    // Handles only: the entry does not own the icons, and erasing it leaves them in the table.
    struct Frame {
        HICON big = nullptr;
        HICON small = nullptr;
    };
    std::map<HWND, Frame> windows;
};

IconState& State()
{
    // Allocated once and never freed, so icon handles still resolve for code that runs while other
    // statics are being destroyed.
    static auto* s = new IconState;
    return *s;
}

Icon* Find(HICON h)
{
    auto& icons = State().icons;
    auto it = icons.find(h);
    return it == icons.end() ? nullptr : it->second.get();
}

// The picture scaled to w x h by averaging the source pixels each target pixel covers (with their
// colours weighted by their alpha), so that a large icon gives a clean small one.
PixelBuffer Shrunk(const PixelBuffer& src, int w, int h)
{
    PixelBuffer out(w, h, 0);
    if (src.IsEmpty())
        return out;
    for (int y = 0; y < h; ++y) {
        // The source span of a target row is [y0, y1). Halving 32 rows to 16, row 3 covers source
        // rows 6 and 7. When the source is smaller than the target the span can come out empty (8
        // to 16, row 2 gives 1 to 1), so max widens it to one row and n stays above zero.
        const int y0 = y * src.Height() / h, y1 = std::max(y0 + 1, (y + 1) * src.Height() / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * src.Width() / w, x1 = std::max(x0 + 1, (x + 1) * src.Width() / w);
            uint64_t a = 0, r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const uint32_t p = src.GetPixel(sx, sy);
                    const uint32_t pa = p >> 24;
                    a += pa;
                    r += pa * ((p >> 16) & 0xFF);
                    g += pa * ((p >> 8) & 0xFF);
                    b += pa * (p & 0xFF);
                    ++n;
                }
            // A fully transparent block keeps the zero the buffer was filled with; going on would
            // divide by a zero alpha sum.
            if (a == 0)
                continue;
            // Alpha is averaged over all pixels, but colour is divided by the alpha sum, both
            // rounded to nearest. One opaque red pixel among three transparent ones gives alpha
            // (255 + 2) / 4 = 64 with red still 255, so edges fade without darkening.
            const uint32_t oa = uint32_t((a + n / 2) / n);
            out.SetPixel(x, y,
                         (oa << 24) | (uint32_t((r + a / 2) / a) << 16) | (uint32_t((g + a / 2) / a) << 8) |
                             uint32_t((b + a / 2) / a));
        }
    }
    return out;
}

HICON Add(std::unique_ptr<Icon> icon)
{
    auto& s = State();
    HICON h = reinterpret_cast<HICON>(s.nextHandle);
    s.nextHandle += 0x10;
    s.icons[h] = std::move(icon);
    return h;
}

} // namespace

void RegisterIconResources(const IconResource* table, size_t count)
{
    // Only the addresses of the entries are stored, so the table must outlive every later load. An
    // id that is already loaded keeps its first icon, because LoadIcon looks in its cache before
    // it looks here.
    for (size_t i = 0; table && i < count; ++i)
        State().resources[table[i].id] = &table[i];
}

HICON CreateIconFromPixels(const PixelBuffer& large, const PixelBuffer& small)
{
    if (large.IsEmpty())
        return nullptr;
    auto icon = std::make_unique<Icon>();
    icon->large = large;
    // The system's small icon size is used for the scaled copy; a small picture that is passed in
    // is kept at whatever size it has.
    icon->small = small.IsEmpty() ? Shrunk(large, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)) : small;
    return Add(std::move(icon));
}

bool IsIcon(HICON icon)
{
    return Find(icon) != nullptr;
}

PixelBuffer IconPixels(HICON icon, bool small)
{
    const Icon* i = Find(icon);
    if (!i)
        return {};
    return small ? i->small : i->large;
}

HICON WindowIcon(HWND window, bool big)
{
    auto& w = State().windows;
    auto it = w.find(window);
    if (it == w.end())
        return nullptr;
    return big ? it->second.big : it->second.small;
}

void ForgetWindowIcons(HWND window)
{
    State().windows.erase(window);
}

} // namespace vistrel

HICON LoadIcon(void*, LPCTSTR lpIconName)
{
    // Names given as strings are not supported: only a pointer that really carries a 16-bit id
    // passes.
    if (!IS_INTRESOURCE(lpIconName))
        return nullptr;
    auto& s = vistrel::State();
    const UINT id = UINT(reinterpret_cast<uintptr_t>(lpIconName));
    if (auto it = s.loaded.find(id); it != s.loaded.end())
        return it->second;
    // The failure returns from here on come before the cache is written, so an unknown id or a
    // picture that did not decode is tried afresh on the next call.
    auto res = s.resources.find(id);
    if (res == s.resources.end())
        return nullptr;
    vistrel::PixelBuffer large, small;
    const char* smallName = res->second->smallPicture ? res->second->smallPicture : "";
    // The small picture is optional, but one that is named must decode, or the whole load fails
    // rather than falling back to scaling.
    if (!vistrel::LoadEmbeddedPicture(res->second->picture ? res->second->picture : "", large) ||
        (*smallName && !vistrel::LoadEmbeddedPicture(smallName, small)))
        return nullptr;
    HICON h = vistrel::CreateIconFromPixels(large, small);
    // Marking the entry shared is what makes DestroyIcon leave it alone; otherwise one user could
    // destroy the handle the cache gives to all the others.
    if (auto* icon = vistrel::Find(h))
        icon->shared = true;
    s.loaded[id] = h;
    return h;
}

BOOL DestroyIcon(HICON hIcon)
{
    vistrel::Icon* icon = vistrel::Find(hIcon);
    if (!icon)
        return FALSE;
    // A shared icon still reports TRUE, so callers can treat both kinds alike.
    if (!icon->shared)
        vistrel::State().icons.erase(hIcon);
    return TRUE;
}

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon)
{
    const vistrel::Icon* icon = vistrel::Find(hIcon);
    if (!icon || !hDC || !CDC::FromHandle(hDC))
        return FALSE;
    vistrel::Gdiplus::Graphics g(hDC);
    vistrel::Gdiplus::Bitmap picture(icon->large);
    g.DrawImage(&picture, vistrel::Gdiplus::REAL(x), vistrel::Gdiplus::REAL(y),
                vistrel::Gdiplus::REAL(icon->large.Width()), vistrel::Gdiplus::REAL(icon->large.Height()));
    return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon)
{
    // The leading :: is needed, since inside the class the plain name finds this member and not
    // the global function.
    return ::DrawIcon(m_hDC, x, y, hIcon);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return ::LoadIcon(nullptr, MAKEINTRESOURCE(int(nIDResource)));
}

// ---------------------------------------------------------------------------------------------
// The frame's icons

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    // Sent as a message so that the window's own procedure sees the change; the result is the icon
    // that was replaced, which the caller may then destroy if it owns it.
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

HICON CWnd::GetIcon(BOOL bBigIcon) const
{
    return vistrel::WindowIcon(m_hWnd, bBigIcon != FALSE);
}

namespace vistrel {

// WM_SETICON's default handling: the window keeps the icon and the backend shows it.
LRESULT SetWindowIconMessage(CWnd* w, WPARAM which, HICON icon)
{
    // The first icon set on a window creates its entry with both slots null, so the old icon
    // returned then is null.
    auto& frame = State().windows[w->m_hWnd];
    // Any value other than ICON_BIG goes to the small slot.
    HICON& slot = which == ICON_BIG ? frame.big : frame.small;
    HICON old = slot;
    slot = icon;
    Backend().WindowChanged(w);
    return reinterpret_cast<LRESULT>(old);
}

} // namespace vistrel

// ---------------------------------------------------------------------------------------------
// The icon static

HICON CStatic::SetIcon(HICON hIcon)
{
    return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(hIcon)));
}

HICON CStatic::GetIcon() const
{
    return m_hIcon;
}

namespace {

// The icon a static's text names: "#128" or "128".
HICON IconOfText(const std::string& text)
{
    const char* p = text.c_str();
    if (*p == '#')
        ++p;
    unsigned id = 0;
    auto [end, ec] = std::from_chars(p, text.c_str() + text.size(), id);
    // The whole text has to be the number: "128x" stops early, "-1" does not parse as unsigned,
    // and too many digits give an error code. Zero and ids above 0xFFFF are refused because they
    // cannot travel as an integer resource.
    if (ec != std::errc() || end != text.c_str() + text.size() || id == 0 || id > 0xFFFF)
        return nullptr;
    return LoadIcon(nullptr, MAKEINTRESOURCE(int(id)));
}

} // namespace

LRESULT CStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The low five style bits hold a number, not flags, so they are compared as a whole: type 0x13
    // contains the bits of 0x3 but is not an icon static.
    const bool iconStyle = (GetStyle() & SS_TYPEMASK) == SS_ICON;
    auto fitIcon = [this]() {
        // With no icon the control keeps the size it has.
        if (!m_hIcon)
            return;
        const vistrel::PixelBuffer px = vistrel::IconPixels(m_hIcon);
        SetWindowPos(nullptr, 0, 0, px.Width(), px.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Invalidate();
    };
    switch (message) {
    case WM_CREATE:
        if (iconStyle) {
            m_hIcon = IconOfText(GetWindowText());
            fitIcon();
        }
        break;
    case STM_SETICON: {
        HICON old = m_hIcon;
        // A handle that is not in the table is stored as null, so later painting and sizing need
        // no further check. The control does not own the icon.
        m_hIcon = vistrel::IsIcon(reinterpret_cast<HICON>(wParam)) ? reinterpret_cast<HICON>(wParam) : nullptr;
        if (iconStyle)
            fitIcon();
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(m_hIcon);
    case WM_PAINT:
        if (iconStyle) {
            // The paint is taken over even when there is nothing to draw, and the base class is
            // not called.
            CPaintDC dc(this);
            if (m_hIcon)
                dc.DrawIcon(0, 0, m_hIcon);
            return 0;
        }
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
