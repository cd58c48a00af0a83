#include "platform/win/common_dialogs.h"
#include "platform/win/printing.h"

#include "win_test_support.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <tuple>
#include <unistd.h>

TEST_F(WinTest, FileDialogAnswersThroughTheHookWithFilterIndex)
{
    const char* filter = "Drawing (*.kvd)|*.kvd|XML (*.xml)|*.xml|All Files (*.*)|*.*||";
    auto pairs = CFileDialog::ParseFilter(filter);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[1], (std::pair<std::string, std::string>("XML (*.xml)", "*.xml")));

    vistrel::FileDialogRequest seen;
    backend->onFileDialog = [&](vistrel::FileDialogRequest& r) {
        seen = r;
        r.fileName = "/tmp/plan";
        r.filterIndex = 2;
        return true;
    };
    CFileDialog save(FALSE, "kvd", "untitled", OFN_OVERWRITEPROMPT, filter);
    EXPECT_EQ(save.DoModal(), IDOK);
    EXPECT_FALSE(seen.open);
    EXPECT_EQ(seen.fileName, "untitled");
    EXPECT_EQ(seen.filter, filter);
    EXPECT_EQ(save.GetPathName(), "/tmp/plan.xml"); // the chosen filter's extension is added
    EXPECT_EQ(save.GetFileTitle(), "plan");
    EXPECT_EQ(save.GetFileExt(), "xml");
    EXPECT_EQ(save.m_ofn.nFilterIndex, 2u);
    // A filter of any extension leaves the default one; a name with a dot keeps it as it is.
    for (const auto& [name, filterIndex, path] :
         {std::tuple<const char*, int, const char*>{"/tmp/plan", 3, "/tmp/plan.kvd"},
          {"/tmp/plan.old", 2, "/tmp/plan.old"}}) {
        const char* answer = name;
        int index = filterIndex;
        backend->onFileDialog = [answer, index](vistrel::FileDialogRequest& r) {
            r.fileName = answer;
            r.filterIndex = index;
            return true;
        };
        CFileDialog again(FALSE, "kvd", "untitled", OFN_OVERWRITEPROMPT, filter);
        EXPECT_EQ(again.DoModal(), IDOK);
        EXPECT_EQ(again.GetPathName(), path);
    }

    backend->onFileDialog = nullptr;
    CFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, filter);
    EXPECT_EQ(open.DoModal(), IDCANCEL);
}

TEST_F(WinTest, ColorDialogReturnsTheChosenColour)
{
    backend->onColorDialog = [](vistrel::ColorDialogRequest& r) {
        EXPECT_EQ(r.color, RGB(1, 2, 3));
        r.color = RGB(200, 100, 50);
        return true;
    };
    CColorDialog dlg(RGB(1, 2, 3));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetColor(), RGB(200, 100, 50));
    backend->onColorDialog = nullptr;
    CColorDialog cancelled(RGB(9, 9, 9));
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetColor(), RGB(9, 9, 9));
}

TEST_F(WinTest, PrintsPagesToAPdfFile)
{
    char dir[] = "/tmp/vistrel-print-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/out.pdf";
    {
        CPrinterDC dc;
        EXPECT_EQ(dc.PageSize(), CSize(595, 842)); // A4 portrait in points
        EXPECT_TRUE(dc.IsPrinting());
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 72);
        DOCINFO di;
        di.lpszDocName = "Plan";
        di.lpszOutput = path;
        ASSERT_GT(dc.StartDoc(&di), 0);
        for (int page = 0; page < 2; ++page) {
            ASSERT_GT(dc.StartPage(), 0);
            EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 595);
            dc.FillSolidRect(72, 72, 144, 72, RGB(255, 0, 0));
            ASSERT_GT(dc.EndPage(), 0);
        }
        ASSERT_GT(dc.EndDoc(), 0);
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string pdf = ss.str();
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    size_t pages = 0;
    for (size_t at = pdf.find("/Type /Page\n"); at != std::string::npos; at = pdf.find("/Type /Page\n", at + 1))
        ++pages;
    for (size_t at = pdf.find("/Type /Page "); at != std::string::npos; at = pdf.find("/Type /Page ", at + 1))
        ++pages;
    EXPECT_EQ(pages, 2u);

    vistrel::DefaultPrinter().dmOrientation = DMORIENT_LANDSCAPE;
    EXPECT_EQ(CPrinterDC().PageSize(), CSize(842, 595));
    vistrel::DefaultPrinter() = DEVMODE{};
    CPrinterDC noFile;
    DOCINFO none;
    EXPECT_LT(noFile.StartDoc(&none), 0);
    std::remove(path.c_str());
    rmdir(dir);
}
