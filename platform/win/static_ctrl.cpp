// Static controls beyond text: rectangles and frames, etched lines, pictures centred in their frame,
// owner-drawn faces, and the notify style that decides whether a static takes the mouse.

#include "platform/win/controls.h"
#include "platform/win/dc.h"
#include "platform/win/icons.h"
#include "platform/win/window_backend.h"
#include "platform/win/window_colors.h"

#include <algorithm>

namespace {

constexpr DWORD kStaticType = 0x1F;

DWORD TypeOf(const CWnd* w)
{
    return w->GetStyle() & kStaticType;
}

// The bitmap drawn at (x, y) on dc at its own size.
void DrawBitmap(CDC& dc, HBITMAP h, int x, int y, CSize size)
{
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.Attach(h);
    CBitmap* old = mem.SelectObject(&bitmap);
    dc.BitBlt(x, y, size.cx, size.cy, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
    bitmap.Detach();
}

} // namespace

BEGIN_MESSAGE_MAP(CStatic, CWnd)
ON_MESSAGE(WM_NCHITTEST, HandleNcHitTest)
ON_MESSAGE(WM_PAINT, HandlePaint)
ON_MESSAGE(WM_LBUTTONDOWN, HandleLButtonDown)
ON_MESSAGE(STM_SETIMAGE, HandleSetImage)
ON_MESSAGE(STM_GETIMAGE, HandleGetImage)
END_MESSAGE_MAP()

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

BOOL CStatic::IsTextStatic() const
{
    const DWORD type = TypeOf(this);
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

HBITMAP CStatic::SetBitmap(HBITMAP hBitmap)
{
    return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}

void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM || TypeOf(this) != SS_OWNERDRAW)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *pResult = TRUE;
    return TRUE;
}

void CStatic::CopyControlState(const CWnd& previous)
{
    CWnd::CopyControlState(previous);
    auto* from = dynamic_cast<const CStatic*>(&previous);
    if (from && from->m_hBitmap)
        SetBitmap(from->m_hBitmap);
    if (from && from->m_hIcon)
        SetIcon(from->m_hIcon);
}

