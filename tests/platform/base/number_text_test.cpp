#include "platform/base/cstring.h"
#include "platform/base/number_text.h"

#include <climits>
#include <clocale>
#include <gtest/gtest.h>

using vistrel::FormatFixed;
using vistrel::TextToDouble;
using vistrel::TextToInt;

TEST(NumberText, IntegerPrefixRule)
{
    const std::pair<const char*, int> cases[] = {
        {"42", 42},
        {"  -17xyz", -17},
        {"+5", 5},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"12.9", 12},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"\t\n7", 7},
        {"0x1F", 0},
    };
    for (auto [text, value] : cases)
        EXPECT_EQ(TextToInt(text), value) << text;
}

TEST(NumberText, FloatingPrefixRule)
{
    const std::pair<const char*, double> cases[] = {
        {"30.00", 30.0},
        {" 2.5e2x", 250.0},
        {"-.5", -0.5},
        {"7.", 7.0},
        {"", 0.0},
        {".", 0.0},
        {"abc", 0.0},
        {"1e", 1.0},
        {"3,5", 3.0},
        {"nan", 0.0},
        {"inf", 0.0},
        {"0x10", 0.0},
        {"1e999", 1.7976931348623157e308},
    };
    for (auto [text, value] : cases)
        EXPECT_DOUBLE_EQ(TextToDouble(text), value) << text;
}

// Number text must not follow the process locale: under a comma-decimal locale "%0.2f" still
// writes a point and "2.5" still reads 2.5.
TEST(NumberText, CommaDecimalLocaleChangesNothing)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    const char* set = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        if ((set = std::setlocale(LC_ALL, name)))
            break;
    }
    ASSERT_NE(set, nullptr) << "no comma-decimal locale available (package locales-all)";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the locale does not use a decimal comma";

    CString s;
    s.Format("%0.2f", 30.0);
    EXPECT_EQ(s, "30.00");
    EXPECT_EQ(FormatFixed(2.25, 1), "2.2");
    EXPECT_DOUBLE_EQ(TextToDouble("2.5"), 2.5);
    EXPECT_DOUBLE_EQ(TextToDouble("2,5"), 2.0);

    std::setlocale(LC_ALL, saved.c_str());
}
