// The system's colours, which a program may change (SetSysColors, followed by WM_SYSCOLORCHANGE), the
// brushes kept for them, and the system metrics.

#include "platform/win/dc.h"
#include "platform/win/window_backend.h"

#include <map>
#include <memory>

namespace {

COLORREF DefaultSysColor(int nIndex)
{
    switch (nIndex) {
    case COLOR_WINDOW:
    case COLOR_3DHILIGHT:
    case COLOR_HIGHLIGHTTEXT:
        return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_WINDOWFRAME:
    case COLOR_BTNTEXT:
    case COLOR_3DDKSHADOW:
        return RGB(0, 0, 0);
    case COLOR_HOTLIGHT:
        return RGB(0, 0, 255);
    case COLOR_3DFACE:
    case COLOR_3DLIGHT:
        return RGB(192, 192, 192);
    case COLOR_3DSHADOW:
    case COLOR_GRAYTEXT:
        return RGB(128, 128, 128);
    case COLOR_HIGHLIGHT:
        return RGB(0, 0, 128);
    default:
        return RGB(192, 192, 192);
    }
}

// The colours a program set, by index; the others keep their defaults.
std::map<int, COLORREF>& ChangedColors()
{
    static std::map<int, COLORREF> colors;
    return colors;
}

} // namespace

COLORREF GetSysColor(int nIndex)
{
    const auto& changed = ChangedColors();
    const auto it = changed.find(nIndex);
    return it != changed.end() ? it->second : DefaultSysColor(nIndex);
}

HBRUSH GetSysColorBrush(int nIndex)
{
    static std::map<int, std::unique_ptr<CBrush>> brushes;
    auto& brush = brushes[nIndex];
    if (!brush)
        brush = std::make_unique<CBrush>();
    // The one brush of the index takes the colour the index has now.
    brush->CreateSolidBrush(GetSysColor(nIndex));
    return brush->m_hObject;
}

BOOL SetSysColors(int cElements, const int* lpaElements, const COLORREF* lpaRgbValues)
{
    if (cElements < 0 || (cElements > 0 && (!lpaElements || !lpaRgbValues)))
        return FALSE;
    for (int i = 0; i < cElements; ++i)
        ChangedColors()[lpaElements[i]] = lpaRgbValues[i] & 0xFFFFFF;
    for (CWnd* top : vistrel::TopLevelWindows())
        if (CWnd::FromHandle(top->m_hWnd))
            top->SendMessage(WM_SYSCOLORCHANGE);
    return TRUE;
}

void vistrel::ResetSysColors()
{
    ChangedColors().clear();
}

int GetSystemMetrics(int nIndex)
{
    switch (nIndex) {
    case SM_CXSCREEN:
        return vistrel::Backend().ScreenSize().cx;
    case SM_CYSCREEN:
        return vistrel::Backend().ScreenSize().cy;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 16;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return 75;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    default:
        return 0;
    }
}
