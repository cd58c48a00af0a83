// The dialog controls: list box, sorted and owner-drawn combo boxes, owner-drawn buttons, digits-only
// and multi-line edits, and member objects taking over template controls.

#include "platform/win/dc.h"
#include "platform/win/dialog.h"
#include "platform/win/list_box.h"

#include "win_test_support.h"

#include <string>
#include <vector>

using vistrel::InputKeyDown;
using vistrel::InputKeyUp;
using vistrel::InputMouseDown;
using vistrel::InputMouseUp;
using vistrel::MouseButton;

namespace {

constexpr UINT IDD_CONTROLS = 930;
constexpr int IDC_FIXED = 101;    // owner-drawn fixed drop-down list
constexpr int IDC_VARIABLE = 102; // owner-drawn variable drop-down list
constexpr int IDC_SORTED = 103;   // sorted drop-down list filled from the template
constexpr int IDC_CAP = 104;      // plain drop-down list filled from the template
constexpr int IDC_LIST = 105;     // unsorted notifying list box filled from the template
constexpr int IDC_DIGITS = 106;
constexpr int IDC_NOTES = 107;  // multi-line edit that wants Return
constexpr int IDC_MEMO = 108;   // multi-line edit without it
constexpr int IDC_SWATCH = 109; // owner-drawn push button
constexpr int IDC_QUIET = 110;  // list box without the notify style
constexpr int IDC_SIMPLE = 111; // simple combo box

const DialogTemplate kControls{
    IDD_CONTROLS,
    "Controls",
    WS_POPUP | WS_CAPTION,
    0,
    0,
    260,
    200,
    "MS Sans Serif",
    8,
    {{"COMBOBOX", "", IDC_FIXED, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 5, 5, 80, 100},
     {"COMBOBOX", "", IDC_VARIABLE, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | WS_VSCROLL, 5, 25, 80, 100},
     {"COMBOBOX", "", IDC_SORTED, CBS_DROPDOWNLIST | CBS_SORT, 5, 45, 80, 60, 0, {"Pixel", "Inch", "mm"}},
     {"COMBOBOX", "", IDC_CAP, CBS_DROPDOWNLIST, 5, 65, 80, 60, 0, {"Round", "Square", "Extented"}},
     {"LISTBOX", "", IDC_LIST, LBS_NOTIFY | WS_BORDER, 100, 5, 60, 60, 0, {"Zebra", "Apple", "Mango"}},
     {"EDIT", "", IDC_DIGITS, ES_NUMBER | ES_CENTER, 100, 70, 40, 12},
     {"EDIT", "", IDC_NOTES, ES_MULTILINE | ES_WANTRETURN, 100, 90, 80, 30},
     {"EDIT", "", IDC_MEMO, ES_MULTILINE, 100, 125, 80, 30},
     {"BUTTON", "", IDC_SWATCH, BS_OWNERDRAW, 5, 85, 40, 14},
     {"LISTBOX", "", IDC_QUIET, 0, 190, 5, 60, 40, 0, {"b", "a"}},
     {"COMBOBOX", "", IDC_SIMPLE, CBS_SIMPLE | CBS_SORT, 190, 60, 60, 60, 0, {"beta", "Alpha"}},
     {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 150, 180, 50, 14},
     {"BUTTON", "Cancel", IDCANCEL, WS_TABSTOP, 205, 180, 50, 14}}};

// An owner-drawn combo box that records its requests and fills the item rectangle in red.
class RecordingCombo : public CComboBox {
public:
    std::vector<MEASUREITEMSTRUCT> measures;
    std::vector<DRAWITEMSTRUCT> draws;
    std::vector<DWORD_PTR> deleted;
    UINT height = 18;
    void MeasureItem(LPMEASUREITEMSTRUCT m) override
    {
        measures.push_back(*m);
        m->itemHeight = height + (m->itemData == 2 ? 10 : 0);
    }
    void DrawItem(LPDRAWITEMSTRUCT d) override
    {
        draws.push_back(*d);
        CDC::FromHandle(d->hDC)->FillSolidRect(&d->rcItem, RGB(255, 0, 0));
    }
    void DeleteItem(LPDELETEITEMSTRUCT d) override { deleted.push_back(d->itemData); }
};

class RecordingButton : public CButton {
public:
    std::vector<DRAWITEMSTRUCT> draws;
    bool liveContext = true;
    void DrawItem(LPDRAWITEMSTRUCT d) override
    {
        draws.push_back(*d);
        liveContext = liveContext && CDC::FromHandle(d->hDC) != nullptr;
    }
};

class ControlsDlg : public CDialog {
public:
    ControlsDlg() : CDialog(IDD_CONTROLS) {}
    RecordingCombo fixed, variable;
    CComboBox cap;
    CListBox list;
    RecordingButton swatch;
    std::string notes = "first\r\nsecond";
    std::vector<std::string> commands;
    // Set on the template's own controls before the members take them over.
    bool prefill = false;

