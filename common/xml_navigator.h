#pragma once
// CXmlNavigator: the system's XML reader and writer. It holds one whole XML text and a table of
// element records pointing into it. Reading parses the text once and then walks the records by
// element name; writing inserts elements and attributes into the text, keeping the records in step.
// Text is UTF-8, so no multibyte stepping is needed: no continuation byte equals a markup character.

#include "platform/base/cstring.h"
#include "platform/base/releasable_allocator.h"
#include "platform/base/text_encoding.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace xml_detail {
// Spaces and the characters that end a name, by byte.
struct NameStops {
    bool stop[256] = {};
    constexpr NameStops()
    {
        for (const char c : {' ', '\t', '\n', '\r', '<', '>', '=', '\\', '/', '?', '!'})
            stop[static_cast<unsigned char>(c)] = true;
    }
};
inline constexpr NameStops kNameStops{};
} // namespace xml_detail

class CXmlNavigator {
public:
    // Elements nested deeper than this fail to parse.
    static constexpr int kMaxDepth = 256;

    CXmlNavigator() { Parse(nullptr); }

    // The text the navigator holds; a large one has pages of its own (see ForgetEarlierChildren).
    using Text = vistrel::ReleasableString;

    BOOL Parse(const char* text);
    // The same for text the navigator takes over rather than copies; it ends at its first NUL.
    BOOL Parse(Text&& text);
    BOOL Parse(const std::string& text) { return Parse(Text(text.data(), text.size())); }
    BOOL FindNext(const char* name = nullptr);
    BOOL FindChild(const char* name = nullptr);
    BOOL Enter();
    BOOL Leave();
    // For a reader that goes once through a long list of children and only reads: the current
    // element's children before the current child are forgotten. No walk reaches them again (the
    // next FindChild goes on after the current child as before), and the text and records that only
    // they held are given back to the system, a large run at a time. Their records' numbers must
    // not be used after, nor GetText.
    void ForgetEarlierChildren();

    CString GetAttribute(int record, const char* name) const;
    CString GetCurrentAttribute(const char* name) const { return GetAttribute(m_current, name); }
    // The attributes of a record's start tag, read in one pass for a reader that wants several:
    // Get answers what GetAttribute answers for the same record and name. It reads the navigator's
    // text, so it is used before the text changes.
    class Attributes {
    public:
        CString Get(const char* name) const;

    private:
        friend class CXmlNavigator;
        struct Entry {
            int nameLeft, nameRight;   // inclusive
            int valueLeft, valueRight; // inclusive; valueLeft < 0: the name has no quoted value
        };
        void Add(const Entry& e)
        {
            if (m_count < kHeld)
                m_held[m_count++] = e;
            else
                m_more.push_back(e);
        }
        // The usual start tag's attributes are held in place; more go to a list.
        static constexpr int kHeld = 12;
        const CXmlNavigator* m_nav = nullptr;
        Entry m_held[kHeld];
        int m_count = 0;
        std::vector<Entry> m_more;
    };
    Attributes GetAttributes(int record) const;
    Attributes GetCurrentAttributes() const { return GetAttributes(m_current); }
    BOOL SetAttribute(int record, const char* name, const char* value);
    BOOL SetIntAttribute(int record, const char* name, int value);
    CString GetContent(int record) const;
    CString GetChildContent() const { return GetContent(m_child); }
    BOOL Append(const char* name, const char* text = nullptr, BOOL before = FALSE, BOOL asChild = FALSE);
    CString GetText() const { return CString(std::string_view(m_text)); }

    // The message of the last parse failure.
    const CString& GetErrorText() const { return m_error; }
    int GetParent() const { return m_parent; }
    int GetCurrent() const { return m_current; }
    int GetChild() const { return m_child; }

    struct ElementRecord {
        int32_t startTagBegin = 0;
        int32_t startTagEnd = 0;
        int32_t endTagBegin = 0;
        int32_t endTagEnd = 0;
        int32_t parent = 0;
        int32_t firstChild = 0;
        int32_t nextSibling = 0;
    };
    // The records in use; index 0 is the document itself.
    int GetRecordCount() const { return m_nextFree; }
    const ElementRecord& GetRecord(int index) const { return m_records[size_t(index)]; }

