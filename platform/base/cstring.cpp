#include "platform/base/cstring.h"

#include "platform/base/number_text.h"

#include <algorithm>
#include <cstring>

namespace {

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}
char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
bool IsTrimSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

CString CString::Left(int count) const
{
    return CString(s_.substr(0, size_t(Clamp(count, 0, GetLength()))));
}

CString CString::Right(int count) const
{
    const int n = Clamp(count, 0, GetLength());
    return CString(s_.substr(size_t(GetLength() - n)));
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    first = Clamp(first, 0, GetLength());
    count = Clamp(count, 0, GetLength() - first);
    return CString(s_.substr(size_t(first), size_t(count)));
}

CString CString::SpanIncluding(const char* set) const
{
    return Left(int(std::strspn(s_.c_str(), set ? set : "")));
}

CString CString::SpanExcluding(const char* set) const
{
    return Left(int(std::strcspn(s_.c_str(), set ? set : "")));
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    const size_t p = s_.find(ch, size_t(start));
    return p == std::string::npos ? -1 : int(p);
}

int CString::Find(const char* sub, int start) const
{
    if (!sub || start < 0 || start > GetLength())
        return -1;
    const size_t p = s_.find(sub, size_t(start));
    return p == std::string::npos ? -1 : int(p);
}

int CString::ReverseFind(char ch) const
{
    const size_t p = s_.rfind(ch);
    return p == std::string::npos ? -1 : int(p);
}

int CString::FindOneOf(const char* set) const
{
    if (!set)
        return -1;
    const size_t p = s_.find_first_of(set);
    return p == std::string::npos ? -1 : int(p);
}

int CString::Compare(const char* other) const
{
    const int r = std::strcmp(s_.c_str(), other ? other : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* other) const
{
    const char* a = s_.c_str();
    const char* b = other ? other : "";
    for (;; ++a, ++b) {
        const unsigned char ca = (unsigned char)AsciiLower(*a);
        const unsigned char cb = (unsigned char)AsciiLower(*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

CString& CString::MakeUpper()
{
    std::transform(s_.begin(), s_.end(), s_.begin(), AsciiUpper);
    return *this;
}

CString& CString::MakeLower()
{
    std::transform(s_.begin(), s_.end(), s_.begin(), AsciiLower);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(s_.begin(), s_.end());
    return *this;
}

CString& CString::Trim()
{
    return TrimRight().TrimLeft();
}
CString& CString::Trim(char ch)
{
    return TrimRight(ch).TrimLeft(ch);
}
CString& CString::Trim(const char* set)
{
    return TrimRight(set).TrimLeft(set);
}

CString& CString::TrimLeft()
{
    size_t i = 0;
    while (i < s_.size() && IsTrimSpace(s_[i]))
        ++i;
    s_.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(char ch)
{
    size_t i = 0;
    while (i < s_.size() && s_[i] == ch)
        ++i;
    s_.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(const char* set)
{
    if (set)
        s_.erase(0, std::min(s_.size(), s_.find_first_not_of(set)));
    return *this;
}

CString& CString::TrimRight()
{
    size_t n = s_.size();
    while (n > 0 && IsTrimSpace(s_[n - 1]))
        --n;
    s_.resize(n);
    return *this;
}

CString& CString::TrimRight(char ch)
{
    size_t n = s_.size();
    while (n > 0 && s_[n - 1] == ch)
        --n;
    s_.resize(n);
    return *this;
}

CString& CString::TrimRight(const char* set)
{
    if (set) {
        const size_t p = s_.find_last_not_of(set);
        s_.resize(p == std::string::npos ? 0 : p + 1);
    }
    return *this;
}

int CString::Replace(char oldCh, char newCh)
{
    int n = 0;
    for (char& c : s_) {
        if (c == oldCh) {
            c = newCh;
            ++n;
        }
    }
    return n;
}

int CString::Replace(const char* oldText, const char* newText)
{
    if (!oldText || !*oldText)
        return 0;
    const std::string from(oldText);
    const std::string to(newText ? newText : "");
    std::string out;
    int n = 0;
    size_t pos = 0;
    for (;;) {
        const size_t p = s_.find(from, pos);
        if (p == std::string::npos)
            break;
        out.append(s_, pos, p - pos);
        out += to;
        pos = p + from.size();
        ++n;
    }
    if (n) {
        out.append(s_, pos, std::string::npos);
        s_.swap(out);
    }
    return n;
}

int CString::Remove(char ch)
{
    const size_t before = s_.size();
    s_.erase(std::remove(s_.begin(), s_.end(), ch), s_.end());
    return int(before - s_.size());
}

int CString::Insert(int index, char ch)
{
    s_.insert(size_t(Clamp(index, 0, GetLength())), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text)
{
    if (text)
        s_.insert(size_t(Clamp(index, 0, GetLength())), text);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    if (index < 0)
        index = 0;
    if (count > 0 && index < GetLength())
        s_.erase(size_t(index), size_t(std::min(count, GetLength() - index)));
    return GetLength();
}

CString CString::Tokenize(const char* delimiters, int& start) const
{
    const char* d = delimiters ? delimiters : "";
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    size_t b = s_.find_first_not_of(d, size_t(start));
    if (b == std::string::npos) {
        start = -1;
        return CString();
    }
    size_t e = s_.find_first_of(d, b);
    if (e == std::string::npos)
        e = s_.size();
    start = int(e) + 1;
    return CString(s_.substr(b, e - b));
}

void CString::FormatV(const char* format, va_list args)
{
    s_ = vistrel::FormatCV(format ? format : "", args);
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    s_ += vistrel::FormatCV(format ? format : "", args);
    va_end(args);
}