    BOOL OnInitDialog() override
    {
        if (prefill) {
            auto* c = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CAP));
            c->SetCurSel(1);
            c->SetItemData(2, 77);
            dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST))->SetCurSel(2);
        }
        CDialog::OnInitDialog();
        list.SubclassDlgItem(IDC_LIST, this);
        return TRUE;
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_FIXED, fixed);
        DDX_Control(pDX, IDC_VARIABLE, variable);
        DDX_Control(pDX, IDC_CAP, cap);
        DDX_Control(pDX, IDC_SWATCH, swatch);
        DDX_Text(pDX, IDC_NOTES, notes);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL)
            commands.push_back(std::to_string(LOWORD(wParam)) + ":" + std::to_string(HIWORD(wParam)));
        return CDialog::OnCommand(wParam, lParam);
    }
};

std::vector<std::string> Texts(CComboBox& c)
{
    std::vector<std::string> out;
    for (int i = 0; i < c.GetCount(); ++i) {
        CString s;
        c.GetLBText(i, s);
        out.push_back(s.str());
    }
    return out;
}

std::vector<std::string> Texts(CListBox& c)
{
    std::vector<std::string> out;
    for (int i = 0; i < c.GetCount(); ++i) {
        CString s;
        c.GetText(i, s);
        out.push_back(s.str());
    }
    return out;
}

CPoint ScreenPoint(CWnd* w, int x, int y)
{
    CPoint p(x, y);
    w->ClientToScreen(&p);
    return p;
}

class DialogControls : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        vistrel::RegisterDialogTemplate(&kControls);
    }
    void TearDown() override
    {
        vistrel::UnregisterDialogTemplate(IDD_CONTROLS);
        WinTest::TearDown();
    }
    // Runs the dialog with the hook and returns its result.
    INT_PTR Run(ControlsDlg& dlg, std::function<void(ControlsDlg&)> hook)
    {
        backend->onDialog = [&](CDialog&) {
            dlg.commands.clear(); // what the initialisation sent
            hook(dlg);
        };
        return dlg.DoModal();
    }
};

} // namespace

