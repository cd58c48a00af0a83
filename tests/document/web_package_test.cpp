// The ZIP package of a web page: its bytes checked against the format's header layout, and read
// back by Python's zipfile.

#include "document/kanvo_doc.h"
#include "platform/win/headless/headless_backend.h"
#include "support/doc_test_support.h"
#include "support/run_python.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <zlib.h>

using doc_test::ReadBytes;
using doc_test::TempDir;
using doc_test::WriteText;

namespace {

// Reads two bytes low byte first, so 50 4B gives 0x4B50. A read past the end returns 0xFFFFFFFF, a
// value two bytes can't form, instead of touching memory beyond the vector.
uint32_t U16(const std::vector<BYTE>& b, size_t at)
{
    return at + 2 <= b.size() ? uint32_t(b[at] | b[at + 1] << 8) : 0xFFFFFFFF;
}
// Joins two U16 reads, the low half first: 50 4B 03 04 gives 0x4B50 | 0x0403 << 16 = 0x04034B50.
// All four bytes are checked up front, so U16's out-of-range value never gets mixed into a result.
uint32_t U32(const std::vector<BYTE>& b, size_t at)
{
    return at + 4 <= b.size() ? U16(b, at) | U16(b, at + 2) << 16 : 0xFFFFFFFF;
}

} // namespace

