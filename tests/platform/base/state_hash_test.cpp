// The state hasher: equal inputs hash alike, every one-bit change of an input is seen at every
// length (through both lanes and the tail), and a longer input of zero bytes is not taken for a
// shorter one.

#include "platform/base/state_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

uint64_t HashOf(const std::vector<unsigned char>& bytes)
{
    vistrel::StateHasher h;
    h.Bytes(bytes.data(), bytes.size());
    return h.Value();
}

std::vector<unsigned char> Pattern(size_t size)
{
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i * 37 + 11);
    return bytes;
}

} // namespace

TEST(StateHasher, EveryBitOfEveryLengthCounts)
{
    // Lengths across the 16-byte pair loop, the single word after it and every tail length.
    for (size_t size : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 23u, 24u, 31u, 33u, 40u, 100u}) {
        const std::vector<unsigned char> base = Pattern(size);
        const uint64_t hash = HashOf(base);
        EXPECT_EQ(HashOf(Pattern(size)), hash) << size;
        std::set<uint64_t> seen = {hash};
        for (size_t bit = 0; bit < size * 8; ++bit) {
            std::vector<unsigned char> changed = base;
            changed[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
            EXPECT_TRUE(seen.insert(HashOf(changed)).second) << "size " << size << ", bit " << bit;
        }
    }
}

TEST(StateHasher, LengthsAndPartsCount)
{
    // Zero bytes of different lengths, as a tail and as whole words.
    std::set<uint64_t> seen;
    for (size_t size = 0; size <= 40; ++size)
        EXPECT_TRUE(seen.insert(HashOf(std::vector<unsigned char>(size, 0))).second) << size;

    // A word, a plain value and bytes, in turn: the same calls give the same value, others another.
    auto mixed = [](uint64_t word, float value) {
        vistrel::StateHasher h;
        h.Word(word);
        h.Pod(value);
        h.Bytes("text", 4);
        return h.Value();
    };
    EXPECT_EQ(mixed(5, 1.5f), mixed(5, 1.5f));
    EXPECT_NE(mixed(5, 1.5f), mixed(4, 1.5f));
    EXPECT_NE(mixed(5, 1.5f), mixed(5, -1.5f));
    EXPECT_NE(mixed(0, 0.0f), mixed(0, -0.0f));
}
