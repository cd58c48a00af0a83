// The region-save frame: the veil outside it, the animated frame line, and the framed area saved
// as a picture through the save dialog.
#include "editor_window.h"

#include "platform/win/common_dialogs.h"
#include "shapes/clip_obj.h"
#include "shapes/vector_rect.h"
#include "support/doc_test_support.h"
#include "support/picture_readers.h"

#include <cstdlib>

using doc_test::ReadBytes;
using doc_test::TempDir;
using Gdiplus::PointF;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A memory context over the whole canvas of a document, white, drawn on by the test.
struct CanvasDC {
    CDC screen, mem;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    int w = 0, h = 0;
    // The bitmap has to be selected before the fill, because a fresh memory context holds nothing
    // but a one-pixel bitmap. The page extent is cut to whole pixels.
    explicit CanvasDC(IKanvoDoc* doc)
    {
        const Gdiplus::SizeF extent = doc->GetPageExtent();
        w = int(extent.Width);
        h = int(extent.Height);
        mem.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, w, h);
        old = mem.SelectObject(&bitmap);
        mem.FillSolidRect(0, 0, w, h, kWhite);
    }
    // Members are destroyed in reverse order, so bitmap goes before mem; selecting the old bitmap
    // back first keeps it from being deleted while still selected.
    ~CanvasDC() { mem.SelectObject(old); }
};

// Two steps of slack per channel leave room for the rounding of an alpha blend.
bool Near(COLORREF c, int r, int g, int b)
{
    return std::abs(int(GetRValue(c)) - r) <= 2 && std::abs(int(GetGValue(c)) - g) <= 2 &&
           std::abs(int(GetBValue(c)) - b) <= 2;
}

// Dark pixels along row y from x0 to x1 (excluded).
int DarkRun(const CDC& dc, int y, int x0, int x1)
{
    // Red alone decides. The veil over white has a red of about 171, so veiled pixels do not count
    // as dark, while black dashes do.
    int n = 0;
    for (int x = x0; x < x1; ++x)
        n += GetRValue(dc.GetPixel(x, y)) < 128;
    return n;
}

// A clip frame from (100, 100) to (300, 200) in the document's list, over a red square in its middle.
CClipObj* FrameOverRedSquare(CKanvoDoc* doc)
{
    auto* square = new CVectorRect;
    doc->AddObject(square);
    square->SetPosition(PointF(200, 150), 40, 40, 0);
    square->FillInfo.Mode = 2;
    // Both fill colours and the line get the same opaque red, so a sample in the square does not
    // depend on which of them painted it.
    square->FillInfo.BackColor = square->FillInfo.ForeColor = 0xFFFF0000;
    square->LineInfo.Color = 0xFFFF0000;
    auto* frame = new CClipObj(CPoint(100, 100), CPoint(300, 200));
    doc->AddObject(frame);
    return frame;
}

// Makes the next file dialogs answer OK with this path and filter. Both are captured by value,
// because the handler outlives the call and path may refer to a temporary.
void Answer(EditorWindow& w, const std::string& path, int filter)
{
    w.backend->onFileDialog = [path, filter](vistrel::FileDialogRequest& r) {
        r.fileName = path;
        r.filterIndex = filter;
        return true;
    };
}

} // namespace

TEST(ClipFrame, TheVeilCoversTheCanvasButTheFrameInItsTranslucentColour)
{
    EditorWindow w;
    CClipObj frame(CPoint(100, 100), CPoint(300, 200));
    frame.SetDocument(w.doc);
    EXPECT_EQ(frame.HandlePos(HANDLE_TOP_LEFT).X, 100.0f);
    EXPECT_EQ(frame.HandlePos(HANDLE_TOP_LEFT).Y, 100.0f);
    CanvasDC canvas(w.doc);
    frame.Draw(&canvas.mem);
    // Alpha 192 of (144, 153, 174) over white.
    const int r = (144 * 192 + 255 * 63 + 127) / 255, g = (153 * 192 + 255 * 63 + 127) / 255,
              b = (174 * 192 + 255 * 63 + 127) / 255;
    // Four of the points lie just outside the four edges, so a veil that stops short or a gap that
    // is too wide shows up; the other two lie near opposite corners of the canvas.
    const CPoint veiled[] = {{2, 2}, {150, 99}, {99, 150}, {301, 150}, {150, 201}, {canvas.w - 2, canvas.h - 2}};
    for (CPoint p : veiled)
        EXPECT_TRUE(Near(canvas.mem.GetPixel(p.x, p.y), r, g, b))
            << p.x << ", " << p.y << ": " << std::hex << canvas.mem.GetPixel(p.x, p.y);
    for (CPoint p : {CPoint(101, 101), CPoint(200, 150), CPoint(298, 198)})
        EXPECT_EQ(canvas.mem.GetPixel(p.x, p.y), kWhite) << p.x << ", " << p.y;
    // Not selected: no frame line, no handles.
    EXPECT_EQ(DarkRun(canvas.mem, 100, 100, 300), 0);
}

