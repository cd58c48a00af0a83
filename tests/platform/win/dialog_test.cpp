#include "platform/win/dc.h"
#include "platform/win/dialog.h"

#include "win_test_support.h"

namespace {

constexpr UINT IDD_NUMBERS = 900;
constexpr int IDC_COUNT = 1001;
constexpr int IDC_WIDTH = 1002;
constexpr int IDC_NAME = 1003;
constexpr int IDC_BOLD = 1004;
constexpr int IDC_LEFT = 1005;
constexpr int IDC_RIGHT = 1006;

const DialogTemplate kNumbers{IDD_NUMBERS,
                              "Numbers",
                              WS_POPUP | WS_CAPTION,
                              0,
                              0,
                              200,
                              120,
                              "MS Sans Serif",
                              8,
                              {{"STATIC", "Count:", IDC_STATIC, 0, 5, 5, 40, 8},
                               {"EDIT", "", IDC_COUNT, WS_TABSTOP, 50, 5, 40, 12},
                               {"EDIT", "", IDC_WIDTH, WS_TABSTOP, 50, 20, 40, 12},
                               {"EDIT", "", IDC_NAME, WS_TABSTOP, 50, 35, 80, 12},
                               {"BUTTON", "Bold", IDC_BOLD, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 50, 50, 10},
                               {"BUTTON", "Left", IDC_LEFT, BS_AUTORADIOBUTTON | WS_GROUP, 5, 65, 50, 10},
                               {"BUTTON", "Right", IDC_RIGHT, BS_AUTORADIOBUTTON, 60, 65, 50, 10},
                               {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 40, 100, 50, 14},
                               {"BUTTON", "Cancel", IDCANCEL, WS_TABSTOP, 100, 100, 50, 14}}};

class NumbersDlg : public CDialog {
public:
    NumbersDlg() : CDialog(IDD_NUMBERS) {}
    int m_count = 3;
    double m_width = 1.5;
    CString m_name = "box";
    int m_bold = 0;
    int m_side = 1;
    int initCalls = 0;
    BOOL OnInitDialog() override
    {
        ++initCalls;
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_COUNT, m_count);
        DDV_MinMaxInt(pDX, m_count, 1, 10);
        DDX_Text(pDX, IDC_WIDTH, m_width);
        DDV_MinMaxDouble(pDX, m_width, 0.0, 20.0);
        DDX_Text(pDX, IDC_NAME, m_name);
        DDV_MaxChars(pDX, m_name, 5);
        DDX_Check(pDX, IDC_BOLD, m_bold);
        DDX_Radio(pDX, IDC_LEFT, m_side);
    }
};

} // namespace

TEST_F(WinTest, ModalDialogFromTemplateExchangesDataThroughTheHook)
{
    vistrel::RegisterDialogTemplate(&kNumbers);
    NumbersDlg dlg;
    backend->onDialog = [](CDialog& d) {
        // The controls show the members, placed from dialog units.
        EXPECT_EQ(d.GetDlgItemText(IDC_COUNT), "3");
        EXPECT_EQ(d.GetDlgItemText(IDC_WIDTH), "1.5");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_RIGHT), 1u);
        CRect r;
        d.GetDlgItem(IDC_COUNT)->GetWindowRect(&r);
        d.ScreenToClient(&r);
        // 50,5,40,12 units: x by the average character width / 4, y by the height / 8.
        CSize u = vistrel::DialogBaseUnits("MS Sans Serif", 8);
        EXPECT_EQ(r, CRect(50 * u.cx / 4, 5 * u.cy / 8, 90 * u.cx / 4, 17 * u.cy / 8));
        d.SetDlgItemText(IDC_COUNT, " 7 ");
        d.SetDlgItemText(IDC_WIDTH, "2.25");
        d.SetDlgItemText(IDC_NAME, "oval");
        d.ClickButton(IDC_BOLD);
        d.ClickButton(IDC_LEFT);
        d.ClickButton(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.initCalls, 1);
    EXPECT_EQ(dlg.m_count, 7);
    EXPECT_DOUBLE_EQ(dlg.m_width, 2.25);
    EXPECT_EQ(dlg.m_name, "oval");
    EXPECT_EQ(dlg.m_bold, 1);
    EXPECT_EQ(dlg.m_side, 0);
    EXPECT_TRUE(backend->MessageBoxLog().empty());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(WinTest, DialogUnitsComeFromTheMeasuredDialogFont)
{
    for (auto [face, points] :
         std::vector<std::pair<const char*, int>>{{"MS Sans Serif", 8}, {"Arial", 9}, {"Arial", 20}}) {
        // Measured as the class library does: the rounded average width of the 52 letters and the
        // font's cell height.
        CDC dc;
        CFont font;
        font.CreatePointFont(points * 10, face, &dc);
        dc.SelectObject(&font);
        CSize letters = dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52);
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        CSize u = vistrel::DialogBaseUnits(face, points);
        EXPECT_EQ(u, CSize((letters.cx / 26 + 1) / 2, tm.tmHeight)) << face << points;
        EXPECT_GT(u.cx, 2) << face << points;
    }
    EXPECT_GT(vistrel::DialogBaseUnits("Arial", 20).cx, vistrel::DialogBaseUnits("Arial", 9).cx);
    EXPECT_EQ(vistrel::DialogBaseUnits("Arial", 0), vistrel::DialogBaseUnits("Arial", 8));
}

