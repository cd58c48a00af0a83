// The page picture and the files made from it, pixel for pixel and byte for byte as the page and
// its margins drawn on a canvas in the paper colour and cut out at the margins give them.
#include "automation_fixture.h"

#include "common/image_encoders.h"
#include "shapes/back_obj.h"
#include "shapes/text_obj.h"
#include "support/doc_test_support.h"

#include <cstdio>
#include <memory>
#include <sstream>

using doc_test::TempDir;

namespace {

constexpr const char* kMimeTypes[] = {"image/bmp", "image/jpeg", "image/gif", "image/tiff", "image/png"};
constexpr const char* kExtensions[] = {".bmp", ".jpg", ".gif", ".tif", ".png"};

int WholePixels(float v)
{
    return std::isfinite(v) && v > 0.0f && v < float(1 << 28) ? int(v) : 0;
}

// The page picture made the long way: the page and its margins (or the paper and its margins) on
// a canvas in the paper colour, the background over the picture's size from the canvas's corner,
// the canvas copied out and cut at the margins onto white, then through a handle into a bitmap.
std::unique_ptr<Gdiplus::Bitmap> CanvasCutAtMargins(CKanvoView* view, BOOL printerPaper)
{
    CKanvoDoc* doc = view->GetKanvoDocument();
    const PAGEINFO& page = doc->m_PageInfo;
    CSize picture, canvas;
    if (!printerPaper) {
        const Gdiplus::SizeF zoomed = doc->GetZoomedPageSize();
        picture = CSize(WholePixels(zoomed.Width), WholePixels(zoomed.Height));
        canvas = doc->GetScrollExtent();
    } else {
        picture = view->GetPrinterPaperSize();
        canvas = CSize(WholePixels(page.LeftMargin + page.RightMargin + float(picture.cx)),
                       WholePixels(page.TopMargin + page.BottomMargin + float(picture.cy)));
    }
    CClientDC window(view);
    CDC mem;
    CBitmap bitmap;
    EXPECT_TRUE(mem.CreateCompatibleDC(&window) && bitmap.CreateCompatibleBitmap(&window, canvas.cx, canvas.cy));
    CBitmap* old = mem.SelectObject(&bitmap);
    const DWORD paper = page.PaperColor;
    mem.FillSolidRect(0, 0, canvas.cx, canvas.cy, RGB((paper >> 16) & 0xFF, (paper >> 8) & 0xFF, paper & 0xFF));
    if (view->BackgroundShape)
        view->BackgroundShape->DrawPageBackground(&mem, picture.cx, picture.cy);
    if (!printerPaper) {
        doc->DrawAllShapes(&mem, view, FALSE);
    } else {
        const int dx = int((page.PageWidth - float(picture.cx)) / 2.0f);
        const int dy = int((page.PageHeight - float(picture.cy)) / 2.0f);
        mem.SetWindowOrg(dx, dy);
        for (CBaseObj* shape : doc->GetShapeList())
            if (CKanvoDoc::IsPrintedShape(shape))
                shape->DrawPlain(&mem);
        mem.SetWindowOrg(0, 0);
    }
    mem.SelectObject(old);
    std::unique_ptr<Gdiplus::Bitmap> whole(Gdiplus::Bitmap::FromHBITMAP(HBITMAP(bitmap.m_hObject), nullptr));
    Gdiplus::Bitmap out(picture.cx, picture.cy, Gdiplus::PixelFormat24bppRGB);
    {
        Gdiplus::Graphics g(&out);
        g.Clear(Gdiplus::Color(0xFFFFFFFF));
        g.DrawImage(whole.get(), Gdiplus::Rect(0, 0, picture.cx, picture.cy), int(page.LeftMargin), int(page.TopMargin),
                    picture.cx, picture.cy, Gdiplus::UnitPixel);
    }
    HBITMAP handle = nullptr;
    EXPECT_EQ(out.GetHBITMAP(Gdiplus::Color(0xFFFFFFFF), &handle), Gdiplus::Ok);
    std::unique_ptr<Gdiplus::Bitmap> result(Gdiplus::Bitmap::FromHBITMAP(handle, nullptr));
    ::DeleteObject(handle);
    return result;
}

std::string Encoded(const Gdiplus::Bitmap& bitmap, const char* mimeType)
{
    vistrel::CLSID encoder{};
    EXPECT_GE(FindEncoderClsid(mimeType, &encoder), 0) << mimeType;
    std::vector<uint8_t> data;
    EXPECT_EQ(bitmap.Save(data, &encoder, nullptr), Gdiplus::Ok) << mimeType;
    return std::string(data.begin(), data.end());
}

// The first pixel where two pictures part, for the message.
std::string FirstDifference(const vistrel::PixelBuffer& a, const vistrel::PixelBuffer& b)
{
    std::ostringstream s;
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        s << a.Width() << "x" << a.Height() << " against " << b.Width() << "x" << b.Height();
        return s.str();
    }
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) {
                s << "at " << x << "," << y << std::hex << ": " << a.GetPixel(x, y) << " against " << b.GetPixel(x, y);
                return s.str();
            }
    return "none";
}

