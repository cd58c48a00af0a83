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

int CToolBar::ButtonWidth(int nIndex) const
{
    const Button& b = m_buttons[size_t(nIndex)];
    if (b.style & TBBS_SEPARATOR)
        return b.image;
    const bool arrow = (b.style & TBBS_DROPDOWN) && (m_ctrl.GetExtendedStyle() & TBSTYLE_EX_DRAWDDARROWS);
    return kButtonWidth + (arrow ? kDropArrowWidth : 0);
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    *lpRect = CRect(0, 0, 0, 0);
    int x = 2;
    for (int i = 0; i < GetCount(); ++i) {
        const int w = ButtonWidth(i);
        if (i == nIndex) {
            *lpRect = CRect(x, 2, x + w, 2 + kButtonHeight);
            return;
        }
        x += w;
    }
}

bool CToolBar::OnDropArrow(int nIndex, CPoint p) const
{
    if (nIndex < 0 || nIndex >= GetCount() || ButtonWidth(nIndex) <= kButtonWidth)
        return false;
    CRect r;
    GetItemRect(nIndex, &r);
    return p.x >= r.right - kDropArrowWidth;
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
    // The face of a drop-down button runs its command when arrows are drawn; otherwise the whole
    // button drops down.
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    const bool arrows = (m_ctrl.GetExtendedStyle() & TBSTYLE_EX_DRAWDDARROWS) != 0;
    Notify(nIndex, (m_buttons[size_t(nIndex)].style & TBBS_DROPDOWN) && !arrows);
}

void CToolBar::PressDropArrow(int nIndex)
{
    if (nIndex >= 0 && nIndex < GetCount() && (m_buttons[size_t(nIndex)].style & TBBS_DROPDOWN))
        Notify(nIndex, true);
}

void CToolBar::Notify(int nIndex, bool dropDown)
{
    const Button b = m_buttons[size_t(nIndex)];
    if ((b.style & (TBBS_SEPARATOR | TBBS_DISABLED)) != 0)
        return;
    CWnd* owner = GetOwner();
    if (!owner)
        return;
    if (dropDown) {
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
    const bool arrows = (m_ctrl.GetExtendedStyle() & TBSTYLE_EX_DRAWDDARROWS) != 0;
    if ((m_buttons[size_t(m_pressed)].style & TBBS_DROPDOWN) && (!arrows || OnDropArrow(m_pressed, point))) {
        // The drop-down acts on the press.
        int i = m_pressed;
        m_pressed = -1;
        Notify(i, true);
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
        // The drop-down arrow: a small black triangle in its own part.
        if (ButtonWidth(i) > kButtonWidth) {
            const int ax = br.right - kDropArrowWidth / 2 - 3, ay = br.top + br.Height() / 2 - 1;
            const COLORREF arrow = (b.style & TBBS_DISABLED) ? GetSysColor(COLOR_3DSHADOW) : RGB(0, 0, 0);
            for (int row = 0; row < 3; ++row)
                for (int x = row; x < 5 - row; ++x)
                    dc.SetPixel(ax + x, ay + row, arrow);
            br.right -= kDropArrowWidth;
        }
        DrawPicture(dc, b, br);
    }
}

void CToolBar::DrawPicture(CDC& dc, const Button& b, const CRect& face) const
{
    // The picture centred on the face: from the image list when there is one, else from the strip
    // without its key colour; greyed when disabled.
    const int ox = face.left + (face.Width() - 16) / 2, oy = face.top + (face.Height() - 15) / 2;
    const bool disabled = (b.style & TBBS_DISABLED) != 0;
    if (CImageList* list = m_ctrl.GetImageList()) {
        if (!disabled) {
            list->Draw(&dc, b.image, CPoint(ox, oy), ILD_TRANSPARENT);
            return;
        }
        const vistrel::PixelBuffer picture = list->Picture(b.image);
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                if (picture.GetPixel(x, y) >> 24)
                    dc.SetPixel(ox + x, oy + y, GetSysColor(COLOR_3DSHADOW));
        return;
    }
    if (m_strip.IsEmpty())
        return;
    const int sx = b.image * 16;
    for (int y = 0; y < std::min(16, m_strip.Height()); ++y)
        for (int x = 0; x < 16 && sx + x < m_strip.Width(); ++x) {
            uint32_t p = m_strip.GetPixel(sx + x, y);
            COLORREF c = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            if (c == m_key)
                continue;
            dc.SetPixel(ox + x, oy + y, disabled ? GetSysColor(COLOR_3DSHADOW) : c);
        }
}

INT_PTR CToolBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    if (!(m_dwBarStyle & CBRS_TOOLTIPS))
        return -1;
    const int i = HitTest(point);
    if (i < 0)
        return -1;
    const UINT id = m_buttons[size_t(i)].id;
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = id;
        GetItemRect(i, &pTI->rect);
        pTI->text = GetToolTipText(id);
    }
    return INT_PTR(id);
}

// ---------------------------------------------------------------------------------------------
// Common-control side

CImageList* CToolBarCtrl::SetImageList(CImageList* pImageList)
{
    CImageList* old = m_images;
    m_images = pImageList;
    m_bar.Invalidate();
    return old;
}

DWORD CToolBarCtrl::SetExtendedStyle(DWORD dwExStyle)
{
    const DWORD old = m_exStyle;
    m_exStyle = dwExStyle;
    // Drop-down buttons change width.
    if (m_bar.m_hWnd)
        m_bar.Invalidate();
    return old;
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
