// Save As through the save dialog, and pictures of the page by the path's extension.
#include "editor_window.h"

#include "platform/afx/exception.h"
#include "platform/win/common_dialogs.h"
#include "shapes/vector_rect.h"
#include "support/doc_test_support.h"
#include "support/file_size_limit.h"

using doc_test::ReadBytes;
using doc_test::TempDir;
using Gdiplus::PointF;

namespace {

// The string holds pairs of a description and a pattern, split by bars and closed by a double bar.
// Filter indexes count the pairs from 1, so 1 is *.kvd, 2 is *.xml and 7 is *.png. Adding or
// moving a pair shifts the indexes that the tests below pass to Answer.
const char* const kFilter =
    "Kanvo Graphic File(*.kvd)|*.kvd|Kanvo XML File(*xml)|*.xml|Window Bitmap(*.bmp;*.dib)|*.bmp|JPEG File Change "
    "Format(*.jpg)|*.jpg|Joint Photegraphic Experts Group GFIT(*.gif)|*.gif|Tagged Image File Format(*.tif)|*.tif|"
    "Portable Network Graphics(*.png)|*.png||";

// Both fill colours get the same red, so the box shows red whichever of them a pixel takes. The
// tests keep no pointer to the shape and reach it through the document from here on.
CVectorRect* RedBox(CKanvoDoc* doc, float cx, float cy)
{
    auto* s = new CVectorRect;
    doc->AddObject(s);
    s->SetPosition(PointF(cx, cy), 100, 60, 0);
    s->FillInfo.Mode = 2;
    s->FillInfo.BackColor = s->FillInfo.ForeColor = 0xFFFF0000;
    return s;
}

// The dialog answers with a path and a filter index.
void Answer(EditorWindow& w, const std::string& path, int filterIndex)
{
    // The path and index are captured by value because the handler runs later, inside SaveAs, when
    // the arguments of Answer are gone. Returning true accepts the dialog.
    w.backend->onFileDialog = [path, filterIndex](vistrel::FileDialogRequest& r) {
        r.fileName = path;
        r.filterIndex = filterIndex;
        return true;
    };
}

// The size test comes first so that a short or empty file is never read past its end. Each magic
// character is cast to BYTE because '\x89' is negative where char is signed and would not equal
// the byte 137. An empty magic matches any content, even none.
bool StartsWith(const std::vector<BYTE>& bytes, const std::string& magic)
{
    return bytes.size() >= magic.size() &&
           std::equal(magic.begin(), magic.end(), bytes.begin(), [](char m, BYTE b) { return BYTE(m) == b; });
}

const std::string kPng = "\x89PNG";

} // namespace

TEST(SaveAs, TheDialogOffersTheFormatsAndCancelWritesNothing)
{
    EditorWindow w;
    vistrel::FileDialogRequest seen;
    // The request is copied before false cancels the dialog, so the checks can read it after
    // SaveAs returns.
    w.backend->onFileDialog = [&](vistrel::FileDialogRequest& r) {
        seen = r;
        return false;
    };
    w.doc->SaveAs();
    EXPECT_FALSE(seen.open);
    EXPECT_EQ(seen.defaultExt, "kvd");
    EXPECT_EQ(seen.fileName, "Draw");
    EXPECT_EQ(seen.filter, kFilter);
    EXPECT_EQ(seen.filterIndex, 1);
    EXPECT_EQ(seen.flags, DWORD(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER));
}

