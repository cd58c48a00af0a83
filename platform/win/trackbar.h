#pragma once
// The trackbar control ("msctls_trackbar32"): a thumb on a channel between a minimum and a maximum,
// with tick marks. The user moves it with the mouse (dragging the thumb, or paging toward a press on
// the channel) and with the arrow, page, Home and End keys; each move reaches the parent as
// WM_HSCROLL (WM_VSCROLL for TBS_VERT) with the trackbar as its source. It paints itself through CDC
// on both backends.

#include "platform/win/wnd.h"

class CDataExchange;

constexpr const char* TRACKBAR_CLASS = "msctls_trackbar32";

// Styles.
constexpr DWORD TBS_AUTOTICKS = 0x0001;
constexpr DWORD TBS_VERT = 0x0002;
constexpr DWORD TBS_HORZ = 0x0000;
constexpr DWORD TBS_TOP = 0x0004;
constexpr DWORD TBS_BOTTOM = 0x0000;
constexpr DWORD TBS_LEFT = 0x0004;
constexpr DWORD TBS_RIGHT = 0x0000;
constexpr DWORD TBS_BOTH = 0x0008;
constexpr DWORD TBS_NOTICKS = 0x0010;
constexpr DWORD TBS_NOTHUMB = 0x0080;

// Messages.
constexpr unsigned TBM_GETPOS = WM_USER;
constexpr unsigned TBM_GETRANGEMIN = WM_USER + 1;
constexpr unsigned TBM_GETRANGEMAX = WM_USER + 2;
constexpr unsigned TBM_SETPOS = WM_USER + 5;
constexpr unsigned TBM_SETRANGE = WM_USER + 6;
constexpr unsigned TBM_SETRANGEMIN = WM_USER + 7;
constexpr unsigned TBM_SETRANGEMAX = WM_USER + 8;
constexpr unsigned TBM_CLEARTICS = WM_USER + 9;
constexpr unsigned TBM_GETNUMTICS = WM_USER + 16;
constexpr unsigned TBM_SETTICFREQ = WM_USER + 20;
constexpr unsigned TBM_SETPAGESIZE = WM_USER + 21;
constexpr unsigned TBM_GETPAGESIZE = WM_USER + 22;
constexpr unsigned TBM_SETLINESIZE = WM_USER + 23;
constexpr unsigned TBM_GETLINESIZE = WM_USER + 24;
constexpr unsigned TBM_GETTHUMBRECT = WM_USER + 25;
constexpr unsigned TBM_GETCHANNELRECT = WM_USER + 26;

// Scroll codes of the trackbar's WM_HSCROLL / WM_VSCROLL (LOWORD of wParam).
constexpr UINT TB_LINEUP = 0;
constexpr UINT TB_LINEDOWN = 1;
constexpr UINT TB_PAGEUP = 2;
constexpr UINT TB_PAGEDOWN = 3;
constexpr UINT TB_THUMBPOSITION = 4;
constexpr UINT TB_THUMBTRACK = 5;
constexpr UINT TB_TOP = 6;
constexpr UINT TB_BOTTOM = 7;
constexpr UINT TB_ENDTRACK = 8;

class CSliderCtrl : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Range (default 0 to 100); a position outside a new range is pulled into it.
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    void GetRange(int& nMin, int& nMax) const;
    void SetRangeMin(int nMin, BOOL bRedraw = FALSE) { SetRange(nMin, m_max, bRedraw); }
    void SetRangeMax(int nMax, BOOL bRedraw = FALSE) { SetRange(m_min, nMax, bRedraw); }
    int GetRangeMin() const { return m_min; }
    int GetRangeMax() const { return m_max; }
    // The program's move: kept within the range, no notification.
    void SetPos(int nPos);
    int GetPos() const { return m_pos; }
    // Ticks every nFreq positions from the minimum (with TBS_AUTOTICKS), the first and last always.
    void SetTicFreq(int nFreq);
    int GetTicFreq() const { return m_ticFreq; }
    // The number of tick marks drawn (0 without TBS_AUTOTICKS or with TBS_NOTICKS).
    int GetNumTics() const;
    void ClearTics(BOOL bRedraw = FALSE);
    // Page size (default a fifth of the range) and line size (default 1); each returns the old one.
    int SetPageSize(int nSize);
    int GetPageSize() const { return m_page; }
    int SetLineSize(int nSize);
    int GetLineSize() const { return m_line; }
    // Client coordinates of the thumb and of the channel.
    void GetThumbRect(LPRECT lprc) const;
    void GetChannelRect(LPRECT lprc) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Keeps the range, position, ticks, page and line sizes of the trackbar taken over.
    void CopyControlState(const CWnd& previous) override;

private:
    bool Vertical() const { return (GetStyle() & TBS_VERT) != 0; }
    bool HasTicks() const { return (GetStyle() & TBS_AUTOTICKS) && !(GetStyle() & TBS_NOTICKS); }
    // The client coordinate along the channel of a position, and the position nearest a coordinate.
    int Offset(int pos) const;
    int PosAt(int offset) const;
    // Moves the thumb by the user's action and tells the parent with code.
    void MoveBy(UINT code, int newPos);
    void Scroll(UINT code);
    // One page toward the pressed point while the button is held.
    void PageTowardPress();
    void Paint(CDC& dc);

    int m_min = 0;
    int m_max = 100;
    int m_pos = 0;
    int m_ticFreq = 1;
    bool m_ticsCleared = false;
    int m_page = 20;
    bool m_pageSet = false;
    int m_line = 1;
    // A press: dragging the thumb (with the press's distance from the thumb's centre) or paging.
    enum class Press { None, Thumb, Page } m_press = Press::None;
    int m_grabOffset = 0;
    CPoint m_pressPoint{0, 0};
};

// Exchanges the trackbar's position with value.
void DDX_Slider(CDataExchange* pDX, int nIDC, int& value);