TEST(ClipFrame, EachTickSwitchesTheDashesAndTwoBringThemBack)
{
    EditorWindow w;
    CClipObj frame(CPoint(100, 100), CPoint(400, 200));
    frame.SetDocument(w.doc);
    frame.SetSelectBits(SELECT_SELECTED, TRUE);
    // Dark pixels on 80 pixels of the top edge between two handles: half of them in dashes of
    // {5, 5}, five in eight in dashes of {5, 3}.
    auto topEdge = [&] {
        // A new white canvas for every count, so that dashes of an earlier phase do not add to
        // those of the next.
        CanvasDC canvas(w.doc);
        frame.DrawCtrlPts(&canvas.mem);
        return DarkRun(canvas.mem, 100, 140, 220);
    };
    const int first = topEdge();
    // Dashes of {5, 5} give 80 / 10 * 5 = 40 dark pixels, dashes of {5, 3} give 80 / 8 * 5 = 50.
    // With a slack of 3 the two ranges do not overlap, so a tick that changed nothing would fail
    // below.
    EXPECT_NEAR(first, 40, 3);
    frame.AnimateFrame();
    EXPECT_EQ(frame.FramePhase, 1);
    EXPECT_NEAR(topEdge(), 50, 3);
    frame.AnimateFrame();
    EXPECT_EQ(frame.FramePhase, 0);
    // Compared exactly, since the same phase has to draw the same pixels.
    EXPECT_EQ(topEdge(), first);
    // The rotation handle and the pivot are neither drawn nor hit.
    EXPECT_EQ(frame.FrameHandles[HANDLE_ROTATE].GetVisible(), 3);
    EXPECT_EQ(frame.FrameHandles[HANDLE_PIVOT].GetVisible(), 3);
    EXPECT_EQ(frame.GetConnectPointCount(), 0);
}

TEST(ClipFrame, TheFramedAreaIsSavedWithoutTheFrameLine)
{
    TempDir dir;
    EditorWindow w;
    CClipObj* frame = FrameOverRedSquare(w.doc);
    // Selected, the frame has a line to draw, so the white corners below show that the save leaves
    // it out.
    frame->SetSelectBits(SELECT_SELECTED, TRUE);
    Answer(w, dir.File("region.png"), 5);
    EXPECT_TRUE(frame->SaveAsImage(w.view));
    picture_test::Picture picture;
    ASSERT_TRUE(picture_test::ReadPng(dir.File("region.png"), &picture));
    // The picture is 8 pixels smaller than the 200 x 100 frame, 4 on each side: its pixel (0, 0)
    // is (104, 104) of the canvas, and (191, 91) is (295, 195).
    EXPECT_EQ(picture.width, 192);
    EXPECT_EQ(picture.height, 92);
    // The square's middle at (200, 150) lies at (96, 46); the corners show white paper, not the
    // veil or the dashed line.
    EXPECT_EQ(picture.At(96, 46), 0xFF0000u);
    for (auto [x, y] : {std::pair{0, 0}, {191, 0}, {0, 91}, {191, 91}})
        EXPECT_EQ(picture.At(x, y), 0xFFFFFFu) << x << ", " << y;
    EXPECT_TRUE(w.backend->MessageBoxLog().empty());
}

