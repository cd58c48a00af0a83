#include "platform/zip/deflated_bytes.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <utility>
#include <vector>

using vistrel::DeflatedBytes;
using vistrel::Deflater;
using vistrel::Inflater;

namespace {

std::vector<uint8_t> RandomBytes(size_t count)
{
    std::mt19937 random(7);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes)
        b = uint8_t(random());
    return bytes;
}

std::vector<uint8_t> Repeated(size_t count)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t("record\0\0\x01\x80"[i % 10]);
    return bytes;
}

// The bytes written in pieces of the given sizes, the last piece taking the rest.
DeflatedBytes Deflated(const std::vector<uint8_t>& bytes, const std::vector<size_t>& pieces)
{
    Deflater deflater;
    size_t at = 0;
    for (size_t piece : pieces) {
        const size_t n = std::min(piece, bytes.size() - at);
        deflater.Write(bytes.data() + at, n);
        at += n;
    }
    deflater.Write(bytes.data() + at, bytes.size() - at);
    return deflater.Finish();
}

// What an inflater gives in pieces of the given sizes, the last piece taking the rest; empty on a
// failed read.
std::vector<uint8_t> Inflated(Inflater& inflater, size_t total, const std::vector<size_t>& pieces)
{
    std::vector<uint8_t> out(total);
    size_t at = 0;
    for (size_t piece : pieces) {
        const size_t n = std::min(piece, total - at);
        if (!inflater.Read(out.data() + at, n))
            return {};
        at += n;
    }
    if (!inflater.Read(out.data() + at, total - at))
        return {};
    return out;
}

} // namespace

// Whatever the pieces they are written and read in, the bytes come back as they were, through an
// inflater that reads them where they are (twice) and one that frees them as it goes, and not one
// byte more. Random bytes deflate to more than one block, so that reads cross block edges.
TEST(DeflatedBytes, RunsReadBackInAnyPieces)
{
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<size_t> written, read;
    } cases[] = {
        {"nothing", {}, {}, {}},
        {"one byte", {42}, {0, 1}, {0}},
        {"repeated records", Repeated(300000), {1, 4095, 4096, 65536}, {7, 65536, 1}},
        {"random bytes", RandomBytes(3 * DeflatedBytes::kBlock + 17), {65535, 1, 65537}, {1, 65536, 65535, 4096}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeflatedBytes deflated = Deflated(c.bytes, c.written);
        EXPECT_EQ(deflated.InflatedSize(), c.bytes.size());
        for (int pass = 0; pass < 2; ++pass) {
            Inflater in(deflated);
            EXPECT_EQ(Inflated(in, c.bytes.size(), c.read), c.bytes);
            uint8_t past = 0;
            EXPECT_FALSE(in.Read(&past, 1));
        }
        Inflater owning(std::move(deflated));
        EXPECT_EQ(Inflated(owning, c.bytes.size(), {}), c.bytes);
        uint8_t past = 0;
        EXPECT_FALSE(owning.Read(&past, 1));
    }
    const DeflatedBytes random = Deflated(RandomBytes(3 * DeflatedBytes::kBlock), {});
    EXPECT_GT(random.Size(), 3 * DeflatedBytes::kBlock);
    const DeflatedBytes repeated = Deflated(Repeated(300000), {});
    EXPECT_LT(repeated.Size(), 300000u / 50);
}

// A read longer than the run fails, and so does every read after the end.
TEST(DeflatedBytes, AReadPastTheEndFails)
{
    const std::vector<uint8_t> bytes = Repeated(1000);
    const DeflatedBytes deflated = Deflated(bytes, {});
    Inflater in(deflated);
    std::vector<uint8_t> out(1001);
    EXPECT_FALSE(in.Read(out.data(), out.size()));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), out.begin()));
    EXPECT_FALSE(in.Read(out.data(), 1));
}