TEST_F(DialogControls, TemplateDataFillsTheListsInTheirOwnOrder)
{
    ControlsDlg dlg;
    Run(dlg, [](ControlsDlg& d) {
        auto* sorted = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_SORTED));
        auto* simple = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_SIMPLE));
        auto* quiet = dynamic_cast<CListBox*>(d.GetDlgItem(IDC_QUIET));
        ASSERT_TRUE(sorted && simple && quiet);
        EXPECT_EQ(Texts(*sorted), (std::vector<std::string>{"Inch", "mm", "Pixel"}));
        // Sorting ignores case; a later entry goes to its place.
        EXPECT_EQ(Texts(*simple), (std::vector<std::string>{"Alpha", "beta"}));
        EXPECT_EQ(simple->AddString("BETA0"), 2);
        EXPECT_EQ(simple->AddString("aardvark"), 0);
        EXPECT_EQ(Texts(d.cap), (std::vector<std::string>{"Round", "Square", "Extented"}));
        EXPECT_EQ(Texts(d.list), (std::vector<std::string>{"Zebra", "Apple", "Mango"}));
        EXPECT_EQ(Texts(*quiet), (std::vector<std::string>{"b", "a"}));
        // A simple box never drops its list: it is always shown, and a press on an entry chooses it.
        simple->ShowDropDown(TRUE);
        EXPECT_FALSE(simple->GetDroppedState());
        d.commands.clear();
        CPoint second(5, simple->GetItemHeight(-1) + 3 + simple->GetItemHeight(0) + 2);
        InputMouseDown(MouseButton::Left, ScreenPoint(simple, second.x, second.y));
        InputMouseUp(MouseButton::Left, ScreenPoint(simple, second.x, second.y));
        EXPECT_EQ(simple->GetCurSel(), 1);
        EXPECT_EQ(simple->GetWindowText(), "Alpha");
        EXPECT_EQ(d.commands, (std::vector<std::string>{"111:1", "111:9"}));
        d.EndDialog(IDOK);
    });
}

TEST_F(DialogControls, MemberObjectsKeepTheStateOfTheControlsTheyTakeOver)
{
    ControlsDlg dlg;
    dlg.prefill = true;
    Run(dlg, [](ControlsDlg& d) {
        // The member is the dialog's control now, at the same place in the tab order.
        EXPECT_EQ(d.GetDlgItem(IDC_CAP), &d.cap);
        EXPECT_EQ(d.GetDlgItem(IDC_LIST), &d.list);
        EXPECT_EQ(d.cap.GetWindow(2 /* GW_HWNDNEXT */), d.GetDlgItem(IDC_LIST));
        EXPECT_EQ(Texts(d.cap), (std::vector<std::string>{"Round", "Square", "Extented"}));
        EXPECT_EQ(d.cap.GetCurSel(), 1);
        EXPECT_EQ(d.cap.GetWindowText(), "Square");
        EXPECT_EQ(d.cap.GetItemData(2), 77u);
        EXPECT_EQ(d.list.GetCurSel(), 2);
        EXPECT_EQ(Texts(d.list), (std::vector<std::string>{"Zebra", "Apple", "Mango"}));
        // The member sends the notifications now.
        d.cap.ChooseItem(2);
        EXPECT_EQ(d.commands, (std::vector<std::string>{"104:1", "104:9"}));
        // A second take-over of a control that has its member fails cleanly.
        CComboBox other;
        EXPECT_FALSE(other.SubclassDlgItem(999, &d));
        d.EndDialog(IDOK);
    });
}

