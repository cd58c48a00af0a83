#pragma once
// The up-down control ("msctls_updown32"): a pair of arrows that step a position within a range.
// Before each step the parent gets UDN_DELTAPOS with the position and the step; a non-zero answer
// refuses it. After the step it gets WM_VSCROLL (WM_HSCROLL with UDS_HORZ) with SB_THUMBPOSITION,
// and SB_ENDSCROLL when the button is released. A buddy window (UDS_AUTOBUDDY: the previous
// sibling) shows the position as text with UDS_SETBUDDYINT. It paints itself through CDC.

#include "platform/win/wnd.h"

constexpr const char* UPDOWN_CLASS = "msctls_updown32";

// Styles.
constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_HORZ = 0x0040;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

// Messages.
constexpr unsigned UDM_SETRANGE = WM_USER + 101;
constexpr unsigned UDM_GETRANGE = WM_USER + 102;
constexpr unsigned UDM_SETPOS = WM_USER + 103;
constexpr unsigned UDM_GETPOS = WM_USER + 104;
constexpr unsigned UDM_SETBUDDY = WM_USER + 105;
constexpr unsigned UDM_GETBUDDY = WM_USER + 106;
constexpr unsigned UDM_SETACCEL = WM_USER + 107;
constexpr unsigned UDM_GETACCEL = WM_USER + 108;
constexpr unsigned UDM_SETBASE = WM_USER + 109;
constexpr unsigned UDM_GETBASE = WM_USER + 110;
constexpr unsigned UDM_SETRANGE32 = WM_USER + 111;
constexpr unsigned UDM_GETRANGE32 = WM_USER + 112;
constexpr unsigned UDM_SETPOS32 = WM_USER + 113;
constexpr unsigned UDM_GETPOS32 = WM_USER + 114;

// The notification.
constexpr UINT UDN_FIRST = UINT(-721);
constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;

struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;   // the position before the step
    int iDelta = 0; // the step proposed
};
using LPNMUPDOWN = NMUPDOWN*;

// One step of acceleration: after nSec seconds of holding, steps of nInc.
struct UDACCEL {
    UINT nSec = 0;
    UINT nInc = 1;
};

class CSpinButtonCtrl : public CWnd {
public:
    CSpinButtonCtrl();

    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The range from lower (the down arrow's end) to upper (the up arrow's end); lower may exceed
    // upper, and then the up arrow decreases the position. Default 100 to 0, as the system's.
    void SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& lower, int& upper) const;
    void GetRange32(int& lower, int& upper) const { GetRange(lower, upper); }
    // The program's position, kept within the range; returns the old one. The buddy shows it.
    int SetPos(int nPos);
    int SetPos32(int nPos) { return SetPos(nPos); }
    // The position, signed (the system's UDM_GETPOS packs it into 16 bits; here it is the whole value).
    int GetPos() const;
    int GetPos32() const { return GetPos(); }
    // 10 or 16; returns the old base, or 0 for another one (which is refused).
    int SetBase(int nBase);
    int GetBase() const { return m_base; }
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;
    BOOL SetAccel(int nAccel, const UDACCEL* pAccel);
    UINT GetAccel(int nAccel, UDACCEL* pAccel) const;

    // The arrows' rectangles in client coordinates: the one toward the upper end, then the other.
    CRect UpperArrowRect() const;
    CRect LowerArrowRect() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Keeps the range, position, base, buddy and acceleration of the up-down control taken over.
    void CopyControlState(const CWnd& previous) override;

private:
    // One step by the user toward the upper end (up) or the lower end; false when it was refused.
    bool Step(bool up);
    void ShowInBuddy();
    // With UDS_SETBUDDYINT, a number the user typed into the buddy becomes the position.
    void ReadBuddy();
    void Align();
    int StepSize() const;
    void Paint(CDC& dc);

    int m_lower = 100;
    int m_upper = 0;
    int m_pos = 0;
    int m_base = 10;
    HWND m_buddy = nullptr;
    std::vector<UDACCEL> m_accel;
    // The arrow held down (0 none, 1 upper, -1 lower) and when the press began.
    int m_held = 0;
    DWORD m_heldSince = 0;
};
