#include "platform/base/deferred_reports.h"
#include "platform/gfx/graphics.h"
#include "platform/win/dc.h"
#include "platform/win/scroll_view.h"

#include "win_test_support.h"

namespace gp = vistrel::Gdiplus;

namespace {

class PaintDoc : public CDocument {
    DECLARE_DYNCREATE(PaintDoc)
};
IMPLEMENT_DYNCREATE(PaintDoc, CDocument)

// Draws a red GDI square at page (100, 100) and a blue GDI+ square at page (150, 100), and queues a
// held-back message while painting.
class CanvasView : public CScrollView {
    DECLARE_DYNCREATE(CanvasView)
public:
    int paints = 0;
    void OnInitialUpdate() override { SetScrollSizes(MM_TEXT, CSize(2000, 2000)); }
    void OnDraw(CDC* pDC) override
    {
        ++paints;
        pDC->FillSolidRect(100, 100, 20, 20, RGB(255, 0, 0));
        gp::Graphics g(pDC->m_hDC);
        gp::SolidBrush blue(gp::Color(255, 0, 0, 255));
        g.FillRectangle(&blue, 150, 100, 20, 20);
        gp::Matrix identity;
        g.GetTransform(&identity);
        EXPECT_TRUE(identity.IsIdentity()); // the mapping sits below the world transform
        vistrel::DeferredReports::Post("Held back");
    }
};
IMPLEMENT_DYNCREATE(CanvasView, CScrollView)

} // namespace

TEST_F(WinTest, ViewPaintsThroughTheDeviceContextAndShowsHeldBackMessagesAfterwards)
{
    CSingleDocTemplate tmpl(1, RUNTIME_CLASS(PaintDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CanvasView));
    CDocument* doc = tmpl.OpenDocumentFile(nullptr);
    auto* view = static_cast<CanvasView*>(doc->Views().at(0));
    CFrameWnd* frame = view->GetParentFrame();
    frame->MoveWindow(0, 0, 300, 200);
    view->ScrollToPosition(CPoint(90, 95));
    backend->PaintAll();
    EXPECT_EQ(view->paints, 1);
    vistrel::PixelBuffer px = backend->Snapshot(view);
    ASSERT_EQ(px.Width(), 300);
    // Page (100, 100) shows at client (10, 5) after the scroll.
    EXPECT_EQ(px.GetPixel(10, 5), 0xFFFF0000u);
    EXPECT_EQ(px.GetPixel(29, 24), 0xFFFF0000u);
    EXPECT_EQ(px.GetPixel(30, 24), 0xFFFFFFFFu);
    EXPECT_EQ(px.GetPixel(9, 5), 0xFFFFFFFFu);
    EXPECT_EQ(px.GetPixel(60, 5), 0xFF0000FFu);
    EXPECT_EQ(px.GetPixel(79, 24), 0xFF0000FFu);
    ASSERT_EQ(backend->MessageBoxLog().size(), 1u);
    EXPECT_EQ(backend->MessageBoxLog()[0].text, "Held back");
    EXPECT_FALSE(vistrel::DeferredReports::HasPending());

    backend->PaintAll(); // nothing invalid: no second paint
    EXPECT_EQ(view->paints, 1);
    frame->DestroyWindow();
}

