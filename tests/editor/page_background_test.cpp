// The page background: its metafile found by a bare name in any letter case, played over the zoomed
// page on screen, over the page picture and over the printed paper, and never archived.
#include "editor_window.h"

#include "shapes/back_obj.h"
#include "support/canvas_test_support.h"
#include "support/doc_test_support.h"
#include "support/emf_test_support.h"
#include "support/style_test_support.h"

#include <cstdlib>
#include <filesystem>

using canvas_test::PaperDC;
using doc_test::TempDir;

namespace {

// A data folder holding Libraries/BkGround/Blue Sky.EMF (blue over its whole frame), named by
// VISTREL_DATA_DIR while it lives.
struct BackgroundLibrary {
    TempDir dir;
    std::string saved;
    bool had = false;
    BackgroundLibrary()
    {
        using namespace emf_test;
        const std::string folder = dir.File("Libraries/BkGround");
        std::filesystem::create_directories(folder);
        doc_test::WriteBytes(folder + "/Blue Sky.EMF", Emf({SelectRec(kNullPen), BrushRec(1, 0xFF0000), SelectRec(1),
                                                            RectangleRec(0, 0, 100, 100)}));
        std::filesystem::create_directories(folder + "/folder.emf");
        if (const char* old = std::getenv("VISTREL_DATA_DIR"))
            saved = old, had = true;
        ::setenv("VISTREL_DATA_DIR", dir.Path().c_str(), 1);
    }
    ~BackgroundLibrary()
    {
        if (had)
            ::setenv("VISTREL_DATA_DIR", saved.c_str(), 1);
        else
            ::unsetenv("VISTREL_DATA_DIR");
    }
};

// A copy of a library item named name, as placing it makes one.
std::unique_ptr<CBackObj> Placed(const char* name, IKanvoDoc* doc = nullptr)
{
    CBackObj item;
    item.FileName = name;
    return std::unique_ptr<CBackObj>(static_cast<CBackObj*>(item.Clone(doc)));
}

uint32_t Rgb(const vistrel::PixelBuffer& px, int x, int y)
{
    return px.GetPixel(x, y) & 0x00FFFFFF;
}

} // namespace

TEST(PageBackground, BareNameFoundInAnyLetterCase)
{
    BackgroundLibrary library;
    EXPECT_NE(Placed("blue sky.emf")->GetMetafile(), nullptr);
    EXPECT_NE(Placed("BLUE SKY.emf")->GetMetafile(), nullptr);
    // Nothing for an empty name, separators, "..", a folder or a missing file; the name stays.
    for (const char* name :
         {"", "../Blue Sky.EMF", "BkGround/Blue Sky.EMF", "x\\Blue Sky.EMF", "..", "folder.emf", "none.emf"}) {
        auto s = Placed(name);
        EXPECT_EQ(s->GetMetafile(), nullptr) << name;
        EXPECT_EQ(s->FileName, CString(name));
    }
    // An item read from an archive has only its name until LoadMetafile.
    CBackObj item;
    item.FileName = "Blue Sky.emf";
    const std::vector<BYTE> bytes = doc_test::Stored([&](CArchive& ar) { item.Serialize(ar); });
    CBackObj read;
    doc_test::Loaded(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.FileName, CString("Blue Sky.emf"));
    EXPECT_EQ(read.GetMetafile(), nullptr);
    read.LoadMetafile();
    EXPECT_NE(read.GetMetafile(), nullptr);
    // Its record: the extended record, then the name as an archive string.
    const std::vector<BYTE> head = doc_test::Stored([&](CArchive& ar) { item.CExtendObj::Serialize(ar); });
    std::vector<BYTE> expected = head;
    expected.push_back(12);
    for (char c : std::string("Blue Sky.emf"))
        expected.push_back(BYTE(c));
    EXPECT_EQ(bytes, expected);
}

TEST(PageBackground, FillsTheZoomedPageThePagePictureAndThePaper)
{
    BackgroundLibrary library;
    EditorWindow w;
    CKanvoDoc* doc = w.doc;
    const PAGEINFO& page = doc->m_PageInfo;
    auto background = Placed("Blue Sky.emf", doc);
    ASSERT_NE(background->GetMetafile(), nullptr);
    w.view->BackgroundShape = background.get();
    // On screen at zoom 2: the zoomed page and nothing of the margins.
    w.view->SetZoom(2.0f);
    {
        const Gdiplus::SizeF extent = doc->GetPageExtent();
        CDC screen, mem;
        CBitmap bitmap;
        mem.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, int(extent.Width), int(extent.Height));
        CBitmap* old = mem.SelectObject(&bitmap);
        mem.FillSolidRect(0, 0, int(extent.Width), int(extent.Height), RGB(255, 255, 255));
        background->DrawBody(&mem);
        mem.SelectObject(old);
        const vistrel::PixelBuffer px = vistrel::BitmapPixels(HBITMAP(bitmap.m_hObject));
        const int l = int(page.PageRect.X), t = int(page.PageRect.Y);
        const int r = int(page.PageRect.X + page.PageRect.Width), b = int(page.PageRect.Y + page.PageRect.Height);
        EXPECT_EQ(r - l, int(page.PageWidth * 2));
        for (auto [x, y] : {std::pair{l + 3, t + 3}, std::pair{r - 4, b - 4}, std::pair{(l + r) / 2, (t + b) / 2}})
            EXPECT_EQ(Rgb(px, x, y), 0x0000FFu) << x << "," << y;
        for (auto [x, y] : {std::pair{l - 3, t + 10}, std::pair{r + 2, b - 10}, std::pair{l + 10, b + 2}})
            EXPECT_EQ(Rgb(px, x, y), 0xFFFFFFu) << x << "," << y;
    }
    // The page picture at zoom 2: blue to its corners.
    {
        HBITMAP h = w.view->RenderPageBitmap(FALSE);
        ASSERT_NE(h, nullptr);
        const vistrel::PixelBuffer px = vistrel::BitmapPixels(h);
        ::DeleteObject(h);
        EXPECT_EQ(px.Width(), int(page.PageWidth * 2));
        for (auto [x, y] : {std::pair{3, 3}, std::pair{px.Width() - 4, px.Height() - 4}})
            EXPECT_EQ(Rgb(px, x, y), 0x0000FFu) << x << "," << y;
    }
    // Printed: the whole paper.
    w.view->SetZoom(1.0f);
    const CSize paper = w.view->GetPrinterPaperSize();
    PaperDC dc(paper);
    CPrintInfo info;
    w.view->OnPrepareDC(&dc, &info);
    w.view->OnPrint(&dc, &info);
    const vistrel::PixelBuffer px = dc.Pixels();
    for (auto [x, y] : {std::pair{3, 3}, std::pair{int(paper.cx) - 4, int(paper.cy) - 4}})
        EXPECT_EQ(Rgb(px, x, y), 0x0000FFu) << x << "," << y;
    w.view->BackgroundShape = nullptr;
}

TEST(PageBackground, NotInTheDocumentsArchive)
{
    BackgroundLibrary library;
    EditorWindow w;
    auto archive = [&] { return doc_test::Stored([&](CArchive& ar) { w.doc->Serialize(ar); }); };
    const std::vector<BYTE> without = archive();
    auto background = Placed("Blue Sky.emf", w.doc);
    w.view->BackgroundShape = background.get();
    EXPECT_EQ(archive(), without);
    w.view->BackgroundShape = nullptr;
}
