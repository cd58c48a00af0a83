// The dialog controls on a real display: a native list box, an owner-drawn combo box whose entries
// are the owner's pictures, a digits-only edit, and statics that let the mouse through or take it.

#include "platform/win/controls.h"
#include "platform/win/icons.h"
#include "platform/win/list_box.h"

#include "gtk_test_support.h"

namespace {

constexpr UINT IDC_LIST = 601;
constexpr UINT IDC_COLOURS = 602;
constexpr UINT IDC_DIGITS = 603;
constexpr UINT IDC_LABEL = 604;
constexpr UINT IDC_FRAME = 605;
constexpr UINT IDC_SIMPLE = 606;
constexpr UINT IDC_GO = 607;

// Entries are colours (the item data); each is drawn as a swatch filling its rectangle.
class SwatchCombo : public CComboBox {
public:
    void MeasureItem(LPMEASUREITEMSTRUCT m) override { m->itemHeight = 18; }
    void DrawItem(LPDRAWITEMSTRUCT d) override
    {
        if (int(d->itemID) >= 0)
            CDC::FromHandle(d->hDC)->FillSolidRect(&d->rcItem, COLORREF(d->itemData));
    }
};

} // namespace

TEST_F(GtkTest, ListBoxOwnerDrawnComboAndDigitsOnlyEditOnScreen)
{
    TestFrame frame(CRect(60, 60, 460, 320));
    CListBox list;
    ASSERT_TRUE(
        list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | WS_BORDER, CRect(10, 10, 150, 120), frame.wnd, IDC_LIST));
    for (const char* s : {"Apple", "Mango", "Zebra"})
        list.AddString(s);
    SwatchCombo colours;
    ASSERT_TRUE(colours.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, CRect(170, 10, 330, 200),
                               frame.wnd, IDC_COLOURS));
    colours.AddString(reinterpret_cast<LPCTSTR>(DWORD_PTR(RGB(255, 0, 0))));
    colours.AddString(reinterpret_cast<LPCTSTR>(DWORD_PTR(RGB(0, 0, 255))));
    CEdit digits;
    ASSERT_TRUE(digits.Create(WS_CHILD | WS_VISIBLE | ES_NUMBER, CRect(170, 80, 330, 110), frame.wnd, IDC_DIGITS));
    backend->RunUntilIdle();
    frame.wnd->notifications.clear();

    // A click on the first row selects it; a double click tells the parent.
    ASSERT_TRUE(backend->SimulateClick(&list, CPoint(20, 8)));
    backend->RunUntilIdle();
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_EQ(frame.wnd->Count(IDC_LIST, LBN_SELCHANGE), 1);
    ASSERT_TRUE(backend->SimulateClick(&list, CPoint(20, 8)));
    ASSERT_TRUE(backend->SimulateClick(&list, CPoint(20, 8)));
    backend->RunUntilIdle();
    EXPECT_GE(frame.wnd->Count(IDC_LIST, LBN_DBLCLK), 1);
    // The program's selection shows and sends nothing.
    frame.wnd->notifications.clear();
    list.SetCurSel(2);
    backend->RunUntilIdle();
    EXPECT_TRUE(frame.wnd->notifications.empty());

    // The combo box's face shows the chosen entry as its owner drew it.
    colours.SetCurSel(1);
    backend->RunUntilIdle();
    vistrel::PixelBuffer shot = backend->CaptureWindow(frame.wnd);
    CRect face = RectIn(frame.wnd, &colours);
    CPoint mid = face.CenterPoint();
    EXPECT_EQ(Rgb(shot, face.left + face.Width() / 3, mid.y), 0x0000FFu);

    // Typed letters do not reach a digits-only edit.
    digits.SetFocus();
    backend->RunUntilIdle();
    ASSERT_TRUE(backend->SimulateTyping("4a2"));
    EXPECT_EQ(digits.GetWindowText(), "42");

    // A simple combo box takes typing in its edit, over the list it always shows.
    CComboBox simple;
    ASSERT_TRUE(simple.Create(WS_CHILD | WS_VISIBLE | CBS_SIMPLE, CRect(10, 130, 150, 250), frame.wnd, IDC_SIMPLE));
    simple.AddString("one");
    simple.AddString("two");
    simple.SetFocus();
    backend->RunUntilIdle();
    frame.wnd->notifications.clear();
    ASSERT_TRUE(backend->SimulateTyping("tw"));
    EXPECT_EQ(simple.GetWindowText(), "tw");
    EXPECT_EQ(frame.wnd->Count(IDC_SIMPLE, CBN_EDITCHANGE), 2);
    simple.SetCurSel(1);
    backend->RunUntilIdle();
    EXPECT_EQ(simple.GetWindowText(), "two");
}

TEST_F(GtkTest, AStaticWithoutTheNotifyStyleLetsAPressThroughToItsParent)
{
    TestFrame frame(CRect(60, 60, 360, 260));
    Pad* pad = frame.AddPad(CRect(0, 0, 300, 200));
    CStatic label, notifying;
    ASSERT_TRUE(label.Create("Label", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 40), pad, IDC_LABEL));
    ASSERT_TRUE(notifying.Create("", WS_CHILD | WS_VISIBLE | SS_ETCHEDFRAME | SS_NOTIFY, CRect(150, 10, 250, 60), pad,
                                 IDC_FRAME));
    backend->RunUntilIdle();
    pad->Clear();
    ASSERT_TRUE(backend->SimulateClick(&label, CPoint(20, 10)));
    backend->RunUntilIdle();
    EXPECT_EQ(pad->Buttons(), (std::vector<std::string>{"LDOWN 30,20 f=1", "LUP 30,20 f=0"}));
    pad->Clear();
    ASSERT_TRUE(backend->SimulateClick(&notifying, CPoint(20, 10)));
    backend->RunUntilIdle();
    EXPECT_EQ(pad->Buttons(), (std::vector<std::string>{"CMD " + std::to_string(IDC_FRAME)}));

    // A button with an icon shows it in place of its caption.
    CButton go;
    ASSERT_TRUE(go.Create("Go", WS_CHILD | WS_VISIBLE | BS_ICON, CRect(10, 100, 70, 150), pad, IDC_GO));
    HICON green = vistrel::CreateIconFromPixels(vistrel::PixelBuffer(16, 16, 0xFF00FF00u));
    go.SetIcon(green);
    backend->RunUntilIdle();
    vistrel::PixelBuffer shot = backend->CaptureWindow(frame.wnd);
    CPoint mid = RectIn(frame.wnd, &go).CenterPoint();
    EXPECT_EQ(Rgb(shot, mid.x, mid.y), 0x00FF00u);
    go.DestroyWindow();
    DestroyIcon(green);
}
