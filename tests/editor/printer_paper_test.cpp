// The printer's paper as the page record sets it, and the pictures and printed pages that follow
// from it. Every expected size is worked out here from the paper in millimetres: 100 print units
// to the inch (25.4 mm), 3.78 page pixels to the millimetre.
#include "editor_window.h"

#include "platform/win/print_preview.h"
#include "platform/win/printing.h"
#include "shapes/vector_rect.h"
#include "support/doc_test_support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>

using doc_test::ReadText;
using doc_test::TempDir;
using Gdiplus::PointF;

namespace {

int Hundredths(double mm)
{
    return int(std::lround(mm * 100.0 / 25.4));
}

// The page of a paper (mm) at 3.78 pixels to the millimetre, whole pixels.
CSize PagePixels(double wideMm, double highMm)
{
    return CSize(int(wideMm * 3.78), int(highMm * 3.78));
}

// The page record set to a paper row and orientation, its page size computed from them.
void UsePaper(CKanvoDoc* doc, int paperIndex, int orient)
{
    doc->m_PageInfo.PaperIndex = paperIndex;
    doc->m_PageInfo.PageOrient = orient;
    doc->ComputePageSize();
}

// A red box of 100 x 60 whose top-left corner lies at (x, y) of the page.
CVectorRect* RedBoxAt(CKanvoDoc* doc, float x, float y)
{
    const PAGEINFO& page = doc->m_PageInfo;
    auto* s = new CVectorRect;
    doc->AddObject(s);
    s->SetPosition(PointF(page.LeftMargin + x + 50, page.TopMargin + y + 30), 100, 60, 0);
    s->FillInfo.Mode = 2;
    s->FillInfo.BackColor = s->FillInfo.ForeColor = 0xFFFF0000;
    s->LineInfo.Color = 0xFFFF0000;
    return s;
}

std::unique_ptr<Gdiplus::Bitmap> LoadPicture(const std::string& path)
{
    std::unique_ptr<Gdiplus::Bitmap> b(Gdiplus::Bitmap::FromFile(path));
    EXPECT_TRUE(b && b->GetLastStatus() == Gdiplus::Ok) << path;
    return b && b->GetLastStatus() == Gdiplus::Ok ? std::move(b) : nullptr;
}

uint32_t Rgb(Gdiplus::Bitmap& b, int x, int y)
{
    Gdiplus::Color c;
    b.GetPixel(x, y, &c);
    return c.GetValue() & 0x00FFFFFF;
}

CSize SizeOf(const Gdiplus::Bitmap& b)
{
    return CSize(int(b.GetWidth()), int(b.GetHeight()));
}

struct Paper {
    const char* what;
    int paperIndex, orient;
    double wideMm, highMm; // as the paper lies
};

const Paper kPapers[] = {
    {"A4 portrait", 12, 0, 210, 297},
    {"A4 landscape", 12, 1, 297, 210},
    {"A5", 13, 0, 148, 210},
    {"A3 landscape", 18, 1, 420, 297},
    {"A6, a custom printer paper", 21, 0, 105, 148},
};

} // namespace

TEST(PrinterPaper, IsThePagesPaperInHundredthsOfAnInch)
{
    EditorWindow w;
    for (const Paper& p : kPapers) {
        UsePaper(w.doc, p.paperIndex, p.orient);
        EXPECT_EQ(w.view->GetPrinterPaperSize(), CSize(Hundredths(p.wideMm), Hundredths(p.highMm))) << p.what;
        // The printer the framework then uses is set to that paper.
        CPrinterDC printer;
        EXPECT_EQ(printer.GetDeviceCaps(HORZSIZE), int(p.wideMm)) << p.what;
        EXPECT_EQ(printer.GetDeviceCaps(VERTSIZE), int(p.highMm)) << p.what;
    }
    vistrel::DefaultPrinter() = DEVMODE{};
}

