// The page picture, bitmap files, printing, print preview and the Open command.
#include "editor_window.h"

#include "editor/my_preview_view.h"
#include "editor/page_picture.h"
#include "platform/win/bitmap_file.h"
#include "platform/win/dialog_template.h"
#include "platform/win/printing.h"
#include "shapes/pack_obj.h"
#include "shapes/vector_rect.h"
#include "support/canvas_test_support.h"
#include "support/doc_test_support.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

using canvas_test::PaperDC;
using doc_test::TempDir;
using Gdiplus::PointF;

namespace {

// Adds a 100 x 60 box centred on (cx, cy) to the document and returns it, so that a test can later
// read where its centre has got to. Both fill colours are the same red, so a pixel read inside the
// box does not depend on which of them the fill takes.
CVectorRect* RedBox(CKanvoDoc* doc, float cx, float cy)
{
    auto* s = new CVectorRect;
    doc->AddObject(s);
    s->SetPosition(PointF(cx, cy), 100, 60, 0);
    s->FillInfo.Mode = 2;
    s->FillInfo.BackColor = 0xFFFF0000;
    s->FillInfo.ForeColor = 0xFFFF0000;
    return s;
}

// Drops the alpha byte, so the tests compare colour alone: 0xFFFF0000 and 0x00FF0000 both read as
// 0xFF0000.
uint32_t Rgb(const vistrel::PixelBuffer& px, int x, int y)
{
    return px.GetPixel(x, y) & 0x00FFFFFF;
}

} // namespace

// The picture's pixels, the handle deleted.
vistrel::PixelBuffer Picture(CKanvoView* view, BOOL printerPaper)
{
    HBITMAP h = view->RenderPageBitmap(printerPaper);
    EXPECT_NE(h, nullptr);
    // The pixels are taken out while the handle still exists; the buffer returned is used after
    // the handle is deleted.
    vistrel::PixelBuffer px = vistrel::BitmapPixels(h);
    ::DeleteObject(h);
    return px;
}

TEST(PagePicture, SizesWithoutMarksAtTheCurrentZoomAndOnPaper)
{
    EditorWindow w;
    CKanvoDoc* doc = w.doc;
    const PAGEINFO& page = doc->m_PageInfo;
    CVectorRect* s = RedBox(doc, 400, 300);
    CVectorRect* t = RedBox(doc, 600, 300);
    for (float zoom : {1.0f, 2.0f, 1.15f}) {
        w.view->SetZoom(zoom);
        const vistrel::PixelBuffer plain = Picture(w.view, FALSE);
        // The expected size is cut down to whole pixels, not rounded, which matters at zoom 1.15.
        // PageWidth and PageHeight stay at their zoom 1 values throughout, hence the factor.
        EXPECT_EQ(plain.Width(), int(page.PageWidth * zoom)) << zoom;
        EXPECT_EQ(plain.Height(), int(page.PageHeight * zoom)) << zoom;
        // The centre is read again after each SetZoom and gets no zoom factor, unlike the page
        // size: shapes hold their coordinates at the current zoom. The margins come off because
        // the picture starts at the page's corner.
        const int x = int(s->CenterX - page.LeftMargin), y = int(s->CenterY - page.TopMargin);
        EXPECT_EQ(Rgb(plain, x, y), 0xFF0000u) << zoom;
        EXPECT_EQ(Rgb(plain, 2, 2), 0xFFFFFFu) << zoom;
        // With both shapes selected the picture is the same: the marks are the screen's only.
        w.view->Select(s, FALSE);
        w.view->Select(t, TRUE);
        w.view->BuildMultiSelection(FALSE);
        EXPECT_EQ(Picture(w.view, FALSE), plain) << zoom;
        // Ends the multiple selection, so the next zoom starts from two separate, unselected
        // shapes again.
        w.view->DeselectAll();
    }
    w.view->SetZoom(1.0f);
    const vistrel::PixelBuffer paper = Picture(w.view, TRUE);
    const CSize size = w.view->GetPrinterPaperSize();
    EXPECT_EQ(CSize(paper.Width(), paper.Height()), size);
    // Centred on the paper, and never with marks.
    const int dx = int((page.PageWidth - float(size.cx)) / 2.0f);
    const int dy = int((page.PageHeight - float(size.cy)) / 2.0f);
    EXPECT_EQ(Rgb(paper, int(s->CenterX - page.LeftMargin) - dx, int(s->CenterY - page.TopMargin) - dy), 0xFF0000u);
    w.view->Select(s, FALSE);
    w.view->Select(t, TRUE);
    w.view->BuildMultiSelection(FALSE);
    EXPECT_EQ(Picture(w.view, TRUE), paper);
    w.view->DeselectAll();
    // Neither the trip through the other zooms nor the centring on the paper may be left behind in
    // the shape's own coordinates.
    EXPECT_FLOAT_EQ(s->CenterX, 400.0f);
}