// Walks the package with one running offset: each local header leads to its data, the data to the
// next header, and the last data to the central directory, whose records must repeat what the
// first pass measured.
TEST(WebPackage, PictureThenPageThenArchiveUnderBareNames)
{
    vistrel::HeadlessBackend::Install().Reset();
    TempDir dir;
    const std::string base = dir.File("kvAB12");
    // 3,008 bytes in all. The escape \x89 ends at the P because P is no hex digit.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(3000, 'p');
    const std::string htm = "<html>\r\n<head>\r\n</head>\r\n</html>\r\n";
    WriteText(base + ".png", png);
    WriteText(base + ".htm", htm);
    CKanvoDoc doc;
    std::string zipPath;
    ASSERT_TRUE(doc.PackWebPage(base, &zipPath));
    EXPECT_EQ(zipPath, base + ".zip");
    // The test writes only the picture and the page; the .kvd appears during PackWebPage, so it
    // can be read only after that call.
    const std::vector<BYTE> kvdBytes = ReadBytes(base + ".kvd");
    ASSERT_FALSE(kvdBytes.empty());
    const std::string kvd(kvdBytes.begin(), kvdBytes.end());

    // Local headers one after another, then the central directory and its end record.
    const std::vector<BYTE> zip = ReadBytes(zipPath);
    // The first loop fills localAt, crc and packed; the second compares them with the central
    // directory. content points at strings of this test, which outlive the array.
    struct Entry {
        std::string name;
        const std::string* content;
        size_t localAt = 0;
        uint32_t crc = 0, packed = 0;
    } entries[] = {{"kvAB12.png", &png}, {"kvAB12.htm", &htm}, {"kvAB12.kvd", &kvd}};
    size_t at = 0;
    for (Entry& e : entries) {
        SCOPED_TRACE(e.name);
        e.localAt = at;
        ASSERT_EQ(U32(zip, at), 0x04034b50u);
        EXPECT_GE(U16(zip, at + 4), 20u);         // version needed: deflate
        EXPECT_EQ(U16(zip, at + 6) & 0x0009, 0u); // neither encrypted nor sizes after the data
        EXPECT_EQ(U16(zip, at + 8), 8u);          // deflated
        e.crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(e.content->data()), uInt(e.content->size())));
        EXPECT_EQ(U32(zip, at + 14), e.crc);
        // The packed size must stand in the header itself, since the offset of the next header is
        // computed from it.
        e.packed = U32(zip, at + 18);
        EXPECT_EQ(U32(zip, at + 22), e.content->size());
        const uint32_t nameLength = U16(zip, at + 26), extraLength = U16(zip, at + 28);
        ASSERT_EQ(nameLength, e.name.size());
        // The fixed part of a local header is 30 bytes and the name follows. For kvAB12.png (10
        // bytes) without an extra field, the data starts 40 bytes after the header.
        EXPECT_EQ(std::string(zip.begin() + long(at) + 30, zip.begin() + long(at + 30 + nameLength)), e.name);
        // The deflated data inflates to the file.
        const size_t data = at + 30 + nameLength + extraLength;
        // Must hold before zlib gets a pointer and a length into the vector.
        ASSERT_LE(data + e.packed, zip.size());
        std::string inflated(e.content->size(), '\0');
        z_stream z{};
        // Negative window bits select raw deflate, the form ZIP stores, without zlib's own header
        // and checksum.
        ASSERT_EQ(inflateInit2(&z, -MAX_WBITS), Z_OK);
        z.next_in = const_cast<Bytef*>(zip.data() + data);
        z.avail_in = e.packed;
        z.next_out = reinterpret_cast<Bytef*>(inflated.data());
        z.avail_out = uInt(inflated.size());
        // The output buffer has exactly the size of the file, so Z_STREAM_END also shows that the
        // stream holds no more than that.
        EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
        inflateEnd(&z);
        EXPECT_TRUE(inflated == *e.content);
        at = data + e.packed;
    }
    const size_t centralAt = at;
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        ASSERT_EQ(U32(zip, at), 0x02014b50u);
        EXPECT_EQ(U16(zip, at + 10), 8u);
        EXPECT_EQ(U32(zip, at + 16), e.crc);
        EXPECT_EQ(U32(zip, at + 20), e.packed);
        EXPECT_EQ(U32(zip, at + 24), e.content->size());
        const uint32_t nameLength = U16(zip, at + 28), extra = U16(zip, at + 30), comment = U16(zip, at + 32);
        EXPECT_EQ(U32(zip, at + 42), e.localAt);
        // A central record has 46 fixed bytes before the name, 16 more than a local header.
        EXPECT_EQ(std::string(zip.begin() + long(at) + 46, zip.begin() + long(at + 46 + nameLength)), e.name);
        at += 46 + nameLength + extra + comment;
    }
    ASSERT_EQ(U32(zip, at), 0x06054b50u);
    EXPECT_EQ(U16(zip, at + 8), 3u);
    EXPECT_EQ(U16(zip, at + 10), 3u);
    // The offset now stands on the end record, so its distance from centralAt is the size of the
    // directory.
    EXPECT_EQ(U32(zip, at + 12), at - centralAt);
    EXPECT_EQ(U32(zip, at + 16), centralAt);

    // Python's reader agrees: names in order, deflated, CRCs good.
    const std::string out = test_python::Run({"-c",
                                              "import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1])\nprint(z.testzip())\n"
                                              "for i in z.infolist(): print(i.filename, i.compress_type, i.file_size)",
                                              zipPath});
    // testzip returns None when no entry has a bad CRC; 8 is the deflate method.
    EXPECT_EQ(out, "None\nkvAB12.png 8 " + std::to_string(png.size()) + "\nkvAB12.htm 8 " + std::to_string(htm.size()) +
                       "\nkvAB12.kvd 8 " + std::to_string(kvd.size()) + "\n");
    EXPECT_TRUE(vistrel::HeadlessBackend::Install().MessageBoxLog().empty());
}

// The picture exists but the page does not. The call must then leave the caller's path string
// alone, leave no package behind and show exactly one message box.
TEST(WebPackage, AMissingPartFailsWithTheMessage)
{
    auto& backend = vistrel::HeadlessBackend::Install();
    backend.Reset();
    TempDir dir;
    const std::string base = dir.File("kvCD34");
    WriteText(base + ".png", "picture");
    CKanvoDoc doc;
    std::string zipPath = "unchanged";
    EXPECT_FALSE(doc.PackWebPage(base, &zipPath));
    EXPECT_EQ(zipPath, "unchanged");
    EXPECT_FALSE(std::filesystem::exists(base + ".zip"));
    ASSERT_EQ(backend.MessageBoxLog().size(), 1u);
    EXPECT_EQ(backend.MessageBoxLog()[0].text, "Create colorize zip failed!");
}
