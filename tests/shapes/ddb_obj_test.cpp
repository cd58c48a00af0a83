// Bitmap pictures: the record against hand-built blocks, loading files at their size or the zoom,
// pasted bitmaps, opacity and colour keys on a turned frame by sampled pixels, clones, and glyphs.
#include "shapes/ddb_obj.h"
#include "support/canvas_test_support.h"
#include "support/doc_test_support.h"
#include "support/stack_doc.h"
#include "support/style_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using canvas_test::Canvas;
using Gdiplus::PointF;

namespace {

using Bytes = std::vector<uint8_t>;
using Build = doc_test::Bytes;

// A 24-bit bottom-up BMP file of w x h pixels, colour(x, y) as 0xRRGGBB, built from the layout.
Bytes Bmp(int w, int h, const std::function<uint32_t(int, int)>& colour)
{
    const int row = (w * 3 + 3) / 4 * 4;
    Build b;
    b.u16(0x4D42).u32(uint32_t(54 + row * h)).u16(0).u16(0).u32(54);
    b.u32(40).i32(w).i32(h).u16(1).u16(24).u32(0).u32(uint32_t(row * h)).i32(0).i32(0).u32(0).u32(0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            b.u8(uint8_t(c)).u8(uint8_t(c >> 8)).u8(uint8_t(c >> 16));
        }
        for (int p = w * 3; p < row; ++p)
            b.u8(0);
    }
    return b.b;
}

Bytes ExtendRecord()
{
    CDdbObj blank;
    return doc_test::Stored([&](CArchive& ar) { blank.CExtendObj::Serialize(ar); });
}

// The picture record of a shape after its extended record.
Bytes PictureRecord(CDdbObj& s)
{
    const Bytes all = doc_test::Stored([&](CArchive& ar) { s.Serialize(ar); });
    const Bytes head = doc_test::Stored([&](CArchive& ar) { s.CExtendObj::Serialize(ar); });
    return all.size() >= head.size() ? Bytes(all.begin() + long(head.size()), all.end()) : Bytes();
}

// Reads a bitmap picture from a blank extended record and the picture record, then the int after it.
void Read(CDdbObj& s, const Bytes& pictureRecord, int* marker)
{
    Bytes b = ExtendRecord();
    b.insert(b.end(), pictureRecord.begin(), pictureRecord.end());
    const Bytes tail = Build().i32(4711).b;
    b.insert(b.end(), tail.begin(), tail.end());
    doc_test::Loaded(b, [&](CArchive& ar) {
        s.Serialize(ar);
        ar >> *marker;
    });
}

// Left half red, right half white, with columns 14 to 16 of (255, 254, 253).
const Bytes kPicture = Bmp(20, 20, [](int x, int) {
    return x < 10 ? 0xFF0000u : x >= 14 && x <= 16 ? 0xFFFEFDu : 0xFFFFFFu;
});

} // namespace

TEST(DdbObj, RecordAgainstHandBuiltBlocks)
{
    const Bytes undecodable = Build().u16(0x4D42).u32(999).u32(0).u32(12345).b;
    struct Case {
        const char* name;
        Bytes record;
        Gdiplus::ARGB key;
        int width; // of the picture read; 0: none
        Bytes writtenAs;
    } cases[] = {
        {"no picture", Build().u32(0x00FDFEFF).i32(0).b, 0xFFFFFEFD, 0, Build().u32(0x00FDFEFF).i32(0).b},
        {"white key and a BMP block", Build().u32(0x00FFFFFF).i32(int(kPicture.size())).raw(kPicture).b, 0xFFFFFFFF, 20,
         Build().u32(0x00FFFFFF).i32(int(kPicture.size())).raw(kPicture).b},
        {"a block that does not decode", Build().u32(0x000000FF).i32(int(undecodable.size())).raw(undecodable).b,
         0xFFFF0000, 0, Build().u32(0x000000FF).i32(int(undecodable.size())).raw(undecodable).b},
    };
    for (const Case& c : cases) {
        CDdbObj s;
        int marker = 0;
        Read(s, c.record, &marker);
        EXPECT_EQ(marker, 4711) << c.name;
        EXPECT_EQ(s.ColorKey, c.key) << c.name;
        EXPECT_EQ(s.GetBitmap() ? int(s.GetBitmap()->GetWidth()) : 0, c.width) << c.name;
        EXPECT_EQ(PictureRecord(s), c.writtenAs) << c.name;
        // Copies keep the block, decoded or not.
        std::unique_ptr<CBaseObj> clone(s.Clone(nullptr));
        EXPECT_EQ(PictureRecord(dynamic_cast<CDdbObj&>(*clone)), c.writtenAs) << c.name;
    }
    // The BMP block's pixels.
    CDdbObj s;
    int marker = 0;
    Read(s, cases[1].record, &marker);
    Gdiplus::Color px;
    s.GetBitmap()->GetPixel(2, 3, &px);
    EXPECT_EQ(px.GetValue(), 0xFFFF0000u);
    s.GetBitmap()->GetPixel(15, 3, &px);
    EXPECT_EQ(px.GetValue(), 0xFFFFFEFDu);
    // A negative length or one past the bytes left fails the read cleanly.
    for (int n : {-1, int(0x80000000), int(kPicture.size()) + 1, 0x7FFFFFFF}) {
        Bytes b = ExtendRecord();
        const Bytes rec = Build().u32(0).i32(n).raw(kPicture).b;
        b.insert(b.end(), rec.begin(), rec.end());
        CDdbObj bad;
        EXPECT_THROW(doc_test::Loaded(b, [&](CArchive& ar) { bad.Serialize(ar); }), CArchiveException) << n;
    }
}

