// Named-type resources: found by type and number, their bytes and size as registered.
#include "platform/win/data_resources.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
const uint8_t kFirst[] = {1, 2, 3};
const uint8_t kSecond[] = {9, 8, 7, 6};
} // namespace

TEST(DataResources, FoundByTypeAndNumberOnly)
{
    vistrel::RegisterDataResource("TSTA", 77, kFirst, sizeof kFirst);
    vistrel::RegisterDataResource("TSTA", 78, kSecond, sizeof kSecond);
    HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(78), "TSTA");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, found), sizeof kSecond);
    EXPECT_EQ(std::memcmp(LockResource(LoadResource(nullptr, found)), kSecond, sizeof kSecond), 0);
    // Another type, another number, a name instead of a number, no type: nothing.
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(78), "TSTB"), nullptr);
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(79), "TSTA"), nullptr);
    EXPECT_EQ(FindResource(nullptr, "SEVENTYSEVEN", "TSTA"), nullptr);
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(77), nullptr), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    // A later block of the same type and number replaces the earlier one.
    vistrel::RegisterDataResource("TSTA", 77, kSecond, 2);
    found = FindResource(nullptr, MAKEINTRESOURCE(77), "TSTA");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, found), 2u);
    EXPECT_EQ(LockResource(LoadResource(nullptr, found)), kSecond);
}