TEST(ClipFrame, TheFilterChoosesTheFormatAndANameWithoutDotGetsItsExtension)
{
    // The dialog's filter index counts from 1, hence filter - 1 below.
    const char* const kExtensions[] = {"bmp", "jpg", "gif", "tif", "png"};
    for (int filter = 1; filter <= 5; ++filter) {
        for (bool dotted : {false, true}) {
            SCOPED_TRACE(std::to_string(filter) + (dotted ? " dotted" : ""));
            TempDir dir;
            EditorWindow w;
            CClipObj* frame = FrameOverRedSquare(w.doc);
            const std::string typed = dir.File(dotted ? "region.pic" : "region");
            // With filter 2, "region" is written as "region.jpg", while "region.pic" keeps its
            // name although it holds a JPEG.
            const std::string written = dotted ? typed : typed + "." + kExtensions[filter - 1];
            vistrel::FileDialogRequest seen;
            w.backend->onFileDialog = [&](vistrel::FileDialogRequest& r) {
                // Copied before the answer is filled in, so seen holds what SaveAsImage asked for.
                seen = r;
                r.fileName = typed;
                r.filterIndex = filter;
                return true;
            };
            EXPECT_TRUE(frame->SaveAsImage(w.view));
            EXPECT_FALSE(seen.open);
            EXPECT_EQ(seen.filterIndex, 1);
            EXPECT_EQ(seen.filter,
                      "Window Bitmap(*.bmp;*.dib)|*.bmp|JPEG File Change Format(*.jpg)|*.jpg|Joint Photegraphic "
                      "Experts Group GFIT(*.gif)|*.gif|Tagged Image File Format(*.tif)|*.tif|Portable Network "
                      "Graphics(*.png)|*.png||");
            EXPECT_EQ(seen.flags & (OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY),
                      DWORD(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY));
            picture_test::Picture picture;
            // The reader is chosen by the filter, not by the name, so a file of the wrong format
            // fails even under "region.pic".
            ASSERT_TRUE(picture_test::ReadByFormat(filter, written, &picture)) << written;
            EXPECT_EQ(picture.width, 192);
            EXPECT_EQ(picture.height, 92);
            if (!dotted) {
                EXPECT_TRUE(ReadBytes(typed).empty());
            }
        }
    }
}

TEST(ClipFrame, CancelOrAnUnwritablePictureKeepsTheFrame)
{
    EditorWindow w;
    CClipObj* frame = FrameOverRedSquare(w.doc);
    // Cancel also returns false but, unlike a failed write, shows no message.
    w.backend->onFileDialog = [](vistrel::FileDialogRequest&) { return false; };
    EXPECT_FALSE(frame->SaveAsImage(w.view));
    EXPECT_TRUE(w.backend->MessageBoxLog().empty());

    Answer(w, "/nonexistent-folder/region.png", 5);
    EXPECT_FALSE(frame->SaveAsImage(w.view));
    ASSERT_EQ(w.backend->MessageBoxLog().size(), 1u);
    EXPECT_EQ(w.backend->MessageBoxLog()[0].text, "Unable to save the picture.");
}

TEST(ClipFrame, SaveAsDibWritesA24BitFileOrFails)
{
    TempDir dir;
    CDC screen;
    CBitmap bitmap;
    // A width of 3 makes the row padding visible: 3 * 3 = 9 bytes of colour grow to 12.
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 3, 2));
    CClipObj frame;
    const std::string path = dir.File("bits.bmp");
    ASSERT_TRUE(frame.SaveAsDib(HBITMAP(bitmap.m_hObject), path.c_str()));
    const std::vector<BYTE> bytes = ReadBytes(path);
    // Rows of 3 pixels padded to 12 bytes: 54 + 24.
    ASSERT_EQ(bytes.size(), 78u);
    // Low bytes of little-endian header fields: where the pixels start (14 + 40 bytes of headers),
    // the file size and the bits per pixel. All three values fit in one byte.
    EXPECT_EQ(bytes[10], 54);
    EXPECT_EQ(bytes[2], 78);
    EXPECT_EQ(bytes[28], 24);
    EXPECT_FALSE(frame.SaveAsDib(HBITMAP(bitmap.m_hObject), "/nonexistent-folder/bits.bmp"));
}