TEST(PagePicture, TooLargeAPictureGivesNoHandle)
{
    EditorWindow w;
    // A page of 1e7 by 1e7 comes to 1e14 pixels, so the bitmap cannot be made; the caller must get
    // a null handle back rather than a crash or a cut-down picture.
    w.doc->m_PageInfo.PageWidth = 1e7f;
    w.doc->m_PageInfo.PageHeight = 1e7f;
    w.doc->UpdatePageRects();
    EXPECT_EQ(w.view->RenderPageBitmap(FALSE), nullptr);
}

TEST(BitmapFile, Writes24BitsWithTheHeadersBuiltByHand)
{
    // Every colour byte in the six pixels is different, so swapped channels, rows or columns would
    // each show up in the comparison.
    vistrel::PixelBuffer px(3, 2);
    px.SetPixel(0, 0, 0xFF102030);
    px.SetPixel(1, 0, 0xFF405060);
    px.SetPixel(2, 0, 0xFF708090);
    px.SetPixel(0, 1, 0xFFA0B0C0);
    px.SetPixel(1, 1, 0xFFD0E0F0);
    px.SetPixel(2, 1, 0xFF010203);
    HBITMAP h = vistrel::CreateBitmapHandle(px);
    TempDir dir;
    const std::string path = dir.File("p.bmp");
    ASSERT_TRUE(WriteBitmapFile(h, path.c_str()));
    ::DeleteObject(h);
    // Rows of 9 bytes padded to 12, bottom row first, blue green red.
    const std::vector<uint8_t> want = {
        'B',  'M',  78,   0,    0,    0,    0,    0,    0,    0, 54, 0, 0, 0, // file header
        40,   0,    0,    0,    3,    0,    0,    0,    2,    0, 0,  0, 1, 0, 24, 0,
        0,    0,    0,    0,    0,    0,    0,    0,                                 // info header
        0,    0,    0,    0,    0,    0,    0,    0,    0,    0, 0,  0, 0, 0, 0,  0, // the rest of it
        0xC0, 0xB0, 0xA0, 0xF0, 0xE0, 0xD0, 0x03, 0x02, 0x01, 0, 0,  0,              // row 1
        0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0x90, 0x80, 0x70, 0, 0,  0,              // row 0
    };
    // The header's 78 is the whole file: 14 + 40 bytes of headers make the pixel offset of 54, and
    // two rows of 12 bytes make the other 24. The image size field is left 0, which the format
    // allows for uncompressed pixels.
    EXPECT_EQ(doc_test::ReadBytes(path), want);
    EXPECT_FALSE(WriteBitmapFile(nullptr, dir.File("none.bmp").c_str()));
    EXPECT_FALSE(WriteBitmapFile(h, "/nonexistent-dir/p.bmp"));
}

