#pragma once
// CString: the class library's string, here a thin value class over a UTF-8 std::string. Lengths
// and positions count bytes. Format follows printf in the C locale. Case operations (MakeUpper,
// MakeLower, CompareNoCase) fold ASCII letters only.

#include "platform/base/win_types.h"

#include <cstdarg>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char* s) : s_(s ? s : "") {}
    CString(const char* s, int length) : s_(s ? std::string(s, length > 0 ? size_t(length) : 0) : std::string()) {}
    CString(const std::string& s) : s_(s) {}
    CString(std::string&& s) : s_(std::move(s)) {}
    CString(std::string_view s) : s_(s) {}
    CString(char ch, int repeat = 1) : s_(repeat > 0 ? size_t(repeat) : 0, ch) {}

    const std::string& str() const { return s_; }
    std::string& str() { return s_; }
    const char* c_str() const { return s_.c_str(); }
    const char* GetString() const { return s_.c_str(); }
    operator std::string_view() const { return s_; }

    int GetLength() const { return int(s_.size()); }
    BOOL IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    // Out-of-range positions read as '\0' instead of reading outside the string.
    char GetAt(int i) const { return i >= 0 && i < GetLength() ? s_[size_t(i)] : '\0'; }
    void SetAt(int i, char ch)
    {
        if (i >= 0 && i < GetLength())
            s_[size_t(i)] = ch;
    }
    char operator[](int i) const { return GetAt(i); }

    // Substrings clamp their arguments to the string, as the class library does.
    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;

    // -1 when not found.
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* set) const;

    int Compare(const char* other) const;
    int CompareNoCase(const char* other) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& Trim();
    CString& Trim(char ch);
    CString& Trim(const char* set);
    CString& TrimLeft();
    CString& TrimLeft(char ch);
    CString& TrimLeft(const char* set);
    CString& TrimRight();
    CString& TrimRight(char ch);
    CString& TrimRight(const char* set);

    // Each returns the number of replacements or removals made.
    int Replace(char oldCh, char newCh);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);
    // Each returns the new length; positions past the end are clamped.
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);

    // The next token after start, skipping leading delimiters; start becomes -1 after the last.
    CString Tokenize(const char* delimiters, int& start) const;

    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);

    CString& operator+=(const CString& o)
    {
        s_ += o.s_;
        return *this;
    }
    CString& operator+=(const char* o)
    {
        if (o)
            s_ += o;
        return *this;
    }
    CString& operator+=(char ch)
    {
        s_ += ch;
        return *this;
    }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.s_ + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.s_); }
    friend CString operator+(const CString& a, char b) { return CString(a.s_ + b); }
    friend CString operator+(char a, const CString& b) { return CString(a + b.s_); }

    friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
    friend bool operator==(const CString& a, const char* b) { return a.s_ == (b ? b : ""); }
    friend auto operator<=>(const CString& a, const CString& b) { return a.s_ <=> b.s_; }
    friend auto operator<=>(const CString& a, const char* b) { return a.s_ <=> std::string_view(b ? b : ""); }

private:
    std::string s_;
};

template <> struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
