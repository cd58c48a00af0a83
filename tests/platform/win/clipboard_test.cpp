#include "platform/win/clipboard.h"

#include "win_test_support.h"

#include <cstring>

namespace {

// Renders its format only when asked, as a delayed data source does.
class LateSource : public COleDataSource {
public:
    UINT format;
    explicit LateSource(UINT f) : format(f) { DelayRenderData(CLIPFORMAT(f)); }
    BOOL OnRenderGlobalData(LPFORMATETC fe, HGLOBAL* ph) override
    {
        if (fe->cfFormat != format)
            return FALSE;
        *ph = GlobalAlloc(GHND, 3);
        std::memcpy(GlobalLock(*ph), "abc", 3);
        GlobalUnlock(*ph);
        return TRUE;
    }
};

} // namespace

TEST_F(WinTest, RegisteredFormatRoundTripsThroughTheClipboard)
{
    UINT id = RegisterClipboardFormat("Lumaplan");
    EXPECT_GE(id, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("lumaplan"), id);
    EXPECT_NE(RegisterClipboardFormat("Other"), id);

    // An archive-like stream through a shared file: the block is rounded up to the growth step, zero after.
    CSharedFile file(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, 4096);
    const char payload[] = "shapes";
    file.Write(payload, 6);
    HGLOBAL block = file.Detach();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 4096u);

    auto* source = new COleDataSource;
    source->CacheGlobalData(CLIPFORMAT(id), block);
    source->SetClipboard();

    COleDataObject data;
    data.AttachClipboard();
    EXPECT_TRUE(data.IsDataAvailable(CLIPFORMAT(id)));
    EXPECT_FALSE(data.IsDataAvailable(CF_BITMAP));
    HGLOBAL got = data.GetGlobalData(CLIPFORMAT(id));
    ASSERT_NE(got, nullptr);
    CSharedFile in;
    in.SetHandle(got, FALSE);
    char back[8] = {};
    EXPECT_EQ(in.Read(back, 8), 8u);
    EXPECT_EQ(std::string(back, 6), "shapes");
    EXPECT_EQ(back[6], 0);
    GlobalFree(got);

    // A new source replaces the contents; a delayed format is rendered when set.
    (new LateSource(RegisterClipboardFormat("Other")))->SetClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(id));
    ASSERT_TRUE(OpenClipboard(nullptr));
    auto* h = static_cast<HGLOBAL>(GetClipboardData(RegisterClipboardFormat("Other")));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(std::memcmp(GlobalLock(h), "abc", 3), 0);
    GlobalUnlock(h);
    EXPECT_TRUE(EmptyClipboard());
    CloseClipboard();
    EXPECT_EQ(CountClipboardFormats(), 0);

    CSharedFile empty;
    EXPECT_EQ(empty.Detach(), nullptr); // nothing written: no block
}

TEST_F(WinTest, BitmapsTravelAsBitmapHandlesAndAsDeviceIndependentBlocks)
{
    vistrel::PixelBuffer px(3, 2, 0xFFFFFFFFu);
    px.SetPixel(0, 0, 0xFFFF0000u);
    px.SetPixel(2, 1, 0xFF0000FFu);

    // A data source caching a bitmap handle puts a picture on the clipboard; it is there as CF_BITMAP
    // and as CF_DIB (a 24-bit bottom-up block after a 40-byte header).
    auto* source = new COleDataSource;
    STGMEDIUM medium;
    medium.tymed = TYMED_GDI;
    medium.hBitmap = vistrel::CreateBitmapHandle(px);
    source->CacheData(CF_BITMAP, &medium);
    EXPECT_EQ(medium.hBitmap, nullptr); // the source owns it now
    source->SetClipboard();

    COleDataObject data;
    data.AttachClipboard();
    EXPECT_TRUE(data.IsDataAvailable(CF_BITMAP));
    EXPECT_TRUE(data.IsDataAvailable(CF_DIB));
    STGMEDIUM got;
    ASSERT_TRUE(data.GetData(CF_BITMAP, &got));
    EXPECT_EQ(got.tymed, TYMED_GDI);
    EXPECT_EQ(vistrel::BitmapPixels(got.hBitmap), px);
    ReleaseStgMedium(&got);
    EXPECT_EQ(got.hBitmap, nullptr);

    HGLOBAL dib = data.GetGlobalData(CF_DIB);
    ASSERT_NE(dib, nullptr);
    ASSERT_EQ(GlobalSize(dib), 40u + 2 * 12); // rows of 9 bytes padded to 12
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(dib));
    EXPECT_EQ(bytes[0], 40);
    EXPECT_EQ(bytes[14], 24);
    // Bottom row first; its last pixel is blue, stored as B, G, R.
    EXPECT_EQ(bytes[40 + 6], 0xFF);
    EXPECT_EQ(bytes[40 + 8], 0);
    GlobalUnlock(dib);

    // The same block set as CF_DIB gives the picture back as a bitmap.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_DIB, dib);
    auto* bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(vistrel::BitmapPixels(bitmap), px);
    EXPECT_EQ(CountClipboardFormats(), 2);
    CloseClipboard();
}

TEST_F(WinTest, MalformedDeviceIndependentBlocksOfferNoPicture)
{
    std::vector<uint8_t> good = vistrel::PixelsToDib(vistrel::PixelBuffer(4, 4, 0xFF00FF00u));
    ASSERT_EQ(good.size(), 40u + 4 * 12);
    auto with = [&](size_t at, uint32_t value, size_t bytes = 4) {
        std::vector<uint8_t> b = good;
        for (size_t i = 0; i < bytes; ++i)
            b[at + i] = uint8_t(value >> (8 * i));
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> block;
    };
    for (const Case& c : std::vector<Case>{
             {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
             {"header size past the end", with(0, 4000)},
             {"header size too small", with(0, 12)},
             {"bits cut short", std::vector<uint8_t>(good.begin(), good.end() - 5)},
             {"huge width", with(4, 0x7FFFFFFF)},
             {"colour table past the end", with(14, 8, 2)},
             {"too many colours", with(32, 100000)},
             // 8000 x 8000 pixels of run-length data that ends the picture at once: 50 bytes.
             {"a huge run-length picture",
              [] {
                  std::vector<uint8_t> b(40 + 8 + 2, 0);
                  const uint32_t fields[] = {40, 8000, 8000, 0x00080001u, 1, 2, 0, 0, 2, 0};
                  for (size_t f = 0; f < 10; ++f)
                      for (size_t i = 0; i < 4; ++i)
                          b[4 * f + i] = uint8_t(fields[f] >> (8 * i));
                  b[48 + 1] = 1; // end of picture
                  return b;
              }()},
         }) {
        vistrel::PixelBuffer out;
        EXPECT_FALSE(vistrel::DibToPixels(c.block.data(), c.block.size(), out)) << c.what;
        EXPECT_TRUE(out.IsEmpty()) << c.what;

        HGLOBAL h = GlobalAlloc(GHND, c.block.size());
        std::memcpy(GlobalLock(h), c.block.data(), c.block.size());
        GlobalUnlock(h);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        SetClipboardData(CF_DIB, h);
        EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP)) << c.what;
        EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr) << c.what;
        CloseClipboard();
    }
    vistrel::PixelBuffer out;
    EXPECT_TRUE(vistrel::DibToPixels(good.data(), good.size(), out));
    EXPECT_EQ(out.GetPixel(3, 3), 0xFF00FF00u);
}
