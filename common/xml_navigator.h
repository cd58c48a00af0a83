#pragma once
// CXmlNavigator: the system's XML reader and writer. It holds one whole XML text and a table of
// element records pointing into it. Reading parses the text once and then walks the records by
// element name; writing inserts elements and attributes into the text, keeping the records in step.
// Text is UTF-8, so no multibyte stepping is needed: no continuation byte equals a markup character.

#include "platform/base/cstring.h"
#include "platform/base/text_encoding.h"

#include <cstdint>
#include <string>
#include <vector>

class CXmlNavigator {
public:
    // Elements nested deeper than this fail to parse.
    static constexpr int kMaxDepth = 256;

    CXmlNavigator() { Parse(nullptr); }

    BOOL Parse(const char* text);
    // The same for text the navigator takes over rather than copies; it ends at its first NUL.
    BOOL Parse(std::string&& text);
    BOOL FindNext(const char* name = nullptr);
    BOOL FindChild(const char* name = nullptr);
    BOOL Enter();
    BOOL Leave();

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
            int nameLeft, nameRight; // inclusive
            int valueLeft, valueRight; // inclusive; valueLeft < 0: the name has no quoted value
        };
        const CXmlNavigator* m_nav = nullptr;
        std::vector<Entry> m_entries;
    };
    Attributes GetAttributes(int record) const;
    Attributes GetCurrentAttributes() const { return GetAttributes(m_current); }
    BOOL SetAttribute(int record, const char* name, const char* value);
    BOOL SetIntAttribute(int record, const char* name, int value);
    CString GetContent(int record) const;
    CString GetChildContent() const { return GetContent(m_child); }
    BOOL Append(const char* name, const char* text = nullptr, BOOL before = FALSE, BOOL asChild = FALSE);
    CString GetText() const { return CString(m_text); }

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
    static bool IsNameStop(char c)
    {
        return IsSpace(c) || c == '<' || c == '>' || c == '=' || c == '\\' || c == '/' || c == '?' || c == '!';
    }
    int FindChar(int from, char c) const;
    int FindString(int from, const char* s) const;
    TokenSpan NextToken(int from) const;
    bool TokenIs(const TokenSpan& t, char c) const
    {
        return !t.none && !t.quoted && t.Length() == 1 && m_text[size_t(t.left)] == c;
    }
    bool NameMatch(const TokenSpan& t, const char* wanted) const;
    std::string TokenText(const TokenSpan& t) const { return m_text.substr(size_t(t.left), size_t(t.Length())); }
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

    std::string m_text;
    CString m_error;
    std::vector<ElementRecord> m_records;
    int m_nextFree = 1;
    int m_parent = 0;
    int m_current = 0;
    int m_child = 0;
    bool m_currentIsElement = false;
};