TEST_F(WinTest, DataExchangeStopsAtTheFirstBadFieldAndFocusesIt)
{
    vistrel::RegisterDialogTemplate(&kNumbers);
    struct Case {
        const char* count;
        const char* width;
        const char* name;
        int badId;
        const char* message;
        int countAfter; // the member after the failed exchange
    };
    for (const Case& c : std::vector<Case>{
             {"abc", "2", "a", IDC_COUNT, "Please enter an integer.", 3},
             {"12", "2", "a", IDC_COUNT, "Please enter an integer between 1 and 10.", 12},
             {"4", "2,5", "a", IDC_WIDTH, "Please enter a number.", 4},
             {"4", "25", "a", IDC_WIDTH, "Please enter a number between 0 and 20.", 4},
             {"4", "2", "toolong", IDC_NAME, "Please enter no more than 5 characters.", 4},
         }) {
        backend->Reset();
        NumbersDlg dlg;
        bool firstTry = false;
        CWnd* focused = nullptr;
        backend->onDialog = [&](CDialog& d) {
            d.SetDlgItemText(IDC_COUNT, c.count);
            d.SetDlgItemText(IDC_WIDTH, c.width);
            d.SetDlgItemText(IDC_NAME, c.name);
            d.ClickButton(IDOK);
            firstTry = d.IsModalLoopRunning() && CWnd::FromHandle(d.m_hWnd) == &d;
            focused = CWnd::GetFocus();
            EXPECT_EQ(focused, d.GetDlgItem(c.badId)) << c.message;
            EXPECT_EQ(static_cast<NumbersDlg&>(d).m_count, c.countAfter) << c.message;
            d.ClickButton(IDCANCEL);
        };
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.message;
        EXPECT_TRUE(firstTry) << c.message;
        ASSERT_EQ(backend->MessageBoxLog().size(), 1u) << c.message;
        EXPECT_EQ(backend->MessageBoxLog()[0].text, c.message);
    }
}

TEST_F(WinTest, UnansweredDialogIsCancelledAndEnterEscapeWork)
{
    vistrel::RegisterDialogTemplate(&kNumbers);
    NumbersDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(NumbersDlg().DoModal(), IDCANCEL);

    backend->onDialog = [](CDialog& d) {
        d.GetDlgItem(IDC_COUNT)->SetFocus();
        vistrel::InputKeyDown(VK_RETURN);
        vistrel::InputKeyUp(VK_RETURN);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);

    CDialog missing(12345);
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(WinTest, MessageBoxesAreLoggedAndAnsweredByScript)
{
    EXPECT_EQ(AfxMessageBox("Saved."), IDOK);
    EXPECT_EQ(AfxMessageBox("Replace?", MB_YESNO | MB_ICONQUESTION), IDYES);
    backend->onMessageBox = [](const vistrel::MessageBoxRecord& r) { return r.text == "Delete?" ? IDNO : IDOK; };
    EXPECT_EQ(AfxMessageBox("Delete?", MB_YESNO), IDNO);
    ASSERT_EQ(backend->MessageBoxLog().size(), 3u);
    EXPECT_EQ(backend->MessageBoxLog()[1].text, "Replace?");
    EXPECT_EQ(backend->MessageBoxLog()[1].type, UINT(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(backend->MessageBoxLog()[2].answer, IDNO);
}
