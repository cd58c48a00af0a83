// Modal requests on a real display, answered through the hooks: no test waits for a person.

#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/print_preview.h"

#include "gtk_test_support.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Runs a template dialog, message boxes, a popup menu and a print job to their end by setting
// hooks on the backend that supply the answers. The dialog hook gets the live dialog and works it
// with simulated keys and clicks, while the other hooks return the answer or fill in the request.
// A hook has to be set before the call that asks, since DoModal, AfxMessageBox, TrackPopupMenu and
// the print command use it before they return.
constexpr UINT IDD_SIZE = 910;
constexpr int IDC_COUNT = 1101;
constexpr int IDC_BOLD = 1102;

const DialogTemplate kSize{IDD_SIZE,
                           "Size",
                           WS_POPUP | WS_CAPTION,
                           0,
                           0,
                           160,
                           80,
                           "MS Sans Serif",
                           8,
                           {{"STATIC", "Count:", IDC_STATIC, 0, 5, 5, 40, 8},
                            {"EDIT", "", IDC_COUNT, WS_TABSTOP, 50, 5, 60, 14},
                            {"BUTTON", "&Bold", IDC_BOLD, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 25, 60, 12},
                            {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 40, 55, 50, 16},
                            {"BUTTON", "Cancel", IDCANCEL, WS_TABSTOP, 100, 55, 50, 16}}};

class SizeDlg : public CDialog {
public:
    SizeDlg() : CDialog(IDD_SIZE) {}
    int m_count = 3;
    int m_bold = 0;
    // Moves values both ways: members into controls when the dialog opens, controls into members
    // on OK. The range check directly follows its DDX_Text, as MFC ties a failed check to the
    // control exchanged last. Cancel copies nothing back, which is why m_count is still 3 in the
    // test.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_COUNT, m_count);
        DDV_MinMaxInt(pDX, m_count, 1, 99);
        DDX_Check(pDX, IDC_BOLD, m_bold);
    }
};

class PrintDoc : public CDocument {
    DECLARE_DYNCREATE(PrintDoc)
};
IMPLEMENT_DYNCREATE(PrintDoc, CDocument)

class OnePageView : public CView {
    DECLARE_DYNCREATE(OnePageView)
public:
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        // Set before DoPreparePrinting, so the print request already carries the last page, 1,
        // that the print test checks in its hook.
        pInfo->SetMaxPage(1);
        return DoPreparePrinting(pInfo);
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        pDC->FillSolidRect(0, 0, pInfo->m_rectDraw.Width() / 2, pInfo->m_rectDraw.Height() / 2, RGB(0, 0, 0));
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(OnePageView, CView)
BEGIN_MESSAGE_MAP(OnePageView, CView)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
END_MESSAGE_MAP()

int PdfPages(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return -1;
    std::stringstream ss;
    ss << in.rdbuf();
    std::string pdf = ss.str();
    if (pdf.rfind("%PDF-", 0) != 0)
        return -2;
    int pages = 0;
    // Counts page objects in the raw text. The newline or space after /Page keeps out "/Type
    // /Pages", the node of the page tree, so a single page gives 1 and not 2. A file that does not
    // open gives -1 and one without the PDF header -2, so neither passes for a document with no
    // pages.
    for (const char* mark : {"/Type /Page\n", "/Type /Page "})
        for (size_t at = pdf.find(mark); at != std::string::npos; at = pdf.find(mark, at + 1))
            ++pages;
    return pages;
}

} // namespace

