// Encoders by MIME type, and each encoder's output read back through its library.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/image_codec.h"
#include "support/doc_test_support.h"
#include "support/file_size_limit.h"

#include <filesystem>
#include <sys/stat.h>

using namespace vistrel;
using namespace vistrel::Gdiplus;

namespace {

// A picture with gradients, sharp edges and (optionally) graded alpha.
PixelBuffer TestPicture(int w, int h, bool alpha)
{
    // Both sides must be at least 2, since the gradients divide by w − 1 and h − 1.
    PixelBuffer px(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t r = uint32_t(x * 255 / (w - 1)), g = uint32_t(y * 255 / (h - 1)), b = (x < w / 2) ? 40u : 200u;
            // Pixels with an odd x + y are opaque and the others take varied alpha. At (0, 0)
            // alpha is 0 while blue is 40, so an exact round trip must keep colour even under full
            // transparency.
            uint32_t a = alpha ? uint32_t((x + y) % 2 ? 255 : (x * 37 + y * 11) % 256) : 255u;
            px.SetPixel(x, y, a << 24 | r << 16 | g << 8 | b);
        }
    return px;
}

// A picture of few colours, as a GIF keeps them exactly.
PixelBuffer FewColours(int w, int h)
{
    // The index moves on after three pixels and by one on each row, which gives short runs that
    // shift from row to row.
    const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456, 0xFFFFFFFF};
    PixelBuffer px(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.SetPixel(x, y, colours[(x / 3 + y) % 5]);
    return px;
}

// Borrows the bytes, which must outlive the reader. The position never passes the size, because
// ReadStream advances only after its length check.
struct StreamReader {
    const std::vector<uint8_t>* bytes;
    size_t pos;
};

// Cairo's read callback: it has to deliver exactly the requested length or report an error, as
// there is no way to return a short count.
cairo_status_t ReadStream(void* closure, unsigned char* data, unsigned int length)
{
    auto* r = static_cast<StreamReader*>(closure);
    // Subtracting from the size avoids the overflow that adding length to pos could cause.
    if (length > r->bytes->size() - r->pos)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->pos, length);
    r->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

TEST(ImageEncoders, ListInFixedOrderAndFindByExactMimeType)
{
    uint32_t count = 0, size = 0;
    // The count and byte size come first, as the caller provides the buffer that the list is then
    // written into.
    ASSERT_EQ(GetImageEncodersSize(&count, &size), Ok);
    ASSERT_EQ(count, 5u);
    std::vector<uint8_t> storage(size);
    auto* list = reinterpret_cast<ImageCodecInfo*>(storage.data());
    ASSERT_EQ(GetImageEncoders(count, size, list), Ok);
    const char* order[] = {"image/bmp", "image/jpeg", "image/gif", "image/tiff", "image/png"};
    std::set<std::string> ids;
    for (uint32_t i = 0; i < count; ++i) {
        EXPECT_STREQ(list[i].MimeType, order[i]);
        // Compares pointers: looking up by type and by identifier must reach the same entry.
        EXPECT_EQ(FindImageEncoder(list[i].MimeType), FindImageEncoder(list[i].Clsid));
        // The raw bytes of the identifier serve as the set's key, so a duplicate would leave fewer
        // than five.
        ids.insert(std::string(reinterpret_cast<const char*>(&list[i].Clsid), sizeof(CLSID)));
    }
    EXPECT_EQ(ids.size(), 5u);
    // The count has to match the list; one too few is refused even though the byte size is right.
    EXPECT_EQ(GetImageEncoders(count - 1, size, list), InvalidParameter);
    for (const char* bad : {"image/tif", "IMAGE/PNG", "image/png ", ""})
        EXPECT_EQ(FindImageEncoder(std::string(bad)), nullptr) << bad;
}

TEST(ImageCodecs, LosslessFormatsRoundTripEveryPixel)
{
    // An odd width exercises row padding: at three bytes a pixel a row takes 111 bytes, which BMP
    // pads to 112.
    const PixelBuffer opaque = TestPicture(37, 23, false);
    const PixelBuffer translucent = TestPicture(37, 23, true);
    struct Case {
        const char* mime;
        bool alpha;
    };
    for (Case c : {Case{"image/png", false}, Case{"image/png", true}, Case{"image/tiff", false},
                   Case{"image/tiff", true}, Case{"image/bmp", false}}) {
        const PixelBuffer& src = c.alpha ? translucent : opaque;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(EncodeImage({src, c.alpha}, FindImageEncoder(std::string(c.mime))->Clsid, bytes)) << c.mime;
        DecodedImage img;
        ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), img)) << c.mime;
        EXPECT_EQ(img.hasAlpha, c.alpha) << c.mime;
        // Exact comparison covers alpha and colour together, including colour beneath transparent
        // pixels.
        EXPECT_TRUE(img.pixels == src) << c.mime << " alpha " << c.alpha;
    }
}

