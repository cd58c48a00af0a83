#include "platform/win/toolbar.h"

#include "platform/win/dc.h"

#include <map>

namespace {

std::map<UINT, const ToolBarTemplate*>& ToolBars()
{
    static auto* m = new std::map<UINT, const ToolBarTemplate*>;
    return *m;
}

std::map<UINT, std::string>& Strings()
{
    static auto* m = new std::map<UINT, std::string>;
    return *m;
}

// Update-UI for one toolbar button.
class CToolCmdUI : public CCmdUI {
public:
    std::vector<UINT>* styles = nullptr;
    CWnd* bar = nullptr;
    void Enable(BOOL bOn) override
    {
        UINT& s = (*styles)[m_nIndex];
        UINT n = bOn ? (s & ~TBBS_DISABLED) : (s | TBBS_DISABLED);
        if (n != s) {
            s = n;
            bar->Invalidate();
        }
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override
    {
        UINT& s = (*styles)[m_nIndex];
        UINT n = nCheck ? (s | TBBS_CHECKED) : (s & ~TBBS_CHECKED);
        if (n != s) {
            s = n;
            bar->Invalidate();
        }
    }
    void SetText(LPCTSTR) override {}
};

} // namespace

void vistrel::RegisterToolBarTemplate(const ToolBarTemplate* t)
{
    if (t)
        ToolBars()[t->id] = t;
}

void vistrel::RegisterString(UINT id, const std::string& text)
{
    Strings()[id] = text;
}

BOOL AfxLoadString(UINT nID, CString& rString)
{
    auto it = Strings().find(nID);
    if (it == Strings().end())
        return FALSE;
    rString = CString(it->second);
    return TRUE;
}

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_PAINT()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, CRect, UINT nID)
{
    if (!pParentWnd)
        return FALSE;
    m_dwBarStyle = dwStyle & 0xFFFF;
    CRect r(0, 0, 100, kButtonHeight + 4);
    if (!CWnd::Create(nullptr, nullptr, (dwStyle & 0xFFFF0000u) | WS_CHILD, r, pParentWnd, nID))
        return FALSE;
    if (auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd))
        frame->AddControlBar(this);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    auto it = ToolBars().find(nIDResource);
    if (it == ToolBars().end())
        return FALSE;
    m_strip = it->second->strip;
    m_key = it->second->keyColor;
    return SetButtons(it->second->items.data(), int(it->second->items.size()));
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    m_buttons.clear();
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        Button b;
        if (!lpIDArray || lpIDArray[i] == 0) {
            b.style = TBBS_SEPARATOR;
            b.image = kSeparatorWidth;
        } else {
            b.id = lpIDArray[i];
            b.image = image++;
        }
        m_buttons.push_back(b);
    }
    Invalidate();
    return TRUE;
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].id == nIDFind && !(m_buttons[i].style & TBBS_SEPARATOR))
            return int(i);
    return -1;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[size_t(nIndex)].id : 0;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    *lpRect = CRect(0, 0, 0, 0);
    int x = 2;
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[size_t(i)];
        int w = (b.style & TBBS_SEPARATOR) ? b.image : kButtonWidth;
        if (i == nIndex) {
            *lpRect = CRect(x, 2, x + w, 2 + kButtonHeight);
            return;
        }
        x += w;
    }
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[size_t(nIndex)].style : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    if (nIndex >= 0 && nIndex < GetCount()) {
        m_buttons[size_t(nIndex)].style = nStyle;
        Invalidate();
    }
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    m_buttons[size_t(nIndex)] = Button{nID, nStyle, iImage < 0 ? 0 : iImage};
    Invalidate();
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    nID = nStyle = 0;
    iImage = 0;
    if (nIndex >= 0 && nIndex < GetCount()) {
        nID = m_buttons[size_t(nIndex)].id;
        nStyle = m_buttons[size_t(nIndex)].style;
        iImage = m_buttons[size_t(nIndex)].image;
    }
}

