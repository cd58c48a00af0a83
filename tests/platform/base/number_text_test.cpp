/*
 * Checks that numbers are read from the start of a text and written with a decimal point whatever
 * the process locale is. Two tables fix the prefix rule: leading blanks are skipped, reading stops
 * at the first character that does not fit, and text without a number gives zero. A sweep then
 * compares TextToDouble with strtod bit by bit. The last test switches the process to a
 * comma-decimal locale and restores the old one at its end, as strtod in the sweep follows the
 * locale too.
 */
#include "platform/base/cstring.h"
#include "platform/base/number_text.h"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using vistrel::FormatFixed;
using vistrel::TextToDouble;
using vistrel::TextToInt;

TEST(NumberText, IntegerPrefixRule)
{
    // Values outside int are clamped to its ends, and 0x1F gives 0 because reading stops at the x.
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
    // An exponent without digits is dropped, so 1e reads as 1, and 1e999 is clamped to the largest
    // finite double instead of infinity.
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

// Every plain decimal reads as the very double strtod gives, bit for bit (the sign of zero too),
// whether it is short enough to be computed directly or not.
TEST(NumberText, DecimalsReadAsStrtodReadsThem)
{
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "-0.00",
                                      "0.1",
                                      "635.00",
                                      "1122.66",
                                      "-2.5",
                                      "+7.25",
                                      "999999999999999",
                                      "0.3",
                                      "1.005",
                                      "123456789012345.6",
                                      "0.000001",
                                      "1234567890123456",
                                      ".5",
                                      "5.",
                                      "00000000000000001.5",
                                      "3.14159265358979323846",
                                      "1e5",
                                      "2.5E-3"};
    uint32_t seed = 99;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat with short periods, so the lowest eight are
        // dropped.
        return seed >> 8;
    };
    for (int n = 0; n < 20000; ++n) {
        std::string t = (next() % 4 == 0) ? "-" : "";
        const int whole = int(next() % 9), fraction = int(next() % 9);
        for (int k = 0; k < whole; ++k)
            t += char('0' + next() % 10);
        t += '.';
        for (int k = 0; k < fraction; ++k)
            t += char('0' + next() % 10);
        // With no digit on either side the text would be a lone point, perhaps signed, which is no
        // decimal.
        if (whole + fraction > 0)
            texts.push_back(t);
    }
    int differ = 0;
    for (const std::string& t : texts) {
        const double expected = std::strtod(t.c_str(), nullptr), got = TextToDouble(t);
        // Comparing bytes tells -0 from 0, which == would not; at most four differences are
        // printed, but all are counted.
        if (std::memcmp(&expected, &got, sizeof got) != 0 && ++differ < 5)
            ADD_FAILURE() << t << ": " << got << " beside " << expected;
    }
    EXPECT_EQ(differ, 0);
}

// Number text must not follow the process locale: under a comma-decimal locale "%0.2f" still
// writes a point and "2.5" still reads 2.5.
TEST(NumberText, CommaDecimalLocaleChangesNothing)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The next setlocale call may overwrite the string it returned, so the name is copied.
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
    // 2.25 is exact in binary, so this is a true tie and goes to the even digit 2.
    EXPECT_EQ(FormatFixed(2.25, 1), "2.2");
    EXPECT_DOUBLE_EQ(TextToDouble("2.5"), 2.5);
    EXPECT_DOUBLE_EQ(TextToDouble("2,5"), 2.0);

    std::setlocale(LC_ALL, saved.c_str());
}
