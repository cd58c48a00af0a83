/*
 * Turns one line of script into a Statement, and results and messages back into text for the
 * harness to print. ParseLine runs a Cursor along the line: a name first, then a parenthesis, an
 * equals sign or neither, which settles the kind, then the literals, after which only blanks or a
 * comment may follow. The cursor's position is the state its readers share, so their order of
 * calls is the grammar. The first failure sets the error text and ends the parse.
 */
#include "tools/script_parser.h"

#include "platform/base/number_text.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vistrel::script {

namespace {

class Cursor {
public:
    explicit Cursor(const std::string& s) : s_(s) {}
    void SkipSpaces()
    {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t'))
            ++i_;
    }
    // Moves past blanks even when it returns false. A '#' counts as the end here, while Literal
    // reads a string's characters itself, so a '#' between quotes stays text.
    bool AtEnd()
    {
        SkipSpaces();
        return i_ >= s_.size() || s_[i_] == '#';
    }
    // The end of the line reads as '\0', which matches no token, so callers need no bounds check
    // of their own.
    char Peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    bool Take(char c)
    {
        SkipSpaces();
        if (Peek() != c)
            return false;
        ++i_;
        return true;
    }
    // Leaves out empty and the position at the offending character when no letter or underscore
    // comes first, as with "9a".
    bool Name(std::string* out)
    {
        SkipSpaces();
        const size_t start = i_;
        if (i_ < s_.size() && (std::isalpha(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_'))
            while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_'))
                ++i_;
        *out = s_.substr(start, i_ - start);
        return !out->empty();
    }
    bool Literal(VARIANT* out, std::string* error);

private:
    bool Number(VARIANT* out, std::string* error);
    // Held by reference: the line must outlive the cursor.
    const std::string& s_;
    size_t i_ = 0;
};

bool Cursor::Literal(VARIANT* out, std::string* error)
{
    SkipSpaces();
    const char c = Peek();
    if (c == '"') {
        ++i_;
        std::string text;
        while (true) {
            if (i_ >= s_.size()) {
                *error = "unterminated string";
                return false;
            }
            char ch = s_[i_++];
            if (ch == '"')
                break;
            if (ch == '\\') {
                if (i_ >= s_.size()) {
                    *error = "unterminated string";
                    return false;
                }
                // The character after a backslash is taken here, so an escaped quote never reaches
                // the closing-quote test above.
                ch = s_[i_++];
                if (ch != '"' && ch != '\\') {
                    *error = std::string("unknown escape \\") + ch;
                    return false;
                }
            }
            text += ch;
        }
        *out = VARIANT::String(std::move(text));
        return true;
    }
    // Only the exact upper-case words pass; "true" is an unknown literal. Anything not starting
    // with a letter, the end of the line included, falls to Number, which reports "expected a
    // value".
    if (std::isalpha(static_cast<unsigned char>(c))) {
        std::string word;
        Name(&word);
        if (word == "TRUE" || word == "FALSE") {
            *out = VARIANT::Bool(word == "TRUE");
            return true;
        }
        *error = "unknown literal " + word;
        return false;
    }
    return Number(out, error);
}

bool Cursor::Number(VARIANT* out, std::string* error)
{
    const size_t start = i_;
    bool negative = false;
    if (Peek() == '+' || Peek() == '-') {
        negative = Peek() == '-';
        ++i_;
    }
    if (Peek() == '0' && i_ + 1 < s_.size() && (s_[i_ + 1] == 'x' || s_[i_ + 1] == 'X')) {
        i_ += 2;
        const size_t digits = i_;
        while (i_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[i_])))
            ++i_;
        uint64_t v = 0;
        auto [p, ec] = std::from_chars(s_.data() + digits, s_.data() + i_, v, 16);
        if (i_ == digits || ec != std::errc() || v > 0xFFFFFFFFull) {
            *error = i_ == digits ? "expected hexadecimal digits" : "integer out of range";
            return false;
        }
        // Up to 32 bits: the pattern, so 0x80000005 is a system colour.
        int64_t signedValue = int64_t(uint32_t(v));
        // The sign applies to the unsigned value: -0x1 gives -1 and -0x80000000 the smallest
        // 32-bit integer, while -0x80000001 is out of range. Without a sign, 0xFFFFFFFF is stored
        // as -1.
        if (negative)
            signedValue = -signedValue;
        if (signedValue < INT32_MIN || signedValue > int64_t(UINT32_MAX)) {
            *error = "integer out of range";
            return false;
        }
        *out = VARIANT::Long(int32_t(uint32_t(signedValue)));
        return true;
    }
    const size_t digits = i_;
    bool isFloat = false;
    while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_])))
        ++i_;
    const bool intDigits = i_ > digits;
    if (Peek() == '.') {
        isFloat = true;
        ++i_;
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_])))
            ++i_;
    }
    // A point needs a digit on at least one side: "5." and ".5" pass, a lone "." or a bare sign
    // does not.
    if (!intDigits && i_ <= digits + 1) {
        i_ = start;
        *error = "expected a value";
        return false;
    }
    if (Peek() == 'e' || Peek() == 'E') {
        size_t j = i_ + 1;
        if (j < s_.size() && (s_[j] == '+' || s_[j] == '-'))
            ++j;
        // The exponent is taken only if a digit follows. In "1e+" the position stays at the 'e',
        // which the next check refuses; "1e5" is a float even without a point.
        if (j < s_.size() && std::isdigit(static_cast<unsigned char>(s_[j]))) {
            isFloat = true;
            i_ = j;
            while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_])))
                ++i_;
        }
    }
    // The message ends with the first character that does not fit: "12abc" gives "bad number 12a".
    if (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_' || s_[i_] == '.')) {
        *error = "bad number " + s_.substr(start, i_ + 1 - start);
        return false;
    }
    const std::string text = s_.substr(start, i_ - start);
    if (isFloat) {
        const double d = TextToDouble(text);
        // 3.4028235e38 lies just above the largest float and would round down to it in the
        // conversion; the second test refuses it.
        if (!std::isfinite(float(d)) || std::fabs(d) > 3.4028234663852886e38) {
            *error = "float out of range";
            return false;
        }
        *out = VARIANT::Float(float(d));
        return true;
    }
    int64_t v = 0;
    auto [p, ec] = std::from_chars(s_.data() + digits, s_.data() + i_, v, 10);
    // The digits are read without their sign into 64 bits, so -2147483648 passes while 2147483648
    // is refused.
    if (ec != std::errc() || (negative ? -v < INT32_MIN : v > INT32_MAX)) {
        *error = "integer out of range";
        return false;
    }
    *out = VARIANT::Long(int32_t(negative ? -v : v));
    return true;
}

} // namespace