TEST(Printing, PageCentredOnThePaperAndShapesLeftInPlace)
{
    EditorWindow w;
    CKanvoDoc* doc = w.doc;
    PAGEINFO& page = doc->m_PageInfo;
    page.PaperIndex = 0; // Letter
    CVectorRect* s = RedBox(doc, 300, 250);
    CVectorRect* member = RedBox(doc, 600, 250);
    // RedBox has already put the box in the document; it has to leave the list before the group
    // takes it, or it would be there both by itself and as a member.
    doc->RemoveObject(member);
    auto* group = new CPackObj(CPoint(0, 0), CPoint(0, 0));
    group->AppendMember(member);
    doc->AddObject(group);
    group->AssignPackCode();
    group->GetBounds(nullptr, TRUE);
    // The box is selected so that its handles would be printed if the marks were not left out.
    w.view->Select(s, FALSE);
    page.PageWidth = 800.0f;
    doc->UpdatePageRects();
    const CSize paper = w.view->GetPrinterPaperSize();
    ASSERT_GT(paper.cx, 800);
    PaperDC dc(CSize(paper.cx, paper.cy));
    CPrintInfo info;
    // Same order as the framework's print loop, which prepares the DC for each page before
    // printing it.
    w.view->OnPrepareDC(&dc, &info);
    w.view->OnPrint(&dc, &info);
    const vistrel::PixelBuffer px = dc.Pixels();
    // The page lies (paper - page) / 2 in from the paper's edge.
    const int in = (paper.cx - 800) / 2;
    const int x = in + int(s->CenterX - page.LeftMargin),
              y = int(s->CenterY - page.TopMargin) - int((page.PageHeight - float(paper.cy)) * 0.5f);
    EXPECT_EQ(Rgb(px, x, y), 0xFF0000u);
    EXPECT_EQ(Rgb(px, x + 300, y), 0xFF0000u) << "group member";
    // The box reaches 50 left of and 30 above its centre, so this point lies 3 pixels outside its
    // top-left corner, where a handle would show.
    EXPECT_EQ(Rgb(px, x - 53, y - 33), 0xFFFFFFu) << "no handles";
    EXPECT_FLOAT_EQ(s->CenterX, 300.0f);
    EXPECT_FLOAT_EQ(member->CenterX, 600.0f);
}

TEST(Printing, PrintCommandWritesThePdfAtZoomOne)
{
    EditorWindow w;
    TempDir dir;
    const std::string pdf = dir.File("page.pdf");
    RedBox(w.doc, 300, 250);
    // Starts away from zoom 1, so that the check after printing shows the command itself brought
    // the zoom back to 1.
    w.view->SetZoom(1.5f);
    bool asked = false;
    // Stands in for the user: names the output file and accepts the dialog by returning true.
    w.backend->onPrintDialog = [&](vistrel::PrintDialogRequest& r) {
        asked = true;
        r.outputPath = pdf;
        return true;
    };
    w.view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    EXPECT_TRUE(asked);
    EXPECT_FLOAT_EQ(w.doc->m_PageInfo.Zoom, 1.0f);
    const std::vector<uint8_t> bytes = doc_test::ReadBytes(pdf);
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "%PDF");
    EXPECT_EQ(w.view->PreviewOpen, 0);
}

