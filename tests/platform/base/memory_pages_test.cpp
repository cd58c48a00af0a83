/*
 * Checks that mapped blocks are aligned, zeroed, writable to the last byte and, when asked,
 * resident from the start, and that impossible requests give null. ResidentPages asks the kernel
 * which pages are in memory, so populated blocks are checked before anything touches them. Each
 * block is unmapped with the byte count it was requested with.
 */
#include "platform/base/memory_pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using vistrel::MapPages;
using vistrel::PageBytes;
using vistrel::UnmapPages;

// How many of the pages of [block, block + bytes) are in memory.
size_t ResidentPages(void* block, size_t bytes)
{
    // mincore fills one byte per page, a partial last page included: with 4096-byte pages, 4097
    // bytes need two flags.
    std::vector<unsigned char> flags(vistrel::WholePages(bytes) / PageBytes());
    if (::mincore(block, bytes, flags.data()) != 0)
        return 0;
    // Only the lowest bit of each flag says whether the page is resident.
    size_t resident = 0;
    for (unsigned char f : flags)
        resident += f & 1;
    return resident;
}

// Every block starts on its boundary, reads as zeros and holds what is written to its last byte;
// a populated one has all its pages from the start.
TEST(MemoryPages, BlocksStartOnTheirBoundaryAndHoldEveryByte)
{
    const size_t page = PageBytes();
    struct Case {
        size_t bytes, alignment;
        bool populate;
    };
    const Case cases[] = {
        {1, 0, false},
        {page + 1, page, true},
        {(size_t(3) << 20) + 5, 0, true},
        {(size_t(3) << 20) + 5, size_t(64) << 10, false},
        {(size_t(3) << 20) + 5, size_t(2) << 20, true},
        {size_t(2) << 20, size_t(2) << 20, false},
        {page, size_t(16) << 20, false},
    };
    for (const Case& c : cases) {
        auto* block = static_cast<unsigned char*>(MapPages(c.bytes, c.alignment, c.populate));
        ASSERT_NE(block, nullptr) << c.bytes << " at " << c.alignment;
        const size_t boundary = c.alignment > page ? c.alignment : page;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % boundary, 0u) << c.bytes << " at " << c.alignment;
        if (c.populate) {
            EXPECT_EQ(ResidentPages(block, c.bytes), vistrel::WholePages(c.bytes) / page) << c.bytes;
        }
        EXPECT_EQ(block[0], 0);
        EXPECT_EQ(block[c.bytes - 1], 0);
        std::memset(block, 0x5A, c.bytes);
        EXPECT_EQ(block[c.bytes - 1], 0x5A) << c.bytes << " at " << c.alignment;
        UnmapPages(block, c.bytes);
    }
}

TEST(MemoryPages, RefusesWhatCannotBeMapped)
{
    EXPECT_EQ(MapPages(0, 0, false), nullptr);
    EXPECT_EQ(MapPages(SIZE_MAX, 0, false), nullptr);
    // Room for the 2 MiB alignment on top of SIZE_MAX - 1 MiB would wrap size_t around to a small
    // number.
    EXPECT_EQ(MapPages(SIZE_MAX - (size_t(1) << 20), size_t(2) << 20, false), nullptr);
    EXPECT_EQ(MapPages(4096, 3 * PageBytes(), false), nullptr) << "an alignment that is no power of two";
}

} // namespace
