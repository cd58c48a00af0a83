#include "platform/win/up_down.h"

#include "platform/base/number_text.h"
#include "platform/win/control_paint.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

constexpr UINT_PTR kRepeatTimer = 0x5544; // steps again while an arrow is held
constexpr UINT kFirstRepeat = 400;        // milliseconds before the first repeated step
constexpr UINT kRepeat = 100;             // and between the later ones

} // namespace

CSpinButtonCtrl::CSpinButtonCtrl() : m_accel{{0, 1}, {2, 5}, {5, 20}} {}

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(UPDOWN_CLASS, "", dwStyle, rect, pParentWnd, nID);
}

// ---------------------------------------------------------------------------------------------
// State

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper)
{
    m_lower = nLower;
    m_upper = nUpper;
    m_pos = std::clamp(m_pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    if (m_hWnd)
        Invalidate();
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    lower = m_lower;
    upper = m_upper;
}

int CSpinButtonCtrl::SetPos(int nPos)
{
    const int old = m_pos;
    m_pos = std::clamp(nPos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    ShowInBuddy();
    return old;
}

int CSpinButtonCtrl::GetPos() const
{
    return m_pos;
}

int CSpinButtonCtrl::SetBase(int nBase)
{
    if (nBase != 10 && nBase != 16)
        return 0;
    const int old = m_base;
    m_base = nBase;
    ShowInBuddy();
    return old;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy)
{
    CWnd* old = GetBuddy();
    m_buddy = pWndBuddy ? pWndBuddy->m_hWnd : nullptr;
    Align();
    ShowInBuddy();
    return old;
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    return CWnd::FromHandle(m_buddy);
}

BOOL CSpinButtonCtrl::SetAccel(int nAccel, const UDACCEL* pAccel)
{
    if (nAccel <= 0 || !pAccel)
        return FALSE;
    m_accel.assign(pAccel, pAccel + nAccel);
    return TRUE;
}

UINT CSpinButtonCtrl::GetAccel(int nAccel, UDACCEL* pAccel) const
{
    if (pAccel)
        for (int i = 0; i < nAccel && i < int(m_accel.size()); ++i)
            pAccel[i] = m_accel[size_t(i)];
    return UINT(m_accel.size());
}

// ---------------------------------------------------------------------------------------------
// The buddy

void CSpinButtonCtrl::ShowInBuddy()
{
    CWnd* buddy = GetBuddy();
    if (!buddy || !(GetStyle() & UDS_SETBUDDYINT))
        return;
    if (m_base == 16) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%04X", unsigned(m_pos));
        buddy->SetWindowText(text);
    } else {
        buddy->SetWindowText(vistrel::FormatInt(m_pos));
    }
}

void CSpinButtonCtrl::ReadBuddy()
{
    CWnd* buddy = GetBuddy();
    if (!buddy || !(GetStyle() & UDS_SETBUDDYINT))
        return;
    std::string text = buddy->GetWindowText();
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    if (m_base == 10)
        text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    const char* p = text.c_str();
    const char* end = p + text.size();
    int base = 10;
    if (m_base == 16) {
        base = 16;
        if (text.size() > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
            p += 2;
    }
    long long v = 0;
    auto [stop, ec] = std::from_chars(p, end, v, base);
    if (ec != std::errc() || stop != end || p == end)
        return; // not a number: the position stays
    m_pos = int(std::clamp<long long>(v, std::min(m_lower, m_upper), std::max(m_lower, m_upper)));
}

void CSpinButtonCtrl::Align()
{
    CWnd* buddy = GetBuddy();
    const DWORD align = GetStyle() & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT);
    if (!buddy || !align || !m_hWnd || buddy->GetParent() != GetParent())
        return;
    // The arrows take the buddy's height at its right (left) edge, and the buddy gives up their width.
    CRect b, mine;
    buddy->GetWindowRect(&b);
    GetWindowRect(&mine);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&b);
    const int w = mine.Width();
    if (align & UDS_ALIGNRIGHT) {
        buddy->MoveWindow(b.left, b.top, std::max(0, b.Width() - w), b.Height());
        MoveWindow(b.right - w, b.top, w, b.Height());
    } else {
        buddy->MoveWindow(b.left + w, b.top, std::max(0, b.Width() - w), b.Height());
        MoveWindow(b.left, b.top, w, b.Height());
    }
}