TEST_F(DialogControls, ListBoxSelectsAndNotifiesFromMouseAndKeys)
{
    ControlsDlg dlg;
    Run(dlg, [](ControlsDlg& d) {
        CListBox& l = d.list;
        const int h = l.GetItemHeight(0);
        struct Row {
            const char* what;
            std::function<void()> act;
            int selection;
            std::vector<std::string> notified;
        };
        const std::vector<Row> rows = {
            {"click on Apple",
             [&] {
                 InputMouseDown(MouseButton::Left, ScreenPoint(&l, 5, h + 2));
                 InputMouseUp(MouseButton::Left, ScreenPoint(&l, 5, h + 2));
             },
             1,
             {"105:4", "105:1"}},
            {"click on it again",
             [&] {
                 vistrel::ResetInputState();
                 InputMouseDown(MouseButton::Left, ScreenPoint(&l, 5, h + 2));
                 InputMouseUp(MouseButton::Left, ScreenPoint(&l, 5, h + 2));
             },
             1,
             {}},
            {"double click on Mango",
             [&] {
                 vistrel::ResetInputState();
                 for (int k = 0; k < 2; ++k) {
                     InputMouseDown(MouseButton::Left, ScreenPoint(&l, 5, 2 * h + 2));
                     InputMouseUp(MouseButton::Left, ScreenPoint(&l, 5, 2 * h + 2));
                 }
             },
             2,
             {"105:1", "105:2"}},
            {"click below the entries",
             [&] {
                 vistrel::ResetInputState();
                 InputMouseDown(MouseButton::Left, ScreenPoint(&l, 5, 3 * h + 5));
                 InputMouseUp(MouseButton::Left, ScreenPoint(&l, 5, 3 * h + 5));
             },
             2,
             {}},
            {"Up key",
             [&] {
                 InputKeyDown(VK_UP);
                 InputKeyUp(VK_UP);
             },
             1,
             {"105:1"}},
            {"program selection", [&] { l.SetCurSel(0); }, 0, {}},
        };
        for (const Row& r : rows) {
            d.commands.clear();
            r.act();
            EXPECT_EQ(l.GetCurSel(), r.selection) << r.what;
            EXPECT_EQ(d.commands, r.notified) << r.what;
        }
        EXPECT_EQ(l.SetItemData(1, 42), 0);
        EXPECT_EQ(l.GetItemData(1), 42u);
        EXPECT_EQ(l.GetItemData(3), DWORD_PTR(LB_ERR));
        EXPECT_EQ(l.SetCurSel(3), LB_ERR);
        EXPECT_EQ(l.GetCurSel(), 0);
        // Without the notify style the parent hears nothing.
        auto* quiet = dynamic_cast<CListBox*>(d.GetDlgItem(IDC_QUIET));
        d.commands.clear();
        quiet->DoubleClickItem(1);
        EXPECT_EQ(quiet->GetCurSel(), 1);
        EXPECT_TRUE(d.commands.empty());
        d.EndDialog(IDOK);
    });
}