TEST(ImageCodecs, PngOutputReadsInCairo)
{
    const PixelBuffer src = TestPicture(16, 9, false);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeImage({src, false}, ImageFileKind::Png, bytes));
    // Cairo may call the reader several times; pos carries the place in the data between calls.
    StreamReader reader{&bytes, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadStream, &reader);
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(s), 16);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t p;
            // Rows are stride bytes apart, which can exceed width × 4, and each pixel is a
            // native-endian 32-bit value, so it is copied out whole.
            std::memcpy(&p, data + y * stride + x * 4, 4);
            // Cairo leaves the top byte of an opaque RGB pixel undefined, so it is forced to 255
            // before comparing.
            EXPECT_EQ(p | 0xFF000000u, src.GetPixel(x, y)) << x << "," << y;
        }
    cairo_surface_destroy(s);
}

TEST(ImageCodecs, JpegRoundTripsWithinTolerance)
{
    const PixelBuffer src = TestPicture(40, 32, false);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeImage({src, false}, ImageFileKind::Jpeg, bytes));
    DecodedImage img;
    ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), img));
    ASSERT_EQ(img.pixels.Width(), 40);
    ASSERT_EQ(img.pixels.Height(), 32);
    EXPECT_FALSE(img.hasAlpha);
    double total = 0;
    int worst = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 40; ++x) {
            uint32_t a = src.GetPixel(x, y), b = img.pixels.GetPixel(x, y);
            // JPEG carries no alpha, so the decoder must fill it in as opaque.
            EXPECT_EQ(b >> 24, 0xFFu);
            for (int shift : {0, 8, 16}) {
                int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
                worst = std::max(worst, d);
                total += d;
            }
        }
    // The mean runs over 40 × 32 × 3 = 3840 channel values. The separate limit on the worst one
    // catches a local error that the mean would smooth away.
    EXPECT_LT(total / (40 * 32 * 3), 4.0);
    EXPECT_LT(worst, 64);
}

TEST(ImageCodecs, GifKeepsFewColoursExactlyAndQuantisesMany)
{
    PixelBuffer few = FewColours(20, 11);
    // The transparent pixel has zero colour too: GIF only marks a palette index as transparent,
    // and the comparison below expects exactly 0x00000000 back.
    few.SetPixel(3, 4, 0x00000000); // transparent
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeImage({few, true}, ImageFileKind::Gif, bytes));
    DecodedImage img;
    ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), img));
    EXPECT_TRUE(img.hasAlpha);
    EXPECT_TRUE(img.pixels == few);

    const PixelBuffer many = TestPicture(64, 64, false);
    // The byte vector and the decoded image are reused on purpose: the old contents must be
    // replaced, and hasAlpha must go back to false.
    ASSERT_TRUE(EncodeImage({many, false}, ImageFileKind::Gif, bytes));
    ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), img));
    EXPECT_FALSE(img.hasAlpha);
    std::set<uint32_t> colours(img.pixels.Data(), img.pixels.Data() + img.pixels.PixelCount());
    EXPECT_LE(colours.size(), 256u);
    // A GIF palette holds at most 256 colours. The lower bound catches a quantiser that collapses
    // the gradients to a handful.
    EXPECT_GT(colours.size(), 32u);
    double total = 0;
    for (size_t i = 0; i < many.PixelCount(); ++i)
        for (int shift : {0, 8, 16})
            total += std::abs(int((many.Data()[i] >> shift) & 0xFF) - int((img.pixels.Data()[i] >> shift) & 0xFF));
    EXPECT_LT(total / double(many.PixelCount() * 3), 12.0);
}

