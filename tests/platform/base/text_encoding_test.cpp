#include "platform/base/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

using namespace vistrel;

// The check passes over ASCII eight bytes at a time: a sequence is judged the same wherever it
// falls against those eight-byte steps, at the start, straddling a step or at the very end.
TEST(TextEncoding, Utf8IsJudgedTheSameAtEveryOffset)
{
    struct Case {
        const char* bytes;
        bool valid;
    } cases[] = {
        {"\xC3\xA9", true},          // two bytes
        {"\xE2\x82\xAC", true},      // three bytes
        {"\xF0\x9F\x98\x80", true},  // four bytes
        {"\x80", false},             // a lone continuation byte
        {"\xC3", false},             // cut short
        {"\xE2\x82", false},         // cut short
        {"\xC0\xAF", false},         // overlong
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // beyond U+10FFFF
        {"\xFF", false},
        {"\xE9t\xE9", false}, // Windows-1252 text
    };
    for (const Case& c : cases)
        for (size_t before = 0; before <= 17; ++before)
            for (size_t after : {size_t(0), size_t(1), size_t(7), size_t(8), size_t(9)}) {
                const std::string text = std::string(before, 'a') + c.bytes + std::string(after, 'z');
                EXPECT_EQ(IsValidUtf8(text), c.valid) << before << " + " << c.bytes << " + " << after;
                // Legacy text is recoded from Windows-1252; valid text is kept as it is.
                const std::string kept = LegacyBytesToUtf8(text);
                EXPECT_EQ(kept == text, c.valid) << before << " + " << c.bytes << " + " << after;
                EXPECT_TRUE(IsValidUtf8(kept));
            }
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_TRUE(IsValidUtf8(std::string(64, 'x')));
    EXPECT_EQ(LegacyBytesToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
}