TEST_F(WinTest, MemoryContextsBlitCompatibleBitmaps)
{
    CDC screen;
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    EXPECT_EQ(mem.GetDeviceCaps(BITSPIXEL), 1); // still the default monochrome bitmap
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 40, 30));
    BITMAP info;
    ASSERT_TRUE(bmp.GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, 40);
    EXPECT_EQ(info.bmBitsPixel, 32);
    CBitmap* old = mem.SelectObject(&bmp);
    ASSERT_NE(old, nullptr);
    mem.FillSolidRect(0, 0, 40, 30, RGB(255, 255, 255));
    CPen pen(PS_SOLID, 1, RGB(0, 128, 0));
    CBrush brush(RGB(0, 0, 255));
    mem.SelectObject(&pen);
    mem.SelectObject(&brush);
    mem.Rectangle(5, 5, 15, 15);
    EXPECT_EQ(mem.GetPixel(5, 5), RGB(0, 128, 0));
    EXPECT_EQ(mem.GetPixel(14, 14), RGB(0, 128, 0));
    EXPECT_EQ(mem.GetPixel(15, 15), RGB(255, 255, 255));
    EXPECT_EQ(mem.GetPixel(10, 10), RGB(0, 0, 255));
    mem.MoveTo(20, 2);
    mem.LineTo(30, 2); // the last point stays unpainted
    EXPECT_EQ(mem.GetPixel(29, 2), RGB(0, 128, 0));
    EXPECT_EQ(mem.GetPixel(30, 2), RGB(255, 255, 255));
    mem.Draw3dRect(0, 20, 10, 10, RGB(255, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(mem.GetPixel(0, 20), RGB(255, 0, 0));
    EXPECT_EQ(mem.GetPixel(9, 29), RGB(0, 0, 0));

    CDC mem2;
    mem2.CreateCompatibleDC(&screen);
    CBitmap copy;
    copy.CreateCompatibleBitmap(&screen, 40, 30);
    mem2.SelectObject(&copy);
    EXPECT_TRUE(mem2.BitBlt(0, 0, 40, 30, &mem, 0, 0, SRCCOPY));
    EXPECT_EQ(mem2.GetPixel(10, 10), RGB(0, 0, 255));
    mem.SetMapMode(MM_ANISOTROPIC);
    mem.SetWindowExt(1, 1);
    mem.SetViewportExt(2, 2);
    EXPECT_EQ(mem.GetPixel(5, 5), RGB(0, 0, 255)); // logical (5, 5) is pixel (10, 10)
    mem.SelectObject(old);
    EXPECT_EQ(vistrel::BitmapPixels(bmp).GetPixel(10, 10), 0xFF0000FFu);
}

TEST_F(WinTest, BitmapHandlesConvertToDrawingBitmapsAndDeviceIndependentBits)
{
    vistrel::PixelBuffer px(3, 2, 0xFF0000FFu);
    px.SetPixel(0, 0, 0x00000000u); // transparent
    px.SetPixel(1, 0, 0x80FF0000u); // half-transparent red
    px.SetPixel(2, 1, 0xFF00FF00u);
    gp::Bitmap picture(px);

    // A handle of the picture over white, as clipboard and page pictures make them.
    HBITMAP h = nullptr;
    ASSERT_EQ(picture.GetHBITMAP(gp::Color(255, 255, 255, 255), &h), gp::Ok);
    vistrel::PixelBuffer over = vistrel::BitmapPixels(h);
    EXPECT_EQ(over.GetPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(over.GetPixel(1, 0), 0xFFFF7F7Fu);
    EXPECT_EQ(over.GetPixel(2, 1), 0xFF00FF00u);
    HBITMAP none = nullptr;
    EXPECT_NE(gp::Bitmap(0, 0).GetHBITMAP(gp::Color(), &none), gp::Ok);
    EXPECT_EQ(none, nullptr);

    std::unique_ptr<gp::Bitmap> back(gp::Bitmap::FromHBITMAP(h, nullptr));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPixelFormat(), gp::PixelFormat32bppRGB);
    EXPECT_EQ(back->Pixels(), over);
    int local = 0;
    EXPECT_EQ(gp::Bitmap::FromHBITMAP(reinterpret_cast<HBITMAP>(&local), nullptr), nullptr);

    // The header first, then the bits: 24-bit rows padded to 4 bytes, the bottom row first.
    CDC screen;
    BITMAPINFO info{};
    info.bmiHeader.biBitCount = 24;
    EXPECT_EQ(GetDIBits(screen.m_hDC, h, 0, 2, nullptr, &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(info.bmiHeader.biWidth, 3);
    EXPECT_EQ(info.bmiHeader.biHeight, 2);
    EXPECT_EQ(info.bmiHeader.biSizeImage, 24u);
    std::vector<uint8_t> bits(info.bmiHeader.biSizeImage, 0xAA);
    EXPECT_EQ(GetDIBits(screen.m_hDC, h, 0, 2, bits.data(), &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(std::vector<uint8_t>(bits.begin(), bits.begin() + 12),
              (std::vector<uint8_t>{0xFF, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0})); // blue, blue, green, pad
    EXPECT_EQ(bits[12 + 3], 0x7F);                                                  // red over white, top row
    std::vector<uint8_t> one(12);
    EXPECT_EQ(GetDIBits(screen.m_hDC, h, 1, 5, one.data(), &info, DIB_RGB_COLORS), 1); // only what exists
    info.bmiHeader.biBitCount = 8;
    EXPECT_EQ(GetDIBits(screen.m_hDC, h, 0, 2, bits.data(), &info, DIB_RGB_COLORS), 0);
    DeleteObject(h);
}