TEST(PrinterPaper, PicturesByFileNameAreThePageInItsOrientation)
{
    TempDir dir;
    EditorWindow w;
    RedBoxAt(w.doc, 40, 30);
    for (const Paper& p : {kPapers[0], kPapers[1]}) {
        UsePaper(w.doc, p.paperIndex, p.orient);
        for (const char* name : {"page.png", "page.bmp"}) {
            const std::string path = dir.File(name);
            ASSERT_TRUE(w.doc->SaveDocument(path.c_str())) << p.what << name;
            std::unique_ptr<Gdiplus::Bitmap> picture = LoadPicture(path);
            ASSERT_TRUE(picture) << p.what << name;
            EXPECT_EQ(SizeOf(*picture), PagePixels(p.wideMm, p.highMm)) << p.what << name;
            // The box where the page has it, nothing above or left of it.
            EXPECT_EQ(Rgb(*picture, 41, 31), 0xFF0000u) << p.what << name;
            EXPECT_EQ(Rgb(*picture, 138, 88), 0xFF0000u) << p.what << name;
            EXPECT_EQ(Rgb(*picture, 36, 26), 0xFFFFFFu) << p.what << name;
            std::remove(path.c_str());
        }
    }
}

TEST(PrinterPaper, TheHtmlPagesMapFitsThePictureItNames)
{
    EditorWindow w;
    UsePaper(w.doc, 12, 0);
    RedBoxAt(w.doc, 40, 30)->Url = "http://example.org/box.htm,Box";
    for (float zoom : {1.0f, 2.0f}) {
        w.view->SetZoom(zoom);
        const std::string base = w.doc->ExportHtml().str();
        ASSERT_FALSE(base.empty());
        const std::string html = ReadText(base + ".htm");
        std::unique_ptr<Gdiplus::Bitmap> picture = LoadPicture(base + ".png");
        ASSERT_TRUE(picture);
        std::smatch img, area;
        ASSERT_TRUE(std::regex_search(html, img, std::regex("<img [^>]*width=\"(\\d+)\" height=\"(\\d+)\"")));
        ASSERT_TRUE(std::regex_search(html, area, std::regex("coords=\"(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)\"")));
        // The picture is as large as the page says, and the page of the zoom's size.
        EXPECT_EQ(SizeOf(*picture), CSize(std::stoi(img[1]), std::stoi(img[2]))) << zoom;
        const CSize page = PagePixels(210, 297);
        EXPECT_NEAR(picture->GetWidth(), page.cx * zoom, 2.0) << zoom;
        EXPECT_NEAR(picture->GetHeight(), page.cy * zoom, 2.0) << zoom;
        // The area covers the box in the picture.
        const int l = std::stoi(area[1]), t = std::stoi(area[2]), r = std::stoi(area[3]), b = std::stoi(area[4]);
        EXPECT_EQ(CRect(l, t, r, b), CRect(int(40 * zoom), int(30 * zoom), int(140 * zoom), int(90 * zoom))) << zoom;
        for (auto [x, y] : {std::pair{l + 2, t + 2}, std::pair{r - 3, b - 3}, std::pair{(l + r) / 2, (t + b) / 2}})
            EXPECT_EQ(Rgb(*picture, x, y), 0xFF0000u) << zoom << " at " << x << "," << y;
        for (auto [x, y] : {std::pair{l - 4, t + 10}, std::pair{r + 3, b - 10}, std::pair{l + 10, t - 4}})
            EXPECT_EQ(Rgb(*picture, x, y), 0xFFFFFFu) << zoom << " at " << x << "," << y;
        for (const char* ext : {".htm", ".png", ".tmp"})
            std::remove((base + ext).c_str());
    }
    w.view->SetZoom(1.0f);
}

