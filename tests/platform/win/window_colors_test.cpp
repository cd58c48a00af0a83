// Colour requests and their answers in painting, system colour changes and mapped bitmaps, the
// beep, the sizing frame's metrics, and moving a window by a press as its caption is dragged.

#include "platform/win/controls.h"
#include "platform/win/dc.h"
#include "platform/win/dialog.h"
#include "platform/win/resources.h"
#include "platform/win/window_colors.h"

#include "tests/support/pixel_test_support.h"
#include "win_test_support.h"

#include <algorithm>
#include <string>
#include <vector>

using pixel_test::Argb;
using pixel_test::Shows;

namespace {

// A parent that paints its statics white with blue text and itself light yellow.
class WhiteParent : public CDialog {
public:
    WhiteParent() : CDialog(7301) {}
    CBrush white{RGB(255, 255, 255)};
    CBrush yellow{RGB(255, 255, 200)};
    std::vector<UINT> kinds;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        HBRUSH hbr = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
        kinds.push_back(nCtlColor);
        if (nCtlColor == CTLCOLOR_STATIC) {
            pDC->SetTextColor(RGB(0, 0, 255));
            pDC->SetBkMode(TRANSPARENT);
            return white.m_hObject;
        }
        if (nCtlColor == CTLCOLOR_DLG)
            return yellow.m_hObject;
        return hbr;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(WhiteParent, CDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// A static that answers its own colour request (reflected by its parent): red text, no background.
class RedStatic : public CStatic {
public:
    int asked = 0;
    HBRUSH CtlColor(CDC* pDC, UINT)
    {
        ++asked;
        pDC->SetTextColor(RGB(255, 0, 0));
        pDC->SetBkMode(TRANSPARENT);
        return GetStockObject(NULL_BRUSH);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RedStatic, CStatic)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// A window that counts the colour changes it hears of.
class ColorListener : public CWnd {
public:
    int changes = 0;
    void OnSysColorChange()
    {
        ++changes;
        CWnd::OnSysColorChange();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ColorListener, CWnd)
ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

const DialogTemplate kColorDialog{
    7301, "Colours", WS_POPUP | WS_CAPTION, 0, 0,
    160,  60,        "MS Sans Serif",       8, {{"STATIC", "WWWWWWWW", 7302, SS_LEFT, 10, 10, 100, 12}}};

} // namespace

TEST_F(WinTest, ColourRequestsGoToTheParentThenToTheControlThenToTheDefaults)
{
    vistrel::RegisterDialogTemplate(&kColorDialog);
    struct Row {
        const char* name;
        bool whiteParent;
        bool redStatic;
        COLORREF text;
        bool hasBrush;
        COLORREF brush;
    };
    const Row rows[] = {
        {"defaults", false, false, RGB(0, 0, 0), true, GetSysColor(COLOR_3DFACE)},
        {"the parent's answer", true, false, RGB(0, 0, 255), true, RGB(255, 255, 255)},
        {"the control's own answer", false, true, RGB(255, 0, 0), false, 0},
        // The parent's handler asks the control first, then overrides the brush and the text colour.
        {"both", true, true, RGB(0, 0, 255), true, RGB(255, 255, 255)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WhiteParent white;
        CDialog plain(7301);
        CDialog& dialog = row.whiteParent ? static_cast<CDialog&>(white) : plain;
        RedStatic red;
        vistrel::ControlColors colors;
        vistrel::PixelBuffer face, label;
        int asked = 0;
        backend->onDialog = [&](CDialog& d) {
            if (row.redStatic)
                red.SubclassDlgItem(7302, &d);
            CWnd* item = d.GetDlgItem(7302);
            colors = vistrel::QueryControlColors(item, WM_CTLCOLORSTATIC);
            d.Invalidate();
            item->Invalidate();
            backend->PaintAll();
            face = backend->Snapshot(&d);
            label = backend->Snapshot(item);
            asked = red.asked;
            d.EndDialog(IDOK);
        };
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(colors.text, row.text);
        EXPECT_EQ(colors.hasBrush, row.hasBrush);
        if (row.hasBrush) {
            EXPECT_EQ(colors.brush, row.brush);
        }
        EXPECT_EQ(asked > 0, row.redStatic);
        // The dialog's background is its WM_CTLCOLORDLG brush; the static's text is painted in the
        // answer's colour over the answer's brush.
        ASSERT_FALSE(face.IsEmpty());
        EXPECT_EQ(face.GetPixel(face.Width() - 2, face.Height() - 2),
                  Argb(row.whiteParent ? RGB(255, 255, 200) : GetSysColor(COLOR_3DFACE)));
        ASSERT_FALSE(label.IsEmpty());
        if (row.hasBrush) {
            EXPECT_EQ(label.GetPixel(label.Width() - 1, label.Height() - 1), Argb(row.brush));
            EXPECT_TRUE(Shows(label, Argb(row.text)));
        }
        if (row.whiteParent) {
            EXPECT_NE(std::find(white.kinds.begin(), white.kinds.end(), CTLCOLOR_DLG), white.kinds.end());
        }
    }
    vistrel::UnregisterDialogTemplate(7301);
}

TEST_F(WinTest, ChangedSystemColoursReachEveryWindowAndTheirBrushes)
{
    ColorListener top, child, grandchild;
    ASSERT_TRUE(top.CreateEx(0, "", "top", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD, CRect(0, 0, 50, 50), &top, 1));
    ASSERT_TRUE(grandchild.Create(nullptr, "grandchild", WS_CHILD, CRect(0, 0, 20, 20), &child, 2));
    CBrush* face = CBrush::FromHandle(GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(face->m_color, RGB(192, 192, 192));

    const int indices[] = {COLOR_BTNFACE, COLOR_BTNTEXT};
    const COLORREF values[] = {RGB(10, 20, 30), RGB(200, 100, 0)};
    ASSERT_TRUE(SetSysColors(2, indices, values));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(10, 20, 30));
    EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), RGB(200, 100, 0));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(CBrush::FromHandle(GetSysColorBrush(COLOR_BTNFACE))->m_color, RGB(10, 20, 30));
    // Each window hears of the change once: the top level from the system, the others from it.
    EXPECT_EQ(top.changes, 1);
    EXPECT_EQ(child.changes, 1);
    EXPECT_EQ(grandchild.changes, 1);
    EXPECT_FALSE(SetSysColors(1, nullptr, values));

    vistrel::ResetSysColors();
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    top.DestroyWindow();
}

TEST_F(WinTest, MappedBitmapsTakeTheButtonColours)
{
    const vistrel::BitmapResource bitmaps[] = {{7311, "test_button_colors"}};
    vistrel::RegisterBitmapResources(bitmaps);
    const int indices[] = {COLOR_BTNTEXT, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNHIGHLIGHT};
    const COLORREF values[] = {RGB(1, 2, 3), RGB(40, 50, 60), RGB(70, 80, 90), RGB(250, 240, 230)};
    ASSERT_TRUE(SetSysColors(4, indices, values));
    CBitmap mapped;
    ASSERT_TRUE(mapped.LoadMappedBitmap(7311));
    const vistrel::PixelBuffer px = vistrel::BitmapPixels(static_cast<HBITMAP>(mapped.m_hObject));
    ASSERT_EQ(px.Width(), 6);
    EXPECT_EQ(px.GetPixel(0, 0), Argb(RGB(1, 2, 3)));       // black: button text
    EXPECT_EQ(px.GetPixel(1, 0), Argb(RGB(40, 50, 60)));    // dark grey: shadow
    EXPECT_EQ(px.GetPixel(2, 0), Argb(RGB(70, 80, 90)));    // light grey: face
    EXPECT_EQ(px.GetPixel(3, 0), Argb(RGB(250, 240, 230))); // white: highlight
    EXPECT_EQ(px.GetPixel(4, 0), Argb(RGB(10, 200, 30)));   // any other colour stays
    EXPECT_EQ(px.GetPixel(5, 0) >> 24, 0u);                 // transparent stays transparent
    CBitmap missing;
    EXPECT_FALSE(missing.LoadMappedBitmap(7312));
}

TEST_F(WinTest, BeepsAreLoggedAndTheFrameHasMetrics)
{
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
    EXPECT_TRUE(MessageBeep(0xFFFFFFFFu));
    EXPECT_EQ(backend->Beeps(), (std::vector<UINT>{MB_ICONEXCLAMATION, 0xFFFFFFFFu}));
    EXPECT_GT(GetSystemMetrics(SM_CXFRAME), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYFRAME), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), backend->ScreenSize().cx);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), backend->ScreenSize().cy);
}

TEST_F(WinTest, APressSentAsACaptionPressMovesTheWindowWithThePointer)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, "", "top", WS_POPUP | WS_VISIBLE, CRect(100, 100, 300, 200), nullptr, 0));
    // Pressed at (150, 120) on the screen, dragged to (180, 110), then (230, 160), released there.
    backend->LoopScript.push_back([] { vistrel::InputMouseMove(POINT{180, 110}); });
    backend->LoopScript.push_back([] { vistrel::InputMouseMove(POINT{230, 160}); });
    backend->LoopScript.push_back([] { vistrel::InputMouseUp(vistrel::MouseButton::Left, POINT{230, 160}); });
    backend->LoopScript.push_back([] { vistrel::InputMouseMove(POINT{400, 400}); });
    top.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(150, 120));
    CRect r;
    top.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(180, 140, 380, 240));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // A child is not moved as a window of its own.
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &top, 1));
    child.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(0, 0));
    top.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(180, 140, 380, 240));
    top.DestroyWindow();
}