// ---------------------------------------------------------------------------------------------
// Steps

int CSpinButtonCtrl::StepSize() const
{
    const DWORD held = m_held ? GetTickCount() - m_heldSince : 0;
    UINT inc = 1;
    for (const UDACCEL& a : m_accel)
        if (held >= a.nSec * 1000)
            inc = a.nInc;
    return int(inc);
}

bool CSpinButtonCtrl::Step(bool up)
{
    ReadBuddy();
    // The upper arrow moves toward the upper end, whichever way the range runs.
    const int toward = m_upper >= m_lower ? 1 : -1;
    const int delta = (up ? toward : -toward) * StepSize();
    NMUPDOWN nm;
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
    nm.hdr.code = UDN_DELTAPOS;
    nm.iPos = m_pos;
    nm.iDelta = delta;
    HWND self = m_hWnd;
    CWnd* parent = GetParent();
    if (parent && parent->SendMessage(WM_NOTIFY, WPARAM(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&nm)) != 0)
        return false; // refused
    if (CWnd::FromHandle(self) != this)
        return false;
    const int lo = std::min(m_lower, m_upper), hi = std::max(m_lower, m_upper);
    long long next = (long long)m_pos + delta;
    if (next < lo || next > hi) {
        if (GetStyle() & UDS_WRAP)
            next = next < lo ? hi : lo;
        else
            next = std::clamp<long long>(next, lo, hi);
    }
    m_pos = int(next);
    ShowInBuddy();
    if (parent)
        parent->SendMessage((GetStyle() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                            MAKEWPARAM(SB_THUMBPOSITION, WORD(m_pos)), reinterpret_cast<LPARAM>(m_hWnd));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Painting

CRect CSpinButtonCtrl::UpperArrowRect() const
{
    CRect c;
    GetClientRect(&c);
    if (GetStyle() & UDS_HORZ)
        return CRect(c.left + c.Width() / 2, c.top, c.right, c.bottom);
    return CRect(c.left, c.top, c.right, c.top + c.Height() / 2);
}

CRect CSpinButtonCtrl::LowerArrowRect() const
{
    CRect c;
    GetClientRect(&c);
    if (GetStyle() & UDS_HORZ)
        return CRect(c.left, c.top, c.left + c.Width() / 2, c.bottom);
    return CRect(c.left, c.top + c.Height() / 2, c.right, c.bottom);
}

void CSpinButtonCtrl::Paint(CDC& dc)
{
    const bool horz = (GetStyle() & UDS_HORZ) != 0;
    const UINT inactive = IsWindowEnabled() ? 0 : DFCS_INACTIVE;
    CRect up = UpperArrowRect(), down = LowerArrowRect();
    dc.DrawFrameControl(&up, DFC_SCROLL,
                        (horz ? DFCS_SCROLLRIGHT : DFCS_SCROLLUP) | (m_held == 1 ? DFCS_PUSHED : 0) | inactive);
    dc.DrawFrameControl(&down, DFC_SCROLL,
                        (horz ? DFCS_SCROLLLEFT : DFCS_SCROLLDOWN) | (m_held == -1 ? DFCS_PUSHED : 0) | inactive);
}

// ---------------------------------------------------------------------------------------------
// Messages

void CSpinButtonCtrl::CopyControlState(const CWnd& previous)
{
    CWnd::CopyControlState(previous);
    auto* from = dynamic_cast<const CSpinButtonCtrl*>(&previous);
    if (!from)
        return;
    m_lower = from->m_lower;
    m_upper = from->m_upper;
    m_pos = from->m_pos;
    m_base = from->m_base;
    m_accel = from->m_accel;
    // The buddy as it stands, without aligning again: the control already sits where the old one did.
    m_buddy = from->m_buddy;
    Invalidate();
}

LRESULT CSpinButtonCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (GetStyle() & UDS_AUTOBUDDY)
            if (CWnd* parent = GetParent()) {
                const auto& sib = parent->Children();
                // A member object taking the place of an up-down control (made over it with its style)
                // chooses no buddy: it keeps that one's (CopyControlState).
                CRect mine;
                GetWindowRect(&mine);
                auto twin = std::find_if(sib.begin(), sib.end(), [&](CWnd* w) {
                    CRect r;
                    auto* other = dynamic_cast<CSpinButtonCtrl*>(w);
                    return other && other != this && other->GetStyle() == GetStyle() &&
                           (other->GetWindowRect(&r), r == mine);
                });
                auto it = std::find(sib.begin(), sib.end(), this);
                if (twin == sib.end() && it != sib.end() && it != sib.begin())
                    SetBuddy(*(it - 1)); // otherwise the sibling made just before
            }
        break;
    case UDM_SETRANGE:
        SetRange32(int(short(HIWORD(lParam))), int(short(LOWORD(lParam))));
        return 0;
    case UDM_GETRANGE:
        return LRESULT(DWORD(MAKELONG(WORD(m_upper), WORD(m_lower))));
    case UDM_SETRANGE32:
        SetRange32(int(wParam), int(lParam));
        return 0;
    case UDM_GETRANGE32:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = m_lower;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = m_upper;
        return 0;
    case UDM_SETPOS:
        return SetPos(int(short(LOWORD(lParam))));
    case UDM_SETPOS32:
        return SetPos(int(lParam));
    case UDM_GETPOS:
    case UDM_GETPOS32:
        ReadBuddy();
        if (message == UDM_GETPOS32 && lParam)
            *reinterpret_cast<BOOL*>(lParam) = FALSE;
        return m_pos;
    case UDM_SETBASE:
        return SetBase(int(wParam));
    case UDM_GETBASE:
        return m_base;
    case UDM_SETBUDDY: {
        CWnd* old = SetBuddy(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
        return reinterpret_cast<LRESULT>(old ? old->m_hWnd : nullptr);
    }
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(m_buddy);
    case UDM_SETACCEL:
        return SetAccel(int(wParam), reinterpret_cast<const UDACCEL*>(lParam));
    case UDM_GETACCEL:
        return LRESULT(GetAccel(int(wParam), reinterpret_cast<UDACCEL*>(lParam)));
    case WM_PAINT:
        vistrel::PaintControl(*this, wParam, [this](CDC& dc) { Paint(dc); });
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_LBUTTONDOWN: {
        const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        const bool up = UpperArrowRect().PtInRect(pt) != FALSE;
        if (!up && !LowerArrowRect().PtInRect(pt))
            return 0;
        m_held = up ? 1 : -1;
        m_heldSince = GetTickCount();
        SetCapture();
        Invalidate();
        HWND self = m_hWnd;
        Step(up);
        if (CWnd::FromHandle(self) == this && m_held)
            SetTimer(kRepeatTimer, kFirstRepeat);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kRepeatTimer) {
            if (!m_held) {
                KillTimer(kRepeatTimer);
                return 0;
            }
            // Steps repeat only while the pointer stays over the held arrow.
            CPoint p;
            GetCursorPos(&p);
            ScreenToClient(&p);
            const CRect arrow = m_held == 1 ? UpperArrowRect() : LowerArrowRect();
            SetTimer(kRepeatTimer, kRepeat);
            if (arrow.PtInRect(p))
                Step(m_held == 1);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
        if (!m_held || (message == WM_CAPTURECHANGED && reinterpret_cast<HWND>(lParam) == m_hWnd))
            break;
        m_held = 0;
        KillTimer(kRepeatTimer);
        Invalidate();
        if (message == WM_LBUTTONUP && GetCapture() == this)
            ReleaseCapture();
        if (CWnd* parent = GetParent())
            parent->SendMessage((GetStyle() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                                MAKEWPARAM(SB_ENDSCROLL, WORD(m_pos)), reinterpret_cast<LPARAM>(m_hWnd));
        return 0;
    }
    case WM_DESTROY:
        KillTimer(kRepeatTimer);
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