TEST_F(GtkTest, ATemplateDialogShowsAsAWindowAndClosesWithItsButtonsResult)
{
    vistrel::RegisterDialogTemplate(&kSize);
    TestFrame frame(CRect(60, 60, 460, 360));
    // The main window becomes the dialog's owner, which the hook confirms by finding it disabled.
    // It is cleared at the end, before frame goes out of scope.
    AfxSetMainWnd(frame.wnd);
    SizeDlg dlg;
    bool hookRan = false;
    backend->onDialog = [&](CDialog& d) {
        hookRan = true;
        // A real window of the dialog's pixel size, its controls native widgets.
        CRect r;
        d.GetClientRect(&r);
        vistrel::PixelBuffer shot = backend->CaptureWindow(&d);
        EXPECT_EQ(shot.Width(), r.Width());
        EXPECT_GT(r.Width(), 150);
        EXPECT_FALSE(frame.wnd->IsWindowEnabled()); // the owner waits
        // The user edits the count, ticks the box and presses OK, all through the display.
        CWnd* count = d.GetDlgItem(IDC_COUNT);
        count->SetFocus();
        // The edit opens with 3; End and Backspace empty it before 42 is typed. Without the
        // Backspace the text would be 342, outside the 1 to 99 that DoDataExchange accepts, and OK
        // would not close the dialog.
        backend->SimulateKeyStroke(VK_END);
        backend->SimulateKeyStroke(VK_BACK);
        backend->SimulateTyping("42");
        backend->SimulateClick(d.GetDlgItem(IDC_BOLD), POINT{6, 6});
        backend->SimulateClick(d.GetDlgItem(IDOK), POINT{10, 8});
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(hookRan);
    EXPECT_EQ(dlg.m_count, 42);
    EXPECT_EQ(dlg.m_bold, 1);
    EXPECT_TRUE(frame.wnd->IsWindowEnabled());

    // Cancel keeps the members; a hook that leaves the dialog open cancels it.
    SizeDlg other;
    backend->onDialog = [&](CDialog& d) { backend->SimulateClick(d.GetDlgItem(IDCANCEL), POINT{10, 8}); };
    EXPECT_EQ(other.DoModal(), IDCANCEL);
    EXPECT_EQ(other.m_count, 3);
    backend->onDialog = [](CDialog&) {};
    EXPECT_EQ(other.DoModal(), IDCANCEL);
    AfxSetMainWnd(nullptr);
}

TEST_F(GtkTest, MessageBoxesAndPopupMenusAnswerThroughTheirHooks)
{
    TestFrame frame(CRect(60, 60, 360, 260));
    AfxSetMainWnd(frame.wnd);
    backend->onMessageBox = [](const vistrel::MessageBoxRecord& r) {
        // The mask strips the icon bits. The first box's type also holds MB_ICONQUESTION, so
        // unmasked it would not equal MB_YESNOCANCEL and would be answered IDOK.
        return (r.type & MB_TYPEMASK) == MB_YESNOCANCEL ? IDNO : IDOK;
    };
    EXPECT_EQ(AfxMessageBox("Save changes?", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(AfxMessageBox("Done."), IDOK);
    ASSERT_EQ(backend->MessageBoxLog().size(), 2u);
    EXPECT_EQ(backend->MessageBoxLog()[0].text, "Save changes?");
    EXPECT_EQ(backend->MessageBoxLog()[0].answer, IDNO);

    // A plain window owns the menu (a frame would grey commands it has no handler for).
    Pad* owner = frame.AddPad(CRect(0, 0, 100, 100));
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 301, "&Cut\tCtrl+X");
    menu.AppendMenu(MF_STRING | MF_CHECKED, 302, "&Grid");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | MF_GRAYED, 303, "&Paste");
    std::vector<vistrel::PopupMenuItem> seen;
    POINT at{};
    backend->onPopupMenu = [&](const std::vector<vistrel::PopupMenuItem>& items, POINT p) {
        seen = items;
        at = p;
        return UINT(302);
    };
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 100, 120, owner), 302);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].text, "&Cut\tCtrl+X");
    EXPECT_TRUE(seen[1].checked);
    EXPECT_TRUE(seen[2].separator);
    EXPECT_TRUE(seen[3].grayed);
    EXPECT_EQ(at.x, 100);
    EXPECT_EQ(at.y, 120);
    // A greyed choice is no choice; a posted command reaches the owner through the loop.
    backend->onPopupMenu = [](const std::vector<vistrel::PopupMenuItem>&, POINT) { return UINT(303); };
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 100, 120, owner), 0);
    backend->onPopupMenu = [](const std::vector<vistrel::PopupMenuItem>&, POINT) { return UINT(301); };
    // Without TPM_RETURNCMD the result only tells success and the command is posted, so the loop
    // must run before the log is read. The log is not cleared between the choices, so its single
    // entry also shows that the two earlier calls sent the owner no command.
    EXPECT_TRUE(menu.TrackPopupMenu(0, 100, 120, owner));
    backend->RunUntilIdle();
    EXPECT_EQ(owner->Buttons(), std::vector<std::string>{"CMD 301"});
    AfxSetMainWnd(nullptr);
}

TEST_F(GtkTest, APrintDialogAnsweredWithAFileGivesAPdfPage)
{
    CSingleDocTemplate tmpl(1, RUNTIME_CLASS(PrintDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(OnePageView));
    CDocument* doc = tmpl.OpenDocumentFile(nullptr);
    auto* view = static_cast<OnePageView*>(doc->Views().at(0));
    CFrameWnd* frame = view->GetParentFrame();
    frame->MoveWindow(60, 60, 300, 200);
    char dir[] = "/tmp/vistrel-gtkprint-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string out = std::string(dir) + "/job.pdf";
    backend->onPrintDialog = [&](vistrel::PrintDialogRequest& r) {
        EXPECT_EQ(r.maxPage, 1u);
        r.outputPath = out;
        return true;
    };
    // SendMessage returns after the handler has run, so the file can be read at once.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(PdfPages(out), 1);
    // Removed before the cancelled run, so that -1 afterwards means this run wrote no file.
    std::remove(out.c_str());

    // Cancelled, nothing is written.
    backend->onPrintDialog = [](vistrel::PrintDialogRequest&) { return false; };
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(PdfPages(out), -1);
    rmdir(dir);
    frame->DestroyWindow();
}