TEST_F(DialogControls, OwnerDrawnComboBoxesMeasureAndDrawThroughTheirOwner)
{
    ControlsDlg dlg;
    Run(dlg, [&](ControlsDlg& d) {
        RecordingCombo& f = d.fixed;
        // Taking over, the fixed box asks for the face's and the entries' height; its window is the face.
        ASSERT_EQ(f.measures.size(), 2u);
        EXPECT_EQ(f.measures[0].CtlType, ODT_COMBOBOX);
        EXPECT_EQ(f.measures[0].CtlID, UINT(IDC_FIXED));
        EXPECT_EQ(f.measures[0].itemID, UINT(-1));
        EXPECT_EQ(f.measures[1].itemID, 0u);
        EXPECT_EQ(f.GetItemHeight(-1), 18);
        EXPECT_EQ(f.GetItemHeight(0), 18);
        CRect wr;
        f.GetWindowRect(&wr);
        EXPECT_EQ(wr.Height(), 24);

        // The empty face: index -1, the whole face, no data; drawn through a context on the control.
        f.draws.clear();
        backend->PaintAll();
        ASSERT_EQ(f.draws.size(), 1u);
        DRAWITEMSTRUCT face = f.draws[0];
        EXPECT_EQ(face.CtlType, ODT_COMBOBOX);
        EXPECT_EQ(face.CtlID, UINT(IDC_FIXED));
        EXPECT_EQ(face.itemID, UINT(-1));
        EXPECT_EQ(face.itemAction, ODA_DRAWENTIRE);
        EXPECT_EQ(face.itemState, ODS_COMBOBOXEDIT);
        EXPECT_EQ(face.hwndItem, f.m_hWnd);
        EXPECT_EQ(face.itemData, 0u);
        EXPECT_EQ(CRect(face.rcItem), f.FaceRect());
        vistrel::PixelBuffer px = backend->Snapshot(&f);
        CPoint mid = f.FaceRect().CenterPoint();
        EXPECT_EQ(px.GetPixel(mid.x, mid.y), 0xFFFF0000u);
        EXPECT_NE(px.GetPixel(f.FaceRect().right + 2, mid.y), 0xFFFF0000u); // the arrow button is ours

        // Entries without strings: the argument is the item data.
        static int records[3];
        EXPECT_EQ(f.AddString(reinterpret_cast<LPCTSTR>(&records[0])), 0);
        EXPECT_EQ(f.AddString(reinterpret_cast<LPCTSTR>(&records[1])), 1);
        EXPECT_EQ(f.GetItemDataPtr(1), &records[1]);
        EXPECT_EQ(f.GetLBTextLen(1), 0);
        struct Row {
            const char* what;
            std::function<void()> act;
            UINT itemID;
            UINT state;
        };
        const std::vector<Row> rows = {
            {"selected entry", [&] { f.SetCurSel(1); }, 1, ODS_COMBOBOXEDIT},
            {"focused", [&] { f.SetFocus(); }, 1, ODS_COMBOBOXEDIT | ODS_SELECTED | ODS_FOCUS},
            {"disabled",
             [&] {
                 f.EnableWindow(FALSE);
                 f.Invalidate();
             },
             1, ODS_COMBOBOXEDIT | ODS_DISABLED},
        };
        for (const Row& r : rows) {
            f.draws.clear();
            r.act();
            backend->PaintAll();
            ASSERT_EQ(f.draws.size(), 1u) << r.what;
            EXPECT_EQ(f.draws[0].itemID, r.itemID) << r.what;
            EXPECT_EQ(f.draws[0].itemState, r.state) << r.what;
            EXPECT_EQ(f.draws[0].itemData, DWORD_PTR(&records[1])) << r.what;
        }
        f.EnableWindow(TRUE);
        // An entry of the open list, selected.
        f.draws.clear();
        CDC mem;
        mem.CreateCompatibleDC(nullptr);
        f.DrawListItem(mem, 0, CRect(0, 18, 100, 36), ODS_SELECTED);
        ASSERT_EQ(f.draws.size(), 1u);
        EXPECT_EQ(f.draws[0].itemID, 0u);
        EXPECT_EQ(f.draws[0].itemState, ODS_SELECTED);
        EXPECT_EQ(CRect(f.draws[0].rcItem), CRect(0, 18, 100, 36));
        EXPECT_EQ(f.draws[0].hDC, mem.GetSafeHdc());
        EXPECT_EQ(f.draws[0].itemData, DWORD_PTR(&records[0]));

        // A variable box measures each entry with its data.
        RecordingCombo& v = d.variable;
        v.measures.clear();
        v.AddString(reinterpret_cast<LPCTSTR>(DWORD_PTR(1)));
        v.AddString(reinterpret_cast<LPCTSTR>(DWORD_PTR(2)));
        ASSERT_EQ(v.measures.size(), 2u);
        EXPECT_EQ(v.measures[1].itemID, 1u);
        EXPECT_EQ(v.measures[1].itemData, 2u);
        EXPECT_EQ(v.GetItemHeight(0), 18);
        EXPECT_EQ(v.GetItemHeight(1), 28);

        // Removing entries hands their data back to the owner.
        f.DeleteString(0);
        EXPECT_EQ(f.deleted, (std::vector<DWORD_PTR>{DWORD_PTR(&records[0])}));
        EXPECT_EQ(f.GetCurSel(), 0);
        d.EndDialog(IDOK);
    });
    // Closing the dialog frees what is left.
    EXPECT_EQ(dlg.fixed.deleted.size(), 2u);
    EXPECT_EQ(dlg.variable.deleted, (std::vector<DWORD_PTR>{1, 2}));
    EXPECT_EQ(dlg.fixed.GetCount(), 0);
}