TEST(DdbObj, PictureMadeHereIsWrittenAsABmpFile)
{
    vistrel::PixelBuffer pixels(3, 2, 0xFF102030);
    CDdbObj s;
    s.SetPicture(std::make_unique<Gdiplus::Bitmap>(pixels));
    const Bytes rec = PictureRecord(s);
    ASSERT_GT(rec.size(), 8u + 54u);
    const Bytes file(rec.begin() + 8, rec.end());
    EXPECT_EQ(int(rec[4] | rec[5] << 8 | rec[6] << 16 | rec[7] << 24), int(file.size()));
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    auto i32 = [&](size_t at) { return int(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24); };
    EXPECT_EQ(i32(2), int(file.size()));
    EXPECT_EQ(i32(18), 3);
    EXPECT_EQ(std::abs(i32(22)), 2);
    // Read back, the same pixels and the same bytes again.
    CDdbObj back;
    int marker = 0;
    Read(back, rec, &marker);
    ASSERT_NE(back.GetBitmap(), nullptr);
    Gdiplus::Color px;
    back.GetBitmap()->GetPixel(2, 1, &px);
    EXPECT_EQ(px.GetValue(), 0xFF102030u);
    EXPECT_EQ(PictureRecord(back), rec);
}

TEST(ImageObj, LoadsAtPixelSizeUpTo300ElseAtTheZoom)
{
    doc_test::TempDir dir;
    struct Case {
        int w, h;
        float zoom;
        float width, height;
    } cases[] = {{300, 300, 2.0f, 300, 300},
                 {300, 300, 0.5f, 300, 300},
                 {301, 200, 1.5f, 451.5f, 300},
                 {120, 310, 2.0f, 240, 620}};
    for (const Case& c : cases) {
        const std::string path = dir.File("p.bmp");
        doc_test::WriteBytes(path, Bmp(c.w, c.h, [](int, int) { return 0x00FF00u; }));
        StackDoc doc;
        doc.m_PageInfo.Zoom = c.zoom;
        CImageObj s(CPoint(500, 400), CPoint(0, 0));
        s.SetDocument(&doc);
        EXPECT_TRUE(s.LoadFromFile(CString(path.c_str())));
        EXPECT_FLOAT_EQ(s.Width, c.width) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(s.Height, c.height) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(s.CenterX, 500);
        EXPECT_FLOAT_EQ(s.CenterY, 400);
    }
    // A file that holds no picture reads nothing: FALSE and 0 x 0.
    doc_test::WriteText(dir.File("not.png"), "no picture here");
    for (const std::string& path : {dir.File("not.png"), dir.File("missing.bmp"), dir.Path()}) {
        CImageObj s(CPoint(50, 50), CPoint(0, 0));
        EXPECT_FALSE(s.LoadFromFile(CString(path.c_str()))) << path;
        EXPECT_EQ(s.GetBitmap(), nullptr);
        EXPECT_FLOAT_EQ(s.Width, 0);
        EXPECT_FLOAT_EQ(s.Height, 0);
    }
}

TEST(ImageObj, PastedBitmapCentredAt400_800)
{
    vistrel::PixelBuffer pixels(120, 80, 0xFF0000FF);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateFromPixels(pixels));
    CImageObj s(CPoint(10, 10), CPoint(0, 0));
    EXPECT_TRUE(s.SetBitmap(HBITMAP(bitmap)));
    EXPECT_FLOAT_EQ(s.CenterX, 400);
    EXPECT_FLOAT_EQ(s.CenterY, 800);
    EXPECT_FLOAT_EQ(s.Width, 120);
    EXPECT_FLOAT_EQ(s.Height, 80);
    CImageObj none;
    EXPECT_FALSE(none.SetBitmap(nullptr));
    EXPECT_EQ(none.GetBitmap(), nullptr);
}

TEST(ImageObj, CloneIsABitmapPictureThatKeepsTheTypeCode)
{
    CImageObj s;
    s.SetPicture(std::make_unique<Gdiplus::Bitmap>(vistrel::PixelBuffer(4, 4, 0xFF00FF00)));
    s.ColorKey = 0xFFFFFFFF;
    std::unique_ptr<CBaseObj> clone(s.Clone(nullptr));
    EXPECT_STREQ(clone->GetRuntimeClass()->m_lpszClassName, "CDdbObj");
    EXPECT_EQ(clone->TypeCode, 0xa4000002u);
    EXPECT_EQ(dynamic_cast<CDdbObj&>(*clone).ColorKey, 0xFFFFFFFFu);
    ASSERT_NE(dynamic_cast<CDdbObj&>(*clone).GetBitmap(), nullptr);
}