    enum class TextForm { content, attribute };
    static std::string EscapeText(const std::string& text, TextForm form);

private:
    struct TokenSpan {
        int left = 0;
        int right = -1; // inclusive
        int next = 0;
        bool quoted = false;
        bool none = true;
        int Length() const { return right - left + 1; }
    };

    int Size() const { return int(m_text.size()); }
    bool Valid(int record) const { return record > 0 && record < m_nextFree; }
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool IsNameStop(char c) { return xml_detail::kNameStops.stop[static_cast<unsigned char>(c)]; }
    int FindChar(int from, char c) const;
    int FindTagEnd(int from) const;
    int FindString(int from, const char* s) const;
    [[gnu::always_inline]] TokenSpan NextToken(int from) const;
    bool TokenIs(const TokenSpan& t, char c) const
    {
        return !t.none && !t.quoted && t.Length() == 1 && m_text[size_t(t.left)] == c;
    }
    bool NameMatch(const TokenSpan& t, const char* wanted) const;
    std::string TokenText(const TokenSpan& t) const { return std::string(m_text.data() + t.left, size_t(t.Length())); }
    std::string ElementName(int record) const
    {
        return TokenText(NextToken(m_records[size_t(record)].startTagBegin + 1));
    }
    bool IsEmptyElement(int record) const
    {
        const ElementRecord& r = m_records[size_t(record)];
        return r.startTagEnd == r.endTagBegin + 1;
    }
    bool HasRoot() const { return m_records[0].firstChild != 0; }

    int AllocRecord();
    void ReleaseRecord() { --m_nextFree; }
    int ParseElement(int parent, int depth);
    int ReportError(int record, const char* format, const std::string& name);
    int SkipNode(int lt) const;
    int FindSibling(int parent, int after, const char* name) const;
    bool SeekAttribute(int record, const char* name, TokenSpan& value) const;
    std::string UnescapeText(int from, int to) const;
    // Replaces count bytes at pos by insert and moves every index of the affected records (those
    // of `record`'s subtree, its ancestors and the following siblings of both) that lies at or
    // after the replaced bytes. firstChild, when not -1, is the first child of `record` that can
    // lie after the change (0: none), so that appending to a long child list stays cheap.
    void SpliceText(int record, int pos, int count, const std::string& insert, int firstChild = -1);
    void ShiftRecord(ElementRecord& r, int threshold, int delta) const;

    Text m_text;
    CString m_error;
    std::vector<ElementRecord, vistrel::ReleasableAllocator<ElementRecord>> m_records;
    int m_nextFree = 1;
    // Records lie in the order of their elements, as parsing left them (no element appended since).
    bool m_recordsInOrder = false;
    // What ForgetEarlierChildren gave back so far: text below this offset, records below this index.
    size_t m_textGivenBack = 0;
    size_t m_recordsGivenBack = 0;
    int m_parent = 0;
    int m_current = 0;
    int m_child = 0;
    bool m_currentIsElement = false;
};

inline int CXmlNavigator::FindChar(int from, char c) const
{
    if (from < 0 || from >= Size())
        return -1;
    const void* p = std::memchr(m_text.data() + from, c, size_t(Size() - from));
    return p ? int(static_cast<const char*>(p) - m_text.data()) : -1;
}

// Inline: the scanning of every tag goes through it.
[[gnu::always_inline]] inline CXmlNavigator::TokenSpan CXmlNavigator::NextToken(int from) const
{
    TokenSpan t;
    const char* text = m_text.data();
    const int size = Size();
    int i = from < 0 ? 0 : from;
    while (i < size && IsSpace(text[i]))
        ++i;
    if (i >= size) {
        t.left = t.right = t.next = size;
        return t;
    }
    t.none = false;
    const char c = text[i];
    if (c == '"' || c == '\'') {
        t.quoted = true;
        t.left = i + 1;
        const int close = FindChar(i + 1, c);
        if (close < 0) {
            t.right = size - 1;
            t.next = size;
        } else {
            t.right = close - 1;
            t.next = close + 1;
        }
        return t;
    }
    t.left = i;
    if (IsNameStop(c)) {
        t.right = i;
        t.next = i + 1;
        return t;
    }
    int j = i + 1;
    while (j < size && !IsNameStop(text[j]))
        ++j;
    t.right = j - 1;
    t.next = j;
    return t;
}