TEST_F(DialogControls, OwnerDrawnButtonIsDrawnByItsOwnerInEveryState)
{
    ControlsDlg dlg;
    Run(dlg, [&](ControlsDlg& d) {
        RecordingButton& b = d.swatch;
        CRect client;
        b.GetClientRect(&client);
        struct Row {
            const char* what;
            std::function<void()> act;
            UINT state;
        };
        const std::vector<Row> rows = {
            {"first paint", [] {}, 0},
            {"pressed", [&] { InputMouseDown(MouseButton::Left, ScreenPoint(&b, 3, 3)); }, ODS_SELECTED},
            {"released", [&] { InputMouseUp(MouseButton::Left, ScreenPoint(&b, 3, 3)); }, 0},
            {"focused", [&] { b.SetFocus(); }, ODS_FOCUS},
            {"disabled",
             [&] {
                 d.GetDlgItem(IDOK)->SetFocus();
                 b.EnableWindow(FALSE);
                 b.Invalidate();
             },
             ODS_DISABLED},
        };
        for (const Row& r : rows) {
            b.draws.clear();
            r.act();
            backend->PaintAll();
            ASSERT_EQ(b.draws.size(), 1u) << r.what;
            const DRAWITEMSTRUCT& s = b.draws[0];
            EXPECT_EQ(s.CtlType, ODT_BUTTON) << r.what;
            EXPECT_EQ(s.CtlID, UINT(IDC_SWATCH)) << r.what;
            EXPECT_EQ(s.itemID, 0u) << r.what;
            EXPECT_EQ(s.itemAction, ODA_DRAWENTIRE) << r.what;
            EXPECT_EQ(s.itemState, r.state) << r.what;
            EXPECT_EQ(CRect(s.rcItem), client) << r.what;
            EXPECT_EQ(s.hwndItem, b.m_hWnd) << r.what;
            EXPECT_TRUE(b.liveContext) << r.what;
        }
        // The click reached the dialog as BN_CLICKED.
        EXPECT_EQ(d.commands, (std::vector<std::string>{"109:0"}));
        d.EndDialog(IDOK);
    });
}

TEST_F(DialogControls, DigitsOnlyEditTakesDigitsOnly)
{
    ControlsDlg dlg;
    Run(dlg, [](ControlsDlg& d) {
        auto* e = dynamic_cast<CEdit*>(d.GetDlgItem(IDC_DIGITS));
        e->SetFocus();
        for (UINT ch : {UINT('4'), UINT('a'), UINT('-'), UINT('2'), UINT(' ')})
            InputKeyDown(ch >= 'a' ? ch - 32 : ch, ch);
        EXPECT_EQ(e->GetWindowText(), "42");
        d.commands.clear();
        e->TypeText("42x");
        EXPECT_EQ(e->GetWindowText(), "42");
        EXPECT_TRUE(d.commands.empty());
        e->TypeText("420");
        EXPECT_EQ(e->GetWindowText(), "420");
        // The program may still set any text.
        e->SetWindowText("-5");
        EXPECT_EQ(e->GetWindowText(), "-5");
        d.EndDialog(IDOK);
    });
}

TEST_F(DialogControls, MultiLineEditsKeepLineBreaks)
{
    ControlsDlg dlg;
    INT_PTR r = Run(dlg, [](ControlsDlg& d) {
        CWnd* notes = d.GetDlgItem(IDC_NOTES);
        EXPECT_EQ(notes->GetWindowText(), "first\r\nsecond");
        notes->SetFocus();
        notes->SendMessage(EM_SETSEL, 13, 13);
        InputKeyDown(VK_RETURN, '\r');
        InputKeyUp(VK_RETURN);
        InputKeyDown('T', 't');
        EXPECT_TRUE(d.IsModalLoopRunning());
        EXPECT_EQ(notes->GetWindowText(), "first\r\nsecond\r\nt");
        // Without ES_WANTRETURN, Ctrl+Return breaks the line and Return presses the default button.
        CWnd* memo = d.GetDlgItem(IDC_MEMO);
        memo->SetFocus();
        InputKeyDown('A', 'a');
        InputKeyDown(VK_CONTROL);
        InputKeyDown(VK_RETURN, '\r');
        InputKeyUp(VK_RETURN);
        InputKeyUp(VK_CONTROL);
        InputKeyDown('B', 'b');
        EXPECT_EQ(memo->GetWindowText(), "a\r\nb");
        EXPECT_TRUE(d.IsModalLoopRunning());
        InputKeyDown(VK_RETURN, '\r');
        InputKeyUp(VK_RETURN);
        EXPECT_FALSE(d.IsModalLoopRunning());
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(dlg.notes, "first\r\nsecond\r\nt");
}