TEST(Printing, PreviewShowsThePagePictureOnceAtATime)
{
    EditorWindow w;
    RedBox(w.doc, 300, 250);
    w.view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    ASSERT_EQ(w.view->PreviewOpen, 1);
    ASSERT_NE(w.view->PreviewPicture, nullptr);
    EXPECT_EQ(CSize(int(w.view->PreviewPicture->GetWidth()), int(w.view->PreviewPicture->GetHeight())),
              w.view->GetPrinterPaperSize());
    auto* preview = dynamic_cast<CMyPreviewView*>(w.frame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    // A second command while it is open does nothing.
    w.view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    EXPECT_EQ(w.frame->GetActiveView(), preview);
    // The page number shows under the page.
    EXPECT_EQ(preview->PageNumberText(), "Page 1");
    // Closing has to undo both parts of the open state: the flag, which makes further preview
    // commands do nothing while it is set, and the page picture.
    preview->OnPreviewClose();
    EXPECT_EQ(w.view->PreviewOpen, 0);
    EXPECT_EQ(w.view->PreviewPicture, nullptr);
}

TEST(Printing, PreviewThatCannotStartSaysSoAndStaysAvailable)
{
    EditorWindow w;
    // Without its bar's dialog resource the preview cannot come up.
    const DialogTemplate* bar = vistrel::FindDialogTemplate(246);
    ASSERT_NE(bar, nullptr);
    vistrel::UnregisterDialogTemplate(246);
    w.view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    ASSERT_FALSE(w.backend->MessageBoxLog().empty());
    EXPECT_EQ(w.backend->MessageBoxLog().back().text, "Failed to execute the command.");
    // The flag must be back at 0 after the failure, or the second command below would be ignored
    // as if a preview were still open.
    EXPECT_EQ(w.view->PreviewOpen, 0);
    EXPECT_EQ(w.frame->GetActiveView(), w.view);
    EXPECT_TRUE(w.view->GetStyle() & WS_VISIBLE);
    // With the resource back the same command opens the preview.
    vistrel::RegisterDialogTemplate(bar);
    w.view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    EXPECT_EQ(w.view->PreviewOpen, 1);
    EXPECT_NE(dynamic_cast<CMyPreviewView*>(w.frame->GetActiveView()), nullptr);
}

TEST(OpenCommand, ZoomBoxFollowsTheStoredZoomAndSnapStays)
{
    TempDir dir;
    struct Case {
        float zoom;
        const char* snap;
        const char* shown;
        int entries;
    };
    // 75% is already among the box's 9 entries and is just picked; 80% is not, so it is added as a
    // tenth, written with two decimals.
    for (const Case& c : std::vector<Case>{
             {0.75f, "snapgrid", "75%", 9},
             {0.8f, "", "80.00%", 10},
         }) {
        const std::string path = dir.File("stored.kvd");
        {
            CKanvoDoc stored;
            stored.m_PageInfo.SnapMode = c.snap;
            RedBox(&stored, 300, 250);
            // Scaling the shapes and recording the zoom are separate steps, and both are needed
            // for the saved coordinates to match the saved zoom.
            stored.ScaleWithLabels(1.0f, c.zoom);
            stored.m_PageInfo.Zoom = c.zoom;
            ASSERT_TRUE(stored.SaveDocument(path.c_str()));
        }
        EditorWindow w;
        w.backend->onFileDialog = [&](vistrel::FileDialogRequest& r) {
            EXPECT_EQ(r.filter, "Kanvo Graphic File(*.kvd)|*.kvd|Kanvo XML File(*.xml)|*.xml||");
            r.fileName = path;
            // Filter indexes count from 1: 1 is the .kvd entry, 2 the .xml one.
            r.filterIndex = 1;
            return true;
        };
        w.view->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
        EXPECT_EQ(w.doc->GetObjects().GetCount(), 1) << c.zoom;
        EXPECT_FLOAT_EQ(w.doc->m_PageInfo.Zoom, c.zoom);
        EXPECT_EQ(w.ZoomText(), c.shown);
        EXPECT_EQ(w.ZoomBox().GetCount(), c.entries);
        EXPECT_EQ(w.doc->m_PageInfo.SnapMode, c.snap);
        EXPECT_EQ(w.view->ToolId, 1);
    }
}

TEST(OpenCommand, XmlFilterReadsAnyFileAsXmlAndFailsCleanly)
{
    TempDir dir;
    const std::string path = dir.File("drawing.kvd");
    {
        CKanvoDoc stored;
        RedBox(&stored, 300, 250);
        ASSERT_TRUE(stored.SaveDocument(path.c_str()));
    }
    EditorWindow w;
    RedBox(w.doc, 100, 100);
    w.backend->onFileDialog = [&](vistrel::FileDialogRequest& r) {
        r.fileName = path;
        // The file is a good .kvd drawing, so it is the chosen filter, not the extension, that
        // sends it to the XML reader and makes the open fail.
        r.filterIndex = 2;
        return true;
    };
    // The stored file also holds one box, so the count alone could not tell the old drawing from a
    // loaded one; the pointer can.
    CBaseObj* kept = w.doc->GetShapeList().at(0);
    w.view->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    // The text is no drawing: reported, and the drawing stays.
    ASSERT_EQ(w.doc->GetObjects().GetCount(), 1);
    EXPECT_EQ(w.doc->GetShapeList()[0], kept);
    ASSERT_EQ(w.backend->MessageBoxLog().size(), 1u);
    EXPECT_EQ(w.backend->MessageBoxLog()[0].text, "Bad XML File for Rostavel!");
}