struct Margins {
    float left, top, right, bottom;
};

struct PageCase {
    float zoom;
    Margins margins; // negative left: the page's own
    int16_t orient;
};

std::ostream& operator<<(std::ostream& os, const PageCase& c)
{
    return os << "zoom " << c.zoom << " margins " << c.margins.left << "," << c.margins.top << "," << c.margins.right
              << "," << c.margins.bottom << " orient " << c.orient;
}

constexpr Margins kOwnMargins{-1, -1, -1, -1};

class PagePictureExport : public AutomationTest {
protected:
    // A new drawing on a page of the case's margins and orientation at zoom 1, then zoomed: shapes
    // over each edge and corner of the page and inside it, in the fills whose pixels depend most on
    // where the drawing lies on the pixel grid (anti-aliased curves and turned frames, hatch tiles
    // laid from an origin, linear and path gradients, a shadow, labels over the edge).
    void MakeDrawing(const PageCase& c)
    {
        ASSERT_EQ(Call("NewDocument"), B(true));
        View()->SetZoom(1.0f);
        Call("SetPageOrient", {S(c.orient)});
        if (c.margins.left >= 0) {
            Call("SetPageMargin", {F(c.margins.left), F(c.margins.top), F(c.margins.right), F(c.margins.bottom)});
        } else if (c.margins.left != kOwnMargins.left) {
            // Margins below zero, as a file may hold them (the control's setter refuses them).
            PAGEINFO& page = Doc()->m_PageInfo;
            page.LeftMargin = c.margins.left;
            page.TopMargin = c.margins.top;
            page.RightMargin = c.margins.right;
            page.BottomMargin = c.margins.bottom;
            Doc()->ComputePageSize();
        }
        Doc()->UpdatePageRects();
        const Gdiplus::RectF page = Doc()->GetPageRect();
        struct Item {
            bool ellipse;
            float fx, fy, w, h, angle;
            int fill;
            const char* label;
        };
        const Item items[] = {
            {false, 0.0f, 0.0f, 120, 80, 0, 2, "Top left"},
            {true, 1.0f, 0.0f, 150, 90, 0, 12, nullptr},
            {false, 0.5f, 1.0f, 200, 70, 17, 74, "Bottom"},
            {true, 0.0f, 0.6f, 90, 160, 0, 86, nullptr},
            {true, 1.0f, 1.0f, 130, 130, 33, 71, nullptr},
            {false, 1.0f, 0.45f, 101.5f, 61.25f, -12, 22, "Right edge"},
            {true, 0.4f, 0.4f, 77.3f, 51.7f, 0, 2, nullptr},
            {false, 0.7f, 0.3f, 140, 60, -25, 90, "Inside"},
        };
        for (const Item& it : items) {
            CVectorBase* s = it.ellipse ? static_cast<CVectorBase*>(new CVectorEllipse) : new CVectorRect;
            Doc()->AddObject(s);
            s->SetPosition(Gdiplus::PointF(page.X + it.fx * page.Width + 0.3f, page.Y + it.fy * page.Height + 0.6f),
                           it.w, it.h, 0);
            s->FillInfo.Mode = it.fill;
            s->FillInfo.ForeColor = 0xFF2060C0;
            s->FillInfo.BackColor = 0xFFF0C020;
            s->LineInfo.Width = 2.5f;
            s->LineInfo.Color = 0xFF803010;
            if (it.fill == 2) {
                s->ShadowInfo.ShadowMode = 1;
                s->ShadowInfo.OffsetX = 5;
                s->ShadowInfo.OffsetY = 7;
            }
            if (it.label && !s->Labels.IsEmpty())
                if (auto* label = dynamic_cast<CTextObj*>(s->Labels.GetHead()))
                    label->Text = it.label;
            if (it.angle != 0)
                s->RotateBy(it.angle);
        }
        View()->SetZoom(c.zoom);
    }

