#pragma once
// Numbers to and from text, always in the C locale whatever the process locale.

#include <cstdarg>
#include <string>
#include <string_view>

namespace vistrel {

// printf-style formatting with the C locale's decimal point.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatCV(const char* format, va_list args);

// The atoi rule: leading white space, an optional sign and the longest run of decimal digits; a
// missing or malformed number reads as 0 and a value out of range saturates at INT_MIN/INT_MAX.
int TextToInt(std::string_view text);
// The atof rule: leading white space, then the longest prefix that is a decimal floating-point
// number in the C locale ("30.00xyz" reads 30); a missing or malformed number reads as 0.0.
// Never returns NaN or an infinity: such text reads as 0.0, and out-of-range values saturate.
double TextToDouble(std::string_view text);

// Fixed-point text with the given number of decimals, e.g. FormatFixed(30, 2) == "30.00".
std::string FormatFixed(double value, int decimals);
std::string FormatInt(long long value);

} // namespace vistrel