LRESULT CStatic::HandleNcHitTest(WPARAM, LPARAM)
{
    return (GetStyle() & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
}

LRESULT CStatic::HandleLButtonDown(WPARAM, LPARAM)
{
    if (GetStyle() & SS_NOTIFY)
        vistrel::NotifyParent(this, STN_CLICKED);
    return 0;
}

LRESULT CStatic::HandleSetImage(WPARAM type, LPARAM image)
{
    if (type == IMAGE_ICON)
        return SendMessage(STM_SETICON, WPARAM(image));
    if (type != IMAGE_BITMAP)
        return 0;
    HBITMAP old = m_hBitmap;
    m_hBitmap = reinterpret_cast<HBITMAP>(image);
    Invalidate();
    vistrel::Backend().WindowChanged(this);
    return reinterpret_cast<LRESULT>(old);
}

LRESULT CStatic::HandleGetImage(WPARAM type, LPARAM)
{
    return type == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(m_hBitmap)
           : type == IMAGE_ICON ? reinterpret_cast<LRESULT>(m_hIcon)
                                : 0;
}

void CStatic::PaintText(CDC& dc, const CRect& rc)
{
    // The parent's colour answer decides the background and the text's colours.
    CFont* font = GetFont();
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    HBRUSH answer = nullptr;
    if (CWnd* parent = GetParent(); parent && parent->m_hWnd)
        answer = reinterpret_cast<HBRUSH>(parent->SendMessage(
            WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), reinterpret_cast<LPARAM>(m_hWnd)));
    else
        answer = vistrel::DefaultCtlColor(dc.GetSafeHdc(), WM_CTLCOLORSTATIC);
    if (CBrush* brush = CBrush::FromHandle(answer); brush && !brush->m_bNull)
        dc.FillSolidRect(&rc, brush->m_color);
    const DWORD type = TypeOf(this);
    UINT format = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    format |= (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) ? DT_SINGLELINE : DT_WORDBREAK;
    if (GetStyle() & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    if (GetStyle() & SS_CENTERIMAGE)
        format |= DT_VCENTER | DT_SINGLELINE;
    if (!IsWindowEnabled())
        dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    CRect text = rc;
    const CString caption(GetWindowText());
    dc.DrawText(caption, &text, format);
    if (oldFont)
        dc.SelectObject(oldFont);
}

LRESULT CStatic::HandlePaint(WPARAM, LPARAM)
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (IsTextStatic()) {
        PaintText(dc, rc);
        return 0;
    }
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW), light = GetSysColor(COLOR_3DHILIGHT);
    if (TypeOf(this) != SS_OWNERDRAW) {
        // What the parent's colour answer gives (the dialog's face by default) under frames and lines.
        const vistrel::ControlColors colors = vistrel::QueryControlColors(this, WM_CTLCOLORSTATIC);
        if (colors.hasBrush)
            dc.FillSolidRect(&rc, colors.brush);
    }
    if (GetStyle() & SS_SUNKEN) {
        dc.Draw3dRect(&rc, shadow, light);
        rc.DeflateRect(1, 1);
    }
    switch (TypeOf(this)) {
    case SS_BLACKRECT:
        dc.FillSolidRect(&rc, GetSysColor(COLOR_WINDOWFRAME));
        break;
    case SS_GRAYRECT:
        dc.FillSolidRect(&rc, shadow);
        break;
    case SS_WHITERECT:
        dc.FillSolidRect(&rc, GetSysColor(COLOR_WINDOW));
        break;
    case SS_BLACKFRAME:
        dc.Draw3dRect(&rc, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
        break;
    case SS_GRAYFRAME:
        dc.Draw3dRect(&rc, shadow, shadow);
        break;
    case SS_WHITEFRAME:
        dc.Draw3dRect(&rc, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW));
        break;
    case SS_ETCHEDHORZ:
        // A groove: the shadow line over the light one.
        dc.FillSolidRect(rc.left, rc.top, rc.Width(), 1, shadow);
        dc.FillSolidRect(rc.left, rc.top + 1, rc.Width(), 1, light);
        break;
    case SS_ETCHEDVERT:
        dc.FillSolidRect(rc.left, rc.top, 1, rc.Height(), shadow);
        dc.FillSolidRect(rc.left + 1, rc.top, 1, rc.Height(), light);
        break;
    case SS_ETCHEDFRAME: {
        dc.Draw3dRect(&rc, shadow, light);
        CRect inner = rc;
        inner.DeflateRect(1, 1);
        dc.Draw3dRect(&inner, light, shadow);
        break;
    }
    case SS_BITMAP: {
        const vistrel::PixelBuffer px = m_hBitmap ? vistrel::BitmapPixels(m_hBitmap) : vistrel::PixelBuffer();
        if (px.IsEmpty())
            break;
        const CSize size(px.Width(), px.Height());
        if (GetStyle() & SS_CENTERIMAGE) {
            // Centred; the rest takes the picture's top-left colour.
            const uint32_t corner = px.GetPixel(0, 0);
            dc.FillSolidRect(&rc, RGB((corner >> 16) & 0xFF, (corner >> 8) & 0xFF, corner & 0xFF));
            DrawBitmap(dc, m_hBitmap, rc.left + (rc.Width() - size.cx) / 2, rc.top + (rc.Height() - size.cy) / 2, size);
        } else {
            DrawBitmap(dc, m_hBitmap, rc.left, rc.top, size);
        }
        break;
    }
    case SS_OWNERDRAW: {
        UINT state = IsWindowEnabled() ? 0 : ODS_DISABLED;
        vistrel::SendDrawItem(this, ODT_STATIC, dc, 0, ODA_DRAWENTIRE, state, rc, 0);
        break;
    }
    default:
        break;
    }
    return 0;
}