CString CToolBar::GetToolTipText(UINT nID) const
{
    CString s;
    if (!AfxLoadString(nID, s))
        return CString();
    int nl = s.Find('\n');
    return nl < 0 ? s : s.Mid(nl + 1);
}

CSize CToolBar::CalcFixedLayout(BOOL, BOOL)
{
    CRect r;
    if (CWnd* p = GetParent())
        p->GetClientRect(&r);
    return CSize(r.Width(), kButtonHeight + 4);
}

int CToolBar::HitTest(CPoint p) const
{
    for (int i = 0; i < GetCount(); ++i) {
        CRect r;
        GetItemRect(i, &r);
        if (r.PtInRect(p) && !(m_buttons[size_t(i)].style & TBBS_SEPARATOR))
            return i;
    }
    return -1;
}

void CToolBar::PressButton(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    const Button b = m_buttons[size_t(nIndex)];
    if ((b.style & (TBBS_SEPARATOR | TBBS_DISABLED)) != 0)
        return;
    CWnd* owner = GetOwner();
    if (!owner)
        return;
    if (b.style & TBBS_DROPDOWN) {
        NMTOOLBAR nm;
        nm.hdr.hwndFrom = m_hWnd;
        nm.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
        nm.hdr.code = UINT(TBN_DROPDOWN);
        nm.iItem = int(b.id);
        GetItemRect(nIndex, &nm.rcButton);
        owner->SendMessage(WM_NOTIFY, WPARAM(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&nm));
        return;
    }
    owner->SendMessage(WM_COMMAND, MAKEWPARAM(int(b.id), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

void CToolBar::OnLButtonDown(UINT, CPoint point)
{
    m_pressed = HitTest(point);
    if (m_pressed < 0)
        return;
    if (m_buttons[size_t(m_pressed)].style & TBBS_DROPDOWN) {
        // A drop-down button acts on the press.
        int i = m_pressed;
        m_pressed = -1;
        PressButton(i);
        return;
    }
    SetCapture();
}

void CToolBar::OnLButtonUp(UINT, CPoint point)
{
    int i = m_pressed;
    m_pressed = -1;
    if (GetCapture() == this)
        ReleaseCapture();
    if (i >= 0 && HitTest(point) == i)
        PressButton(i);
}

void CToolBar::OnPaint()
{
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, GetSysColor(COLOR_3DFACE));
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[size_t(i)];
        if (b.style & TBBS_SEPARATOR)
            continue;
        CRect br;
        GetItemRect(i, &br);
        if (b.style & TBBS_CHECKED)
            dc.Draw3dRect(&br, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT));
        // The picture: strip pixels except the key colour, greyed when disabled.
        if (m_strip.IsEmpty())
            continue;
        int sx = b.image * 16;
        int ox = br.left + (br.Width() - 16) / 2, oy = br.top + (br.Height() - 15) / 2;
        for (int y = 0; y < std::min(16, m_strip.Height()); ++y)
            for (int x = 0; x < 16 && sx + x < m_strip.Width(); ++x) {
                uint32_t p = m_strip.GetPixel(sx + x, y);
                COLORREF c = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
                if (c == m_key)
                    continue;
                dc.SetPixel(ox + x, oy + y, (b.style & TBBS_DISABLED) ? GetSysColor(COLOR_3DSHADOW) : c);
            }
    }
}

LRESULT CToolBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    CWnd* owner = GetOwner();
    if (!owner || !(GetStyle() & WS_VISIBLE))
        return 0;
    std::vector<UINT> styles;
    for (const Button& b : m_buttons)
        styles.push_back(b.style);
    CToolCmdUI ui;
    ui.styles = &styles;
    ui.bar = this;
    for (int i = 0; i < GetCount(); ++i) {
        if (m_buttons[size_t(i)].style & TBBS_SEPARATOR)
            continue;
        ui.m_nIndex = UINT(i);
        ui.m_nID = m_buttons[size_t(i)].id;
        ui.DoUpdate(owner, BOOL(wParam));
    }
    for (int i = 0; i < GetCount(); ++i)
        m_buttons[size_t(i)].style = styles[size_t(i)];
    return 0;
}