TEST(SaveAs, TheChosenFilterDecidesTheFormatAndANameWithoutDotGetsItsExtension)
{
    const struct {
        const char* name;
        // The index alone picks the format: "plan.old" with index 7 keeps its name, since it
        // already has a dot, yet holds PNG data, while "plan" becomes "plan.png".
        int filter;
        const char* written; // the file that must exist afterwards
        const char* magic;
    } cases[] = {
        {"plan", 7, "plan.png", "\x89PNG"},  {"plan.old", 7, "plan.old", "\x89PNG"}, {"plan", 3, "plan.bmp", "BM"},
        {"plan", 4, "plan.jpg", "\xFF\xD8"}, {"plan", 5, "plan.gif", "GIF8"},        {"plan", 6, "plan.tif", "II*"},
        {"plan", 2, "plan.xml", "<"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        EditorWindow w;
        RedBox(w.doc, 400, 300);
        // Cleared after the box is added, so that the check below sees only what SaveAs does to
        // the flag.
        w.doc->SetModifiedFlag(FALSE);
        Answer(w, dir.File(c.name), c.filter);
        w.doc->SaveAs();
        const std::vector<BYTE> bytes = ReadBytes(dir.File(c.written));
        EXPECT_TRUE(StartsWith(bytes, c.magic)) << c.name << " " << c.filter << ": " << bytes.size() << " bytes";
        // Where an extension was added, nothing may be left under the bare name.
        if (std::string(c.name) != c.written) {
            EXPECT_TRUE(ReadBytes(dir.File(c.name)).empty()) << c.name;
        }
        // Neither the path name nor the modified flag change.
        EXPECT_FALSE(w.doc->IsModified()) << c.filter;
        EXPECT_EQ(w.doc->GetPathName(), CString()) << c.filter;
    }
}

TEST(SaveAs, APngNameWithTheFirstFilterIsAnArchive)
{
    TempDir dir;
    const std::string path = dir.File("plan.png");
    {
        // The inner block closes this editor before the file is read back into a separate
        // document.
        EditorWindow w;
        RedBox(w.doc, 400, 300);
        RedBox(w.doc, 600, 300);
        Answer(w, path, 1);
        w.doc->SaveAs();
    }
    EXPECT_FALSE(StartsWith(ReadBytes(path), kPng));
    CKanvoDoc back;
    ASSERT_TRUE(back.OnOpenDocument(path.c_str()));
    EXPECT_EQ(back.GetObjects().GetCount(), 2);
}

TEST(SaveAs, APictureIsThePageAtFullSizeOnThePaperColourAndTheZoomComesBack)
{
    TempDir dir;
    EditorWindow w;
    CKanvoDoc* doc = w.doc;
    doc->m_PageInfo.PaperColor = 0xFF00FF00;
    RedBox(doc, 400, 300);
    // A picture drawn at this zoom would be about 1190 pixels wide instead of 793, so the size
    // checks below would catch it.
    ASSERT_TRUE(w.view->SetZoom(1.5f));
    const std::string path = dir.File("page.png");
    Answer(w, path, 7);
    doc->SaveAs();
    EXPECT_FLOAT_EQ(doc->m_PageInfo.Zoom, 1.5f);
    std::unique_ptr<Gdiplus::Bitmap> picture(Gdiplus::Bitmap::FromFile(path));
    ASSERT_TRUE(picture && picture->GetLastStatus() == Gdiplus::Ok);
    // A4 at 100 % is 793.8 by 1122.66, without the 189-pixel margins.
    EXPECT_EQ(picture->GetWidth(), 793u);
    EXPECT_EQ(picture->GetHeight(), 1122u);
    Gdiplus::Color c;
    // The picture starts inside the margins, so page point (400, 300), where the box was placed,
    // is pixel (211, 111).
    picture->GetPixel(400 - 189, 300 - 189, &c);
    // The mask drops the alpha byte and compares only red, green and blue.
    EXPECT_EQ(c.GetValue() & 0xFFFFFF, 0xFF0000u);
    picture->GetPixel(5, 5, &c);
    EXPECT_EQ(c.GetValue() & 0xFFFFFF, 0x00FF00u);
}

TEST(SaveAs, AFailedWriteKeepsTheOldFileAndTheZoom)
{
    for (int filter : {1, 2, 7}) {
        TempDir dir;
        EditorWindow w;
        RedBox(w.doc, 400, 300);
        ASSERT_TRUE(w.view->SetZoom(1.5f));
        const std::string path = dir.File("kept");
        doc_test::WriteText(path, "old");
        Answer(w, path, filter);
        {
            // The limit lasts only for this block, so it is gone before the file is read back.
            FileSizeLimit limit(16);
            EXPECT_THROW(w.doc->SaveAs(), CFileException) << filter;
        }
        EXPECT_EQ(doc_test::ReadText(path), "old") << filter;
        EXPECT_FLOAT_EQ(w.doc->m_PageInfo.Zoom, 1.5f) << filter;
    }
}

TEST(SaveAs, APictureThatCannotBeMadeIsReported)
{
    TempDir dir;
    EditorWindow w;
    // No canvas holds a page this wide.
    w.doc->m_PageInfo.PageWidth = 1e9f;
    const std::string path = dir.File("wide.png");
    Answer(w, path, 7);
    w.doc->SaveAs();
    EXPECT_TRUE(ReadBytes(path).empty());
    // This must be an ASSERT, as the next line indexes the first entry of the log. Unlike a failed
    // write, this failure reaches the user as a message and SaveAs returns normally.
    ASSERT_EQ(w.backend->MessageBoxLog().size(), 1u);
    EXPECT_EQ(w.backend->MessageBoxLog()[0].text, "Unable to save the picture.");
}

TEST(SavePicture, TheFirstExtensionInExactCaseChoosesTheFormat)
{
    const struct {
        // The extension may stand anywhere in the name, so "page.png.tmp" gives a PNG, but its
        // case must match, so "page.PNG" gives no file.
        const char* name;
        bool written;
        // It is empty for the names that write nothing, which StartsWith accepts for an empty
        // file.
        const char* magic;
    } cases[] = {
        {"page.PNG", false, ""},        {"page", false, ""},        {"page.png.tmp", true, "\x89PNG"},
        {"page.png.bmp", true, "BM"}, // ".bmp" is tested first
        {"page.jpg", true, "\xFF\xD8"}, {"page.gif", true, "GIF8"}, {"page.tif", true, "II*"},
    };
    // One folder serves all the cases, because "page.png.tmp" is opened again after the loop.
    TempDir dir;
    EditorWindow w;
    RedBox(w.doc, 400, 300);
    for (const auto& c : cases) {
        const std::string path = dir.File(c.name);
        EXPECT_EQ(w.doc->SavePicture(path.c_str()), c.written ? TRUE : FALSE) << c.name;
        const std::vector<BYTE> bytes = ReadBytes(path);
        EXPECT_EQ(!bytes.empty(), c.written) << c.name;
        EXPECT_TRUE(StartsWith(bytes, c.magic)) << c.name;
    }
    // The picture is the page without its margins.
    std::unique_ptr<Gdiplus::Bitmap> png(Gdiplus::Bitmap::FromFile(dir.File("page.png.tmp")));
    ASSERT_TRUE(png && png->GetLastStatus() == Gdiplus::Ok);
    const PAGEINFO& page = w.doc->m_PageInfo;
    // The casts cut off the fraction, so a page width of 793.8 gives 793 pixels.
    EXPECT_EQ(CSize(int(png->GetWidth()), int(png->GetHeight())), CSize(int(page.PageWidth), int(page.PageHeight)));
}

TEST(SavePicture, SaveDocumentWritesAPictureForAPictureNameAndKeepsTheOldFileOnFailure)
{
    TempDir dir;
    EditorWindow w;
    RedBox(w.doc, 400, 300);
    const std::string path = dir.File("page.png");
    EXPECT_TRUE(w.doc->SaveDocument(path.c_str()));
    EXPECT_TRUE(StartsWith(ReadBytes(path), kPng));
    doc_test::WriteText(path, "old");
    {
        FileSizeLimit limit(16);
        // A failed write comes back as FALSE here, whereas SaveAs lets the CFileException through.
        EXPECT_FALSE(w.doc->SaveDocument(path.c_str()));
    }
    EXPECT_EQ(doc_test::ReadText(path), "old");
    // A document without a view has no page picture.
    CKanvoDoc alone;
    EXPECT_FALSE(alone.SavePicture(dir.File("alone.png").c_str()));
}
