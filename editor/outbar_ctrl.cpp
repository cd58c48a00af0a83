// The side bar's model, geometry and painting. The press loops, notifications and the folder switch
// live in outbar_ctrl_input.cpp, the rename box in outbar_edit.cpp.

#include "editor/outbar_ctrl.h"

#include "editor/kv_mem_dc.h"
#include "platform/win/dc.h"
#include "platform/win/image_list.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CKVOutBarCtrl, CWnd)

namespace {

// The system colours read once when the library is loaded.
struct LoadColours {
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    COLORREF window = GetSysColor(COLOR_WINDOW);
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
};
const LoadColours kColours;

} // namespace

COLORREF CKVOutBarCtrl::SysShadow()
{
    return kColours.shadow;
}

COLORREF CKVOutBarCtrl::SysFrame()
{
    return kColours.frame;
}

COutBarFolder::~COutBarFolder()
{
    for (COutBarItem* item : m_items)
        delete item;
}

COutBarItem* COutBarFolder::ItemAt(int i) const
{
    if (i < 0 || i >= ItemCount())
        return nullptr;
    return *std::next(m_items.begin(), i);
}

CKVOutBarCtrl::CKVOutBarCtrl() : m_clrBack(kColours.shadow), m_clrText(kColours.window)
{
    LOGFONT lf;
    CFont::FromHandle(GetStockObject(DEFAULT_GUI_FONT))->GetLogFont(&lf);
    m_font.CreateFontIndirect(&lf);
    m_penMark.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
}

CKVOutBarCtrl::~CKVOutBarCtrl()
{
    for (COutBarFolder* f : m_folders)
        delete f;
}

BOOL CKVOutBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwFlag)
{
    return CreateEx(0, dwStyle, rect, pParentWnd, nID, dwFlag);
}