TEST(ImageCodecs, RejectHostileFilesCleanly)
{
    const PixelBuffer src = TestPicture(24, 24, true);
    std::vector<std::vector<uint8_t>> valid;
    // The order matters: names below runs parallel to it, and the edited files pick index 0 for
    // PNG, 2 for GIF and 3 for TIFF.
    for (auto kind : {ImageFileKind::Png, ImageFileKind::Jpeg, ImageFileKind::Gif, ImageFileKind::Tiff}) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(EncodeImage({src, true}, kind, bytes));
        valid.push_back(bytes);
    }
    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
    const char* names[] = {"png", "jpeg", "gif", "tiff"};
    for (size_t k = 0; k < valid.size(); ++k) {
        const auto& v = valid[k];
        // Cut inside the headers and inside the picture data. JPEG alone pads a short scan and
        // gives a picture; it must still not read outside the input.
        for (size_t n : {size_t(4), size_t(8), size_t(20), size_t(40), v.size() / 2}) {
            // Skips a cut that would not shorten the file, since the whole file would decode.
            if (n < v.size())
                cases.emplace_back(std::string(names[k]) + " cut at " + std::to_string(n),
                                   std::vector<uint8_t>(v.begin(), v.begin() + long(n)));
        }
    }
    // PNG header claiming 100000 x 100000 pixels.
    {
        std::vector<uint8_t> b = valid[0];
        // Width sits at bytes 16 to 19 and height at 20 to 23, both big-endian: 0x000186A0 is
        // 100000.
        b[16] = b[20] = 0x00;
        b[17] = b[21] = 0x01;
        b[18] = b[22] = 0x86;
        b[19] = b[23] = 0xA0;
        cases.emplace_back("png huge", b);
    }
    // GIF logical screen of zero width; GIF frame larger than any buffer.
    {
        std::vector<uint8_t> b = valid[2];
        // Bytes 6 and 7 hold the screen width, low byte first.
        b[6] = b[7] = 0;
        cases.emplace_back("gif zero screen", b);
    }
    // TIFF with its first directory offset far outside the file.
    {
        std::vector<uint8_t> b = valid[3];
        // Bytes 4 to 7 hold the directory offset; read little-endian they become 0x7FFFFFFF.
        b[4] = b[5] = b[6] = 0xFF;
        b[7] = 0x7F;
        cases.emplace_back("tiff directory outside", b);
    }
    using namespace std::literals;
    // The sv suffix keeps the embedded zero bytes; a plain C string would end at the first one.
    for (std::string_view junk :
         {"GIF89a\xff\xff\xff\xff"sv, "II*\0\x08\0\0\0\xff\xff"sv, "\x89PNG\r\n\x1a\n\0\0"sv, "\xff\xd8\xff\0"sv})
        cases.emplace_back("junk", std::vector<uint8_t>(junk.begin(), junk.end()));

    for (const auto& [name, bytes] : cases) {
        DecodedImage img;
        bool ok = DecodeImage(bytes.data(), bytes.size(), img);
        // Only a shortened JPEG that did decode is let off; one that failed still goes through the
        // checks below.
        if (name.rfind("jpeg cut", 0) == 0 && ok)
            continue;
        EXPECT_FALSE(ok) << name;
        // A failed decode must not leave a partly filled picture for the caller.
        EXPECT_TRUE(img.pixels.IsEmpty()) << name;
    }
}

TEST(ImageFiles, AWriteThatFailsKeepsTheOldFileAndASuccessKeepsItsMode)
{
    doc_test::TempDir dir;
    const std::string path = dir.File("picture.png");
    doc_test::WriteText(path, "the old picture");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const std::vector<uint8_t> bytes(4096, 0x5A);
    {
        // The limit lasts only for this block. At 64 bytes it stops the 4096-byte write part way,
        // and it must be gone before the later write that has to succeed.
        FileSizeLimit limit(64);
        EXPECT_FALSE(WriteWholeFile(path, bytes));
    }
    EXPECT_EQ(doc_test::ReadText(path), "the old picture");
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        entries += e.is_regular_file() ? 1 : 0;
    // One regular file means the failed write left no temporary file beside the picture.
    EXPECT_EQ(entries, 1u);
    // A folder that does not exist fails without making anything.
    EXPECT_FALSE(WriteWholeFile(dir.File("missing/picture.png"), bytes));

    ASSERT_TRUE(WriteWholeFile(path, bytes));
    EXPECT_EQ(doc_test::ReadText(path), std::string(bytes.begin(), bytes.end()));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file-type bits. The mode set before the write has to survive even if the
    // contents arrive through a new file.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}