TEST(PrinterPaper, ThePreviewShowsThePaperWithThePageCentred)
{
    EditorWindow w;
    UsePaper(w.doc, 12, 1);
    RedBoxAt(w.doc, 40, 30);
    w.view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    ASSERT_NE(w.view->PreviewPicture, nullptr);
    Gdiplus::Bitmap& picture = *w.view->PreviewPicture;
    EXPECT_EQ(SizeOf(picture), CSize(Hundredths(297), Hundredths(210)));
    // The page lies half the difference in from the paper's edges.
    const double inX = (297 * 100 / 25.4 - 297 * 3.78) / 2, inY = (210 * 100 / 25.4 - 210 * 3.78) / 2;
    EXPECT_EQ(Rgb(picture, int(inX + 42), int(inY + 32)), 0xFF0000u);
    EXPECT_EQ(Rgb(picture, int(inX + 37), int(inY + 27)), 0xFFFFFFu);
    // The preview's page is the printed page: the paper in points, the box where it prints.
    auto* preview = dynamic_cast<CPreviewView*>(w.frame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    ASSERT_FALSE(preview->PagePictures().empty());
    const vistrel::PixelBuffer& sheet = preview->PagePictures()[0];
    EXPECT_NEAR(sheet.Width(), 297 / 25.4 * 72, 1.0);
    EXPECT_NEAR(sheet.Height(), 210 / 25.4 * 72, 1.0);
    auto points = [](double units) { return int(units * 0.72); };
    for (auto [x, y] : {std::pair{44.0, 34.0}, std::pair{136.0, 86.0}, std::pair{90.0, 60.0}})
        EXPECT_EQ(sheet.GetPixel(points(inX + x), points(inY + y)) & 0xFFFFFF, 0xFF0000u) << x << "," << y;
    for (auto [x, y] : {std::pair{34.0, 60.0}, std::pair{146.0, 60.0}, std::pair{90.0, 24.0}, std::pair{90.0, 96.0}})
        EXPECT_EQ(sheet.GetPixel(points(inX + x), points(inY + y)) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
    preview->OnPreviewClose();
    vistrel::DefaultPrinter() = DEVMODE{};
}

// The print job's PDF, rendered by pdftoppm at 144 dots per inch: the box lies on the paper where
// the page, centred on it at 100 units to the inch, has it.
TEST(PrinterPaper, APrintedShapeLiesWhereThePageShowsIt)
{
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    TempDir dir;
    for (const Paper& p : {kPapers[0], kPapers[1]}) {
        EditorWindow w;
        UsePaper(w.doc, p.paperIndex, p.orient);
        RedBoxAt(w.doc, 40, 30);
        const std::string pdf = dir.File("job.pdf");
        w.backend->onPrintDialog = [&](vistrel::PrintDialogRequest& r) {
            r.outputPath = pdf;
            return true;
        };
        w.view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
        const std::string stem = dir.File("job");
        const std::string command = "pdftoppm -r 144 -png -singlefile '" + pdf + "' '" + stem + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << p.what;
        std::unique_ptr<Gdiplus::Bitmap> sheet = LoadPicture(stem + ".png");
        ASSERT_TRUE(sheet) << p.what;
        // 144 dots to the inch: the paper in dots, and a page unit 1.44 dots.
        EXPECT_NEAR(sheet->GetWidth(), p.wideMm / 25.4 * 144, 1.0) << p.what;
        EXPECT_NEAR(sheet->GetHeight(), p.highMm / 25.4 * 144, 1.0) << p.what;
        const double inX = (p.wideMm * 100 / 25.4 - p.wideMm * 3.78) / 2;
        const double inY = (p.highMm * 100 / 25.4 - p.highMm * 3.78) / 2;
        auto dots = [](double units) { return int(units * 1.44); };
        // Inside the box near its corners and at its middle; outside it beside each edge.
        for (auto [x, y] : {std::pair{43.0, 33.0}, std::pair{137.0, 87.0}, std::pair{90.0, 60.0}})
            EXPECT_EQ(Rgb(*sheet, dots(inX + x), dots(inY + y)), 0xFF0000u) << p.what << " at " << x << "," << y;
        for (auto [x, y] :
             {std::pair{36.0, 60.0}, std::pair{144.0, 60.0}, std::pair{90.0, 26.0}, std::pair{90.0, 94.0}})
            EXPECT_EQ(Rgb(*sheet, dots(inX + x), dots(inY + y)), 0xFFFFFFu) << p.what << " at " << x << "," << y;
        std::remove(pdf.c_str());
        std::remove((stem + ".png").c_str());
    }
    vistrel::DefaultPrinter() = DEVMODE{};
}