    std::vector<PageCase> Cases() const
    {
        std::vector<PageCase> cases;
        for (float zoom : {0.5f, 1.0f, 1.15f, 2.0f})
            for (Margins m : {kOwnMargins, Margins{0, 0, 0, 0}, Margins{12.7f, 33.3f, 7.5f, 20.25f},
                              Margins{-20.5f, 6.0f, 4.0f, -30.25f}})
                for (int16_t orient : {int16_t(0), int16_t(1)})
                    cases.push_back({zoom, m, orient});
        return cases;
    }
};

} // namespace

TEST_F(PagePictureExport, PagePictureIsTheCanvasCutAtTheMarginsPixelForPixel)
{
    for (const PageCase& c : Cases()) {
        MakeDrawing(c);
        const std::unique_ptr<Gdiplus::Bitmap> want = CanvasCutAtMargins(View(), FALSE);
        ASSERT_TRUE(want) << c;
        // The shape over the page's corner is there; with margins below zero, white where the
        // canvas ends, at the left and at the bottom.
        const vistrel::PixelBuffer& page = want->Pixels();
        if (c.margins.left >= 0 || c.margins.left == kOwnMargins.left) {
            EXPECT_EQ(page.GetPixel(1, 1), 0xFFF0C020u) << c;
        } else {
            EXPECT_EQ(page.GetPixel(1, 1), 0xFFFFFFFFu) << c;
            EXPECT_EQ(page.GetPixel(page.Width() / 2, page.Height() - 1), 0xFFFFFFFFu) << c;
        }
        HBITMAP handle = View()->RenderPageBitmap(FALSE);
        ASSERT_NE(handle, nullptr) << c;
        const vistrel::PixelBuffer got = vistrel::BitmapPixels(handle);
        ::DeleteObject(handle);
        EXPECT_TRUE(got == want->Pixels()) << c << ": first difference " << FirstDifference(got, want->Pixels());
    }
}

TEST_F(PagePictureExport, PaperPictureIsTheCanvasCutAtTheMarginsPixelForPixel)
{
    for (const PageCase& c : Cases()) {
        if (c.zoom != 1.0f)
            continue;
        MakeDrawing(c);
        const std::unique_ptr<Gdiplus::Bitmap> want = CanvasCutAtMargins(View(), TRUE);
        ASSERT_TRUE(want) << c;
        HBITMAP handle = View()->RenderPageBitmap(TRUE);
        ASSERT_NE(handle, nullptr) << c;
        const vistrel::PixelBuffer got = vistrel::BitmapPixels(handle);
        ::DeleteObject(handle);
        EXPECT_TRUE(got == want->Pixels()) << c << ": first difference " << FirstDifference(got, want->Pixels());
    }
}

// Every file a picture of the page is written to, in every format, holds the bytes the canvas
// cut at the margins encodes to: the control's export by format number, a document saved by a
// picture name, and the web page's picture.
TEST_F(PagePictureExport, EveryPictureFileHoldsTheBytesOfTheCanvasCutAtTheMargins)
{
    TempDir dir;
    for (const PageCase& c : {PageCase{1.15f, kOwnMargins, 0}, PageCase{1.0f, kOwnMargins, 1},
                              PageCase{2.0f, Margins{12.7f, 33.3f, 7.5f, 20.25f}, 0}}) {
        MakeDrawing(c);
        const std::unique_ptr<Gdiplus::Bitmap> want = CanvasCutAtMargins(View(), FALSE);
        ASSERT_TRUE(want) << c;
        for (int format = 1; format <= 5; ++format) {
            const std::string bytes = Encoded(*want, kMimeTypes[format - 1]);
            const std::string exported = dir.File("export" + std::to_string(format));
            ASSERT_EQ(Call("ExportDocAsImage", {S(int16_t(format)), Str(exported)}), B(true)) << c << " " << format;
            EXPECT_TRUE(doc_test::ReadText(exported) == bytes) << c << " exported as " << kMimeTypes[format - 1];
            const std::string saved = dir.File(std::string("saved") + kExtensions[format - 1]);
            ASSERT_EQ(Call("SaveDocument", {Str(saved)}), B(true)) << c << " " << format;
            EXPECT_TRUE(doc_test::ReadText(saved) == bytes) << c << " saved as " << kMimeTypes[format - 1];
        }
        const std::string base = Doc()->ExportHtml().str();
        ASSERT_FALSE(base.empty()) << c;
        EXPECT_TRUE(doc_test::ReadText(base + ".png") == Encoded(*want, "image/png")) << c << " web page";
        for (const char* extension : {".htm", ".png", ".tmp"})
            std::remove((base + extension).c_str());
    }
}

