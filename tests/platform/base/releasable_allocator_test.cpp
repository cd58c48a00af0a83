#include "platform/base/releasable_allocator.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

namespace {

// Only whole pages inside the range go, and they read as zeros; the bytes around them stay.
TEST(ReleasableAllocator, GivesBackWholePagesInsideTheRange)
{
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    const size_t size = 2 * vistrel::kMappedBlockBytes + 123;
    vistrel::ReleasableString text(size, 'x');
    const size_t from = 100, to = size - 100;
    const size_t end = vistrel::ReleasableString::allocator_type::Release(&text[0], text.capacity(), from, to);
    ASSERT_EQ(end % page, 0u);
    EXPECT_LE(end, to);
    EXPECT_GT(end + page, to);
    EXPECT_EQ(text.find('\0'), page) << "the first page holds bytes before the range";
    EXPECT_EQ(text.find('x', page), end);
    EXPECT_EQ(text.size(), size);
    EXPECT_EQ(text.back(), 'x');
    // Releasing again from where the last release ended loses no page; an empty range gives nothing.
    EXPECT_EQ(vistrel::ReleasableString::allocator_type::Release(&text[0], text.capacity(), end, end), end);
    EXPECT_EQ(vistrel::ReleasableString::allocator_type::Release(&text[0], text.capacity(), end, size),
              size / page * page);
    EXPECT_EQ(text.back(), 'x');
}

// A block too small for pages of its own comes from the heap and keeps everything.
TEST(ReleasableAllocator, SmallBlocksKeepTheirBytes)
{
    vistrel::ReleasableString text(5000, 'y');
    EXPECT_EQ(vistrel::ReleasableString::allocator_type::Release(&text[0], text.capacity(), 0, text.size()), 0u);
    EXPECT_EQ(text, std::string(5000, 'y').c_str());
}

// Containers grow and shrink across the size where blocks get pages of their own, keeping what
// they hold.
TEST(ReleasableAllocator, ContainersGrowAcrossTheMappedSize)
{
    std::vector<int, vistrel::ReleasableAllocator<int>> values;
    const int count = int(3 * vistrel::kMappedBlockBytes / sizeof(int));
    for (int i = 0; i < count; ++i)
        values.push_back(i);
    bool same = true;
    for (int i = 0; i < count; ++i)
        same = same && values[size_t(i)] == i;
    EXPECT_TRUE(same);
    values.resize(10);
    values.shrink_to_fit();
    EXPECT_EQ(values.back(), 9);
    vistrel::ReleasableString text(vistrel::kMappedBlockBytes, 'a');
    text += "end";
    const vistrel::ReleasableString copy = text;
    EXPECT_EQ(copy.substr(copy.size() - 4), "aend");
}

} // namespace