TEST(DdbObj, OpacityAndColourKeyOnATurnedFrame)
{
    // The picture on a green canvas, 80 x 80 about (100, 100), turned a quarter: its red left half
    // lies above the centre, its white right half below, the keyed column at y = 122.
    auto draw = [](BYTE alpha, Gdiplus::ARGB key, Canvas& c) {
        CDdbObj s;
        int marker = 0;
        Read(s, Build().u32(0x00FDFEFF).i32(int(kPicture.size())).raw(kPicture).b, &marker);
        s.SetPosition(PointF(100, 100), 80, 80, 0);
        s.RotateAt(90, 100, 100);
        s.FillInfo.Alpha = alpha;
        s.ColorKey = key;
        s.DrawBody(&c.mem);
    };
    const COLORREF green = RGB(0, 255, 0);
    {
        Canvas c(green);
        draw(255, 0xFFFFFEFD, c);
        EXPECT_EQ(c.At(100, 80), RGB(255, 0, 0));
        EXPECT_EQ(c.At(100, 108), RGB(255, 255, 255));
        EXPECT_EQ(c.At(100, 122), green); // the default key hides (255, 254, 253) only
        EXPECT_EQ(c.At(50, 100), green);
    }
    {
        Canvas c(green);
        draw(255, 0xFFFFFFFF, c);
        EXPECT_EQ(c.At(100, 80), RGB(255, 0, 0));
        EXPECT_EQ(c.At(100, 108), green);
        EXPECT_EQ(c.At(100, 122), RGB(255, 254, 253));
    }
    {
        Canvas c(green);
        draw(128, 0xFFFFFEFD, c);
        const COLORREF half = c.At(100, 80);
        EXPECT_NEAR(GetRValue(half), 128, 2);
        EXPECT_NEAR(GetGValue(half), 127, 2);
        EXPECT_NEAR(GetBValue(half), 0, 2);
    }
    {
        Canvas c(green);
        draw(0, 0xFFFFFEFD, c);
        EXPECT_EQ(c.At(100, 80), green);
        EXPECT_EQ(c.At(100, 108), green);
    }
}

TEST(CharObj, GlyphRenderedInMemoryInItsColourAtTheTop)
{
    CCharObj s;
    s.RenderGlyph("Symbol", 'W', RGB(255, 0, 0));
    ASSERT_NE(s.GetBitmap(), nullptr);
    ASSERT_EQ(s.GetBitmap()->GetWidth(), 100u);
    ASSERT_EQ(s.GetBitmap()->GetHeight(), 100u);
    // The red ink's box: centred across, starting near the top.
    const vistrel::PixelBuffer& px = s.GetBitmap()->Pixels();
    int left = 100, right = -1, top = 100, inkOther = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const uint32_t c = px.GetPixel(x, y) & 0xFFFFFF;
            if (c == 0xFFFFFF)
                continue;
            // Red over white: red full, green and blue equal.
            if ((c >> 16 & 0xFF) < 0xF0 || std::abs(int(c & 0xFF) - int(c >> 8 & 0xFF)) > 2)
                ++inkOther;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y);
        }
    ASSERT_GE(right, left);
    EXPECT_NEAR((left + right) / 2.0, 50, 6);
    EXPECT_LT(top, 40);
    EXPECT_EQ(inkOther, 0);
    // A fill change renders it again in the fill's back colour; the dialog shows it opaque.
    REGIONINFO fill;
    fill.BackColor = 0xFF0000FF;
    s.ColorLock = 1;
    s.SetFillInfo(&fill);
    EXPECT_EQ(s.ColorLock, 0);
    EXPECT_EQ(s.GlyphColor, RGB(0, 0, 255));
    REGIONINFO shown;
    s.GetFillInfo(&shown);
    EXPECT_EQ(shown.BackColor, 0xFF0000FFu);
    bool blue = false;
    for (int y = 0; y < 100 && !blue; ++y)
        for (int x = 0; x < 100 && !blue; ++x)
            blue = (s.GetBitmap()->Pixels().GetPixel(x, y) & 0xFFFFFF) == 0x0000FF;
    EXPECT_TRUE(blue);
    // A glyph picture read from an archive has no character: a fill change keeps its picture, and
    // its fill shows an opaque black back colour.
    CCharObj read;
    int marker = 0;
    Read(read, Build().u32(0x00FDFEFF).i32(int(kPicture.size())).raw(kPicture).b, &marker);
    const Gdiplus::Bitmap* before = read.GetBitmap();
    read.SetFillInfo(&fill);
    EXPECT_EQ(read.GetBitmap(), before);
    read.GetFillInfo(&shown);
    EXPECT_EQ(shown.BackColor, 0xFF000000u);
}