BOOL CKVOutBarCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwFlag)
{
    if (!CWnd::CreateEx(dwExStyle, AfxRegisterWndClass(0), "", dwStyle, rect, pParentWnd, nID))
        return FALSE;
    m_dwFlags = dwFlag;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Folders and items

int CKVOutBarCtrl::AddFolder(LPCTSTR cFolderName, DWORD exData)
{
    auto* f = new COutBarFolder(cFolderName ? cFolderName : "", exData);
    f->m_bSmallIcons = (m_dwFlags & fSmallIcon) ? TRUE : FALSE;
    m_folders.push_back(f);
    return int(m_folders.size()) - 1;
}

int CKVOutBarCtrl::AddFolderWnd(LPCTSTR pszText, CWnd* pWnd, DWORD exData)
{
    const int index = AddFolder(pszText, exData);
    m_folders[size_t(index)]->m_pChild = pWnd;
    return index;
}

COutBarFolder* CKVOutBarCtrl::GetFolder(int index)
{
    return index >= 0 && index < GetFolderCount() ? m_folders[size_t(index)] : nullptr;
}

COutBarItem* CKVOutBarCtrl::GetItem(int folder, int index)
{
    COutBarFolder* f = GetFolder(folder);
    return f ? f->ItemAt(index) : nullptr;
}

DWORD CKVOutBarCtrl::GetFolderData(int iFolder)
{
    COutBarFolder* f = GetFolder(iFolder < 0 ? m_nSelFolder : iFolder);
    return f ? f->m_dwData : 0;
}

CWnd* CKVOutBarCtrl::GetFolderWnd(int iFolder)
{
    COutBarFolder* f = GetFolder(iFolder < 0 ? m_nSelFolder : iFolder);
    return f ? f->m_pChild : nullptr;
}

void CKVOutBarCtrl::SetFolderText(int index, LPCTSTR text)
{
    if (COutBarFolder* f = GetFolder(index))
        f->m_name = text ? text : "";
}

BOOL CKVOutBarCtrl::IsValidItem(int index)
{
    COutBarFolder* f = GetFolder(m_nSelFolder);
    return f && index >= 0 && index < f->ItemCount();
}

int CKVOutBarCtrl::GetItemCount()
{
    COutBarFolder* f = GetFolder(m_nSelFolder);
    return f ? f->ItemCount() : 0;
}

int CKVOutBarCtrl::InsertItem(int folder, int index, LPCTSTR text, int image, DWORD exData)
{
    COutBarFolder* f = GetFolder(folder);
    if (!f)
        return -1;
    if (index < 0 || index > f->ItemCount())
        index = f->ItemCount();
    f->m_items.insert(std::next(f->m_items.begin(), index), new COutBarItem(image, exData, text ? text : ""));
    return index;
}

CString CKVOutBarCtrl::GetItemText(int index)
{
    COutBarItem* item = IsValidItem(index) ? GetItem(m_nSelFolder, index) : nullptr;
    return item ? CString(item->m_label) : CString();
}

void CKVOutBarCtrl::SetItemText(int index, LPCTSTR text)
{
    if (COutBarItem* item = IsValidItem(index) ? GetItem(m_nSelFolder, index) : nullptr)
        item->m_label = text ? text : "";
}

void CKVOutBarCtrl::SetItemImage(int index, int iImage)
{
    if (COutBarItem* item = IsValidItem(index) ? GetItem(m_nSelFolder, index) : nullptr)
        item->m_nImage = iImage;
}

void CKVOutBarCtrl::SetItemData(int index, DWORD dwData)
{
    if (COutBarItem* item = IsValidItem(index) ? GetItem(m_nSelFolder, index) : nullptr)
        item->m_dwData = dwData;
}

int CKVOutBarCtrl::GetItemImage(int index)
{
    COutBarItem* item = IsValidItem(index) ? GetItem(m_nSelFolder, index) : nullptr;
    return item ? item->m_nImage : 0;
}

DWORD CKVOutBarCtrl::GetItemData(int index)
{
    COutBarItem* item = IsValidItem(index) ? GetItem(m_nSelFolder, index) : nullptr;
    return item ? item->m_dwData : 0;
}

int CKVOutBarCtrl::SetAnimationDelay(int ms)
{
    m_nAnimationDelay = ms;
    return ms;
}

CImageList* CKVOutBarCtrl::GetFolderImageList(int index, BOOL bSmall)
{
    COutBarFolder* f = GetFolder(index);
    if (!f)
        return nullptr;
    CImageList* own = bSmall ? f->m_pSmallImageList : f->m_pLargeImageList;
    return own ? own : (bSmall ? m_pSmallImageList : m_pLargeImageList);
}

CImageList* CKVOutBarCtrl::GetImageList(DWORD dwImageList)
{
    if (dwImageList & fSmallIcon)
        return m_pSmallImageList;
    if (dwImageList & 0x2)
        return m_pLargeImageList;
    return nullptr;
}

CImageList* CKVOutBarCtrl::SetFolderImageList(int folder, CImageList* pImageList, DWORD dwImageList)
{
    COutBarFolder* f = GetFolder(folder);
    if (!f)
        return nullptr;
    CImageList* old = nullptr;
    if (dwImageList & fSmallIcon) {
        old = f->m_pSmallImageList;
        f->m_pSmallImageList = pImageList;
    } else if (dwImageList & 0x2) {
        old = f->m_pLargeImageList;
        f->m_pLargeImageList = pImageList;
    }
    return old;
}

CImageList* CKVOutBarCtrl::SetImageList(CImageList* pImageList, DWORD dwImageList)
{
    CImageList* old = nullptr;
    if (dwImageList & fSmallIcon) {
        old = m_pSmallImageList;
        m_pSmallImageList = pImageList;
    } else if (dwImageList & 0x2) {
        old = m_pLargeImageList;
        m_pLargeImageList = pImageList;
    }
    return old;
}

void CKVOutBarCtrl::ModifyBarStyle(DWORD& dwRemove, DWORD& dwAdd, UINT nFlags)
{
    m_dwFlags &= ~dwRemove;
    m_dwFlags |= dwAdd;
    if (!m_hWnd)
        return;
    if (nFlags)
        SetWindowPos(nullptr, 0, 0, 0, 0, nFlags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
    else
        Invalidate(TRUE);
}

void CKVOutBarCtrl::SetSmallIcons(BOOL bSet, int iFolder)
{
    m_nFirstItem = 0;
    if (iFolder == -1) {
        for (COutBarFolder* f : m_folders)
            f->m_bSmallIcons = bSet;
        if (bSet)
            m_dwFlags |= fSmallIcon;
        else
            m_dwFlags &= ~fSmallIcon;
    } else if (COutBarFolder* f = GetFolder(iFolder)) {
        f->m_bSmallIcons = bSet;
    }
    if (m_hWnd) {
        CRect a;
        GetItemAreaRect(a);
        InvalidateRect(&a, FALSE);
    }
}

BOOL CKVOutBarCtrl::HasSmallIcons(int iFolder)
{
    if (iFolder != -1 && GetFolderCount() > 0) {
        COutBarFolder* f = GetFolder(iFolder);
        return f ? f->m_bSmallIcons : FALSE;
    }
    return (m_dwFlags & fSmallIcon) ? TRUE : FALSE;
}

void CKVOutBarCtrl::SetBarFont(CFont* pFont)
{
    LOGFONT lf;
    if (pFont && pFont->GetLogFont(&lf))
        m_font.CreateFontIndirect(&lf);
}

void CKVOutBarCtrl::SetBarBkColor(COLORREF color)
{
    m_clrBack = color;
    m_bBackSet = TRUE;
}

void CKVOutBarCtrl::SetBarTextColor(COLORREF color)
{
    m_clrText = color;
    m_bTextSet = TRUE;
}

// ---------------------------------------------------------------------------------------------
// Geometry

BOOL CKVOutBarCtrl::GetFolderRect(int iIndex, CRect& rect)
{
    const int n = GetFolderCount();
    if (n == 0 || iIndex < 0 || iIndex >= n)
        return FALSE;
    CRect c;
    GetClientRect(&c);
    const int h = m_nButtonHeight;
    if (iIndex <= m_nSelFolder)
        rect = CRect(c.left, c.top + iIndex * h - 1, c.right, c.top + (iIndex + 1) * h - 1);
    else
        rect = CRect(c.left, c.bottom - (n - iIndex) * h, c.right, c.bottom - (n - iIndex - 1) * h);
    return TRUE;
}

void CKVOutBarCtrl::GetItemAreaRect(CRect& rect)
{
    GetClientRect(&rect);
    const int n = GetFolderCount();
    if (n >= 1) {
        rect.top += (m_nSelFolder + 1) * m_nButtonHeight - 1;
        rect.bottom -= (n - m_nSelFolder - 1) * m_nButtonHeight;
    }
}

int CKVOutBarCtrl::Gap(int iFolder)
{
    return HasSmallIcons(iFolder) ? m_nSmallGap : m_nLargeGap;
}

CSize CKVOutBarCtrl::GetItemExtent(int iFolder, int iIndex, int nPart)
{
    COutBarItem* item = GetItem(iFolder, iIndex);
    if (GetFolderCount() == 0 || !item)
        return CSize(0, 0);
    const BOOL small = HasSmallIcons(iFolder);
    // The icon's size.
    CSize icon(0, 0);
    CImageList* list = GetFolderImageList(iFolder, small);
    if (item->m_nImage >= 0 && nPart != 2 && list)
        icon = list->GetImageSize();
    // The label's size in the bar's font.
    CSize label(0, 0);
    if (!item->m_label.empty() && nPart != 1) {
        CDC dc;
        CFont* old = dc.SelectObject(&m_font);
        if (small) {
            label = dc.GetTextExtent(item->m_label.c_str(), int(item->m_label.size()));
        } else {
            CRect a;
            GetItemAreaRect(a);
            CRect r(0, 0, a.Width(), 0);
            dc.DrawText(item->m_label.c_str(), int(item->m_label.size()), &r,
                        DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
            label = r.Size();
        }
        dc.SelectObject(old);
    }
    // The part asked for.
    if (nPart == 1)
        return icon;
    if (nPart == 2)
        return label;
    if (small)
        return CSize(icon.cx + m_nSmallLabelGap + label.cx, std::max(icon.cy, label.cy));
    return CSize(std::max(icon.cx, label.cx), icon.cy + m_nLargeLabelGap + m_nLargeGap + label.cy);
}

int CKVOutBarCtrl::StackTop(int iFolder, int iIndex)
{
    CRect a;
    GetItemAreaRect(a);
    int y = a.top;
    for (int j = 0; j < iIndex; ++j)
        y += GetItemExtent(iFolder, j, 3).cy + Gap(iFolder);
    return y;
}

int CKVOutBarCtrl::ScrollOffset(int iFolder)
{
    int s = 0;
    for (int j = 0; j < m_nFirstItem; ++j)
        s += GetItemExtent(iFolder, j, 3).cy + Gap(iFolder);
    return s;
}

void CKVOutBarCtrl::GetItemRect(int iFolder, int iIndex, CRect& rect)
{
    rect.SetRectEmpty();
    if (!GetItem(iFolder, iIndex))
        return;
    CRect a;
    GetItemAreaRect(a);
    const CSize e = GetItemExtent(iFolder, iIndex, 3);
    const int top = StackTop(iFolder, iIndex) + m_nItemTopMargin - ScrollOffset(iFolder);
    if (HasSmallIcons(iFolder))
        rect = CRect(a.left + m_nItemLeftMargin, top, a.left + e.cx, top + e.cy);
    else
        rect = CRect(a.left, top, a.right, top + e.cy);
}

void CKVOutBarCtrl::GetIconRect(int iFolder, int iIndex, CRect& rect)
{
    rect.SetRectEmpty();
    if (!GetItem(iFolder, iIndex))
        return;
    CRect a;
    GetItemAreaRect(a);
    const CSize icon = GetItemExtent(iFolder, iIndex, 1);
    const int top = StackTop(iFolder, iIndex) + 5 - ScrollOffset(iFolder);
    if (HasSmallIcons(iFolder)) {
        rect = CRect(a.left + 7, top, a.left + 7 + icon.cx, top + icon.cy);
    } else {
        const int x = a.left + (a.Width() - icon.cx) / 2;
        rect = CRect(x, top, x + icon.cx, top + 1 + icon.cy); // one pixel taller than the icon
    }
}

void CKVOutBarCtrl::GetLabelRect(int iFolder, int iIndex, CRect& rect)
{
    rect.SetRectEmpty();
    if (!GetItem(iFolder, iIndex))
        return;
    CRect a;
    GetItemAreaRect(a);
    const CSize e = GetItemExtent(iFolder, iIndex, 3);
    const int y = StackTop(iFolder, iIndex) - ScrollOffset(iFolder);
    if (HasSmallIcons(iFolder)) {
        rect = CRect(a.left + 7, y + 10, a.left + 7 + e.cx, y + 10 + e.cy);
    } else {
        const int th = GetItemExtent(iFolder, iIndex, 2).cy;
        const int x = a.left + (a.Width() - e.cx) / 2, bottom = y + e.cy - 2;
        rect = CRect(x, bottom - th, x + e.cx, bottom);
    }
}

void CKVOutBarCtrl::GetVisibleRange(int iFolder, int& first, int& last)
{
    first = m_nFirstItem;
    last = first - 1;
    COutBarFolder* f = GetFolder(iFolder);
    if (!f)
        return;
    CRect a;
    GetItemAreaRect(a);
    for (int i = first; i < f->ItemCount(); ++i) {
        CRect r;
        GetItemRect(iFolder, i, r);
        if (r.bottom > a.bottom)
            break;
        last = i;
    }
}

// ---------------------------------------------------------------------------------------------
// Painting

void CKVOutBarCtrl::OnPaint()
{
    // Begin painting; colours the caller did not choose follow the load-time system colours.
    CPaintDC paint(this);
    if (!m_bBackSet)
        m_clrBack = kColours.shadow;
    if (!m_bTextSet)
        m_clrText = kColours.window;
    {
        // The off-screen surface over the client area.
        CRect c;
        GetClientRect(&c);
        CKVMemDC dc(&paint, c, GetSysColor(COLOR_BTNFACE));
        if (dc.IsValid()) {
            const int saved = dc.SaveDC();
            // The framed item area, unless a window covers it.
            CRect a;
            GetItemAreaRect(a);
            CWnd* child = GetFolderWnd(-1);
            if (!child) {
                dc.FillSolidRect(&a, m_clrBack);
                dc.Draw3dRect(&a, kColours.frame, kColours.shadow);
            }
            // The buttons.
            for (int i = 0; i < GetFolderCount(); ++i) {
                CRect r;
                GetFolderRect(i, r);
                DrawFolderButton(&dc, i, r, 0);
            }
            // The items with their scroll arrows.
            if (!child) {
                int first = 0, last = -1;
                GetVisibleRange(m_nSelFolder, first, last);
                const int side = GetSystemMetrics(SM_CXVSCROLL);
                m_rcUpArrow = CRect(a.right - side - 5, a.top + 5, a.right - 5, a.top + 5 + side);
                m_rcDownArrow = CRect(a.right - side - 5, a.bottom - side - 5, a.right - 5, a.bottom - 5);
                m_bUpArrow = first > 0;
                if (m_bUpArrow) {
                    CRect r = m_rcUpArrow;
                    dc.DrawFrameControl(&r, DFC_SCROLL, DFCS_SCROLLUP | (m_bUpPressed ? DFCS_PUSHED : 0));
                    dc.ExcludeClipRect(&m_rcUpArrow);
                }
                m_bDownArrow = last < GetItemCount() - 1;
                if (m_bDownArrow) {
                    CRect r = m_rcDownArrow;
                    dc.DrawFrameControl(&r, DFC_SCROLL, DFCS_SCROLLDOWN | (m_bDownPressed ? DFCS_PUSHED : 0));
                    dc.ExcludeClipRect(&m_rcDownArrow);
                }
                DrawItemArea(&dc, m_nSelFolder, a);
            }
            // Back to the saved state; releasing the surface copies it once.
            dc.RestoreDC(saved);
        }
    }
    // The hover looks again on top.
    if (m_nHoverFolder >= 0) {
        const int f = m_nHoverFolder;
        m_nHoverFolder = -1;
        HighlightFolder(f);
    }
    if (m_nHoverItem >= 0) {
        const int i = m_nHoverItem;
        m_nHoverItem = -1;
        HighlightItem(i, m_bButtonDownOnItem);
    }
}

void CKVOutBarCtrl::DrawFolderButton(CDC* pDC, int iIdx, CRect rect, int nState)
{
    COutBarFolder* f = GetFolder(iIdx);
    if (!pDC || !f)
        return;
    const int saved = pDC->SaveDC();
    const CRect label = rect;
    CRect r = rect;
    pDC->FillSolidRect(nState == 1 ? r.left + 1 : r.left, r.top, r.right - (nState == 1 ? r.left + 1 : r.left), 1,
                       kColours.shadow);
    r.top += 1;
    switch (nState) {
    case 1:
        pDC->Draw3dRect(&r, kColours.frame, kColours.highlight);
        r.DeflateRect(1, 1);
        pDC->Draw3dRect(&r, kColours.shadow, kColours.face);
        r.DeflateRect(1, 1);
        pDC->FillSolidRect(&r, kColours.face);
        break;
    case 2:
        pDC->Draw3dRect(&r, kColours.highlight, kColours.frame);
        r.DeflateRect(1, 1);
        pDC->FillSolidRect(&r, kColours.face);
        break;
    default:
        pDC->Draw3dRect(&r, kColours.highlight, kColours.shadow);
        r.DeflateRect(1, 1);
        pDC->FillSolidRect(&r, kColours.face);
        break;
    }
    // The name, one line centred both ways with an ellipsis; it does not move when pressed.
    CFont* oldFont = pDC->SelectObject(&m_font);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect text(label.left + 4, label.top, label.right - 4, label.bottom);
    pDC->DrawText(f->m_name.c_str(), int(f->m_name.size()), &text,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
    pDC->RestoreDC(saved);
}

void CKVOutBarCtrl::DrawItemArea(CDC* pDC, int iFolder, CRect rc)
{
    COutBarFolder* f = GetFolder(iFolder);
    if (!pDC || !f)
        return;
    const int saved = pDC->SaveDC();
    CRect a;
    GetItemAreaRect(a);
    pDC->IntersectClipRect(&a);
    for (int i = m_nFirstItem; i < f->ItemCount(); ++i) {
        CRect r;
        GetItemRect(iFolder, i, r);
        if (r.top > rc.bottom)
            break;
        DrawFolderItem(pDC, iFolder, r, i, FALSE);
    }
    pDC->RestoreDC(saved);
}

void CKVOutBarCtrl::DrawFolderItem(CDC* pDC, int iFolder, CRect rc, int index, BOOL bOnlyImage)
{
    COutBarItem* item = GetItem(iFolder, index);
    if (!pDC || GetFolderCount() == 0 || !item)
        return;
    // The bar's font and text colour on a transparent background.
    CFont* oldFont = pDC->SelectObject(&m_font);
    const COLORREF oldText = pDC->SetTextColor(m_clrText);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // The button's span; the shown arrows stay out.
    CRect button;
    GetFolderRect(iFolder, button);
    const int L = button.left + 4, R = button.right - 4;
    const int saved = pDC->SaveDC();
    if (m_bUpArrow)
        pDC->ExcludeClipRect(&m_rcUpArrow);
    if (m_bDownArrow)
        pDC->ExcludeClipRect(&m_rcDownArrow);
    // Icon and label, nothing without an image list.
    const BOOL small = HasSmallIcons(iFolder);
    if (CImageList* list = GetFolderImageList(iFolder, small)) {
        const CSize icon = item->m_nImage >= 0 ? list->GetImageSize() : CSize(0, 0);
        const std::string& label = item->m_label;
        if (small) {
            if (item->m_nImage >= 0)
                list->Draw(pDC, item->m_nImage, CPoint(L + 2, rc.top + (rc.Height() - icon.cy) / 2), ILD_NORMAL);
            if (!bOnlyImage) {
                CRect t(L + 4 + icon.cx, rc.top, R, rc.bottom);
                pDC->DrawText(label.c_str(), int(label.size()), &t,
                              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
            }
        } else {
            if (item->m_nImage >= 0)
                list->Draw(pDC, item->m_nImage, CPoint(L + (R - L - icon.cx) / 2, rc.top), ILD_NORMAL);
            if (!bOnlyImage) {
                CRect t(L, rc.top + icon.cy + 3, R, rc.bottom + 4);
                pDC->DrawText(label.c_str(), int(label.size()), &t,
                              DT_WORDBREAK | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
            }
        }
    }
    // The selected item's sunken frame.
    if ((m_dwFlags & fSelHighlight) && index == m_nSelItem) {
        CRect r;
        GetIconRect(m_nSelFolder, index, r);
        r.InflateRect(1, 1);
        pDC->Draw3dRect(&r, kColours.frame, kColours.face);
    }
    pDC->RestoreDC(saved);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldText);
    pDC->SelectObject(oldFont);
}

void CKVOutBarCtrl::DrawItemHighlight(CDC* pDC, int index, int iFolder, BOOL bOn)
{
    COutBarItem* item = GetItem(iFolder, index);
    if (!pDC || !item)
        return;
    const BOOL small = HasSmallIcons(iFolder);
    CRect r;
    GetIconRect(iFolder, index, r);
    if (small) {
        r.left -= 1;
        r.top -= 1;
    } else {
        r.InflateRect(1, 1);
    }
    pDC->FillSolidRect(&r, m_clrBack);
    if (bOn) {
        if (m_bHoverPressed)
            pDC->Draw3dRect(&r, kColours.frame, kColours.face);
        else
            pDC->Draw3dRect(&r, kColours.face, kColours.frame);
    }
    CImageList* list = GetFolderImageList(iFolder, small);
    if (!list || item->m_nImage < 0)
        return;
    CRect button, ir;
    GetFolderRect(iFolder, button);
    GetItemRect(iFolder, index, ir);
    const int L = button.left + 4, R = button.right - 4;
    const CSize icon = list->GetImageSize();
    const CPoint at =
        small ? CPoint(L + 2, ir.top + (ir.Height() - icon.cy) / 2) : CPoint(L + (R - L - icon.cx) / 2, ir.top);
    list->Draw(pDC, item->m_nImage, at, ILD_NORMAL);
}

void CKVOutBarCtrl::DrawItemIcon(int xOffset, int yOffset, int index)
{
    if (GetFolderCount() == 0 || !m_hWnd || m_nSelItem < m_nFirstItem || !IsValidItem(index))
        return;
    CRect r, a;
    GetItemRect(m_nSelFolder, m_nSelItem, r);
    GetItemAreaRect(a);
    if (!(r.top > a.top && r.bottom < a.bottom))
        return;
    const BOOL small = HasSmallIcons(m_nSelFolder);
    CImageList* list = GetFolderImageList(m_nSelFolder, small);
    COutBarItem* item = GetItem(m_nSelFolder, index);
    if (!list || !item)
        return;
    const CSize icon = list->GetImageSize();
    CClientDC dc(this);
    if (small) {
        const int y = r.top + (r.Height() - icon.cy) / 2;
        dc.FillSolidRect(r.left + 1, y - 1, icon.cx + 3, icon.cy + 3, kColours.shadow);
        list->Draw(&dc, item->m_nImage, CPoint(r.left + 2 + xOffset, y + yOffset), ILD_NORMAL);
    } else {
        const int x = r.left + (r.Width() - icon.cx) / 2;
        dc.FillSolidRect(x - 1, r.top - 1, icon.cx + 3, icon.cy + 3, kColours.shadow);
        list->Draw(&dc, item->m_nImage, CPoint(x + xOffset, r.top + yOffset), ILD_NORMAL);
    }
}