// Clears the statement first, so a blank line returns true with kind none. After a failure it may
// hold the name and the arguments read so far; use it only on true.
bool ParseLine(const std::string& line, Statement* statement, std::string* error)
{
    *statement = Statement();
    Cursor c(line);
    if (c.AtEnd())
        return true;
    if (!c.Name(&statement->name)) {
        *error = "expected a name";
        return false;
    }
    if (c.Take('(')) {
        statement->kind = Statement::Kind::call;
        // Empty parentheses are settled here; inside the loop every comma must be followed by a
        // literal, so "F(1,)" fails.
        if (!c.Take(')')) {
            while (true) {
                VARIANT v;
                if (!c.Literal(&v, error))
                    return false;
                statement->args.push_back(std::move(v));
                if (c.Take(')'))
                    break;
                if (!c.Take(',')) {
                    *error = c.AtEnd() ? "expected ')'" : "expected ',' or ')'";
                    return false;
                }
            }
        }
    } else if (c.Take('=')) {
        statement->kind = Statement::Kind::put;
        VARIANT v;
        if (!c.Literal(&v, error))
            return false;
        statement->args.push_back(std::move(v));
    } else {
        statement->kind = Statement::Kind::get;
    }
    if (!c.AtEnd()) {
        *error = "unexpected text after the statement";
        return false;
    }
    return true;
}

// Backslashes stay as they are, so the result cannot be turned back without ambiguity.
std::string EscapeNewlines(const std::string& text)
{
    std::string out;
    for (char ch : text) {
        if (ch == '\n')
            out += "\\n";
        else
            out += ch;
    }
    return out;
}

std::string FormatResult(const VARIANT& v)
{
    switch (v.vt) {
    case VT_EMPTY:
        return "void";
    case VT_BOOL:
        return v.lVal ? "TRUE" : "FALSE";
    case VT_I2:
    case VT_I4:
        return FormatInt(v.lVal);
    case VT_COLOR:
        // The same 32 bits read as unsigned: a stored -2147483643 (0x80000005) prints as
        // 2147483653.
        return FormatC("%u", unsigned(uint32_t(v.lVal)));
    case VT_R4:
        // Six significant digits: 1234567 prints as 1.23457e+06.
        return FormatC("%g", double(v.fltVal));
    case VT_BSTR: {
        std::string out = "\"";
        for (char ch : v.bstrVal) {
            if (ch == '"')
                out += "\\\"";
            else if (ch == '\\')
                out += "\\\\";
            else if (ch == '\n')
                out += "\\n";
            else
                out += ch;
        }
        return out + "\"";
    }
    }
    return "void";
}

} // namespace vistrel::script