// A page of many plain rectangles and ellipses, which the picture draws on several threads: shapes
// of every size over each other and the page's edges, fractional places, turned frames, pens up to
// 9 wide, solid, hatch, gradient and half-transparent fills, shadows (waited for by every later
// shape) and no labels give the pixels of the canvas drawn in one pass, at zooms that move the
// shapes off whole pixels.
TEST_F(PagePictureExport, ManyShapesDrawnAtOnceAreTheCanvasCutAtTheMarginsPixelForPixel)
{
    for (float zoom : {1.0f, 1.15f}) {
        ASSERT_EQ(Call("NewDocument"), B(true));
        View()->SetZoom(1.0f);
        Doc()->UpdatePageRects();
        const Gdiplus::RectF page = Doc()->GetPageRect();
        uint32_t seed = 77;
        auto next = [&seed](uint32_t n) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % n;
        };
        constexpr int fills[] = {2, 2, 2, 12, 74, 86};
        for (int i = 0; i < 700; ++i) {
            CVectorBase* s = i % 2 ? static_cast<CVectorBase*>(new CVectorEllipse) : new CVectorRect;
            Doc()->AddObject(s);
            const float w = 4.0f + float(next(160)) / 2.0f, h = 4.0f + float(next(160)) / 2.0f;
            s->SetPosition(Gdiplus::PointF(page.X - 40.0f + float(next(uint32_t(page.Width) + 80)) + 0.37f,
                                           page.Y - 40.0f + float(next(uint32_t(page.Height) + 80)) + 0.61f),
                           w, h, 0);
            s->FillInfo.Mode = fills[next(6)];
            s->FillInfo.ForeColor = 0xFF000000u | next(0xFFFFFF);
            s->FillInfo.BackColor = 0xFF000000u | next(0xFFFFFF);
            s->FillInfo.Alpha = next(3) == 0 ? 128 : 255;
            s->LineInfo.Width = float(1 + next(9)) * (next(2) ? 1.0f : 0.75f);
            s->LineInfo.Color = 0xFF000000u | next(0x808080);
            if (next(20) == 0) {
                s->ShadowInfo.ShadowMode = 1;
                s->ShadowInfo.FillMode = 2;
                s->ShadowInfo.OffsetX = 6;
                s->ShadowInfo.OffsetY = 9;
            }
            if (next(5) == 0)
                s->RotateBy(float(next(90)) - 45.0f);
        }
        View()->SetZoom(zoom);
        const std::unique_ptr<Gdiplus::Bitmap> want = CanvasCutAtMargins(View(), FALSE);
        ASSERT_TRUE(want) << zoom;
        HBITMAP handle = View()->RenderPageBitmap(FALSE);
        ASSERT_NE(handle, nullptr) << zoom;
        const vistrel::PixelBuffer got = vistrel::BitmapPixels(handle);
        ::DeleteObject(handle);
        EXPECT_TRUE(got == want->Pixels()) << zoom << ": first difference " << FirstDifference(got, want->Pixels());
        // The control's export, which encodes the page's pixels without a bitmap between, holds the
        // bytes those pixels encode to.
        TempDir dir;
        const std::string exported = dir.File("many.png");
        ASSERT_EQ(Call("ExportDocAsImage", {S(int16_t(5)), Str(exported)}), B(true)) << zoom;
        EXPECT_TRUE(doc_test::ReadText(exported) == Encoded(*want, "image/png")) << zoom;
    }
}
