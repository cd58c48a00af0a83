#include "common/xml_navigator.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// ---------------------------------------------------------------------------------------------
// Scanning primitives

namespace {

// The first '>' from p on when no quote comes before it, or when only double quotes do, an even
// number of them (the usual start tag: double-quoted values, each closed before its end); null
// when the tag is not of that kind or the text (which ends at limit) runs out first. A block of
// bytes at a time: a step or two for most tags, where the walk below takes several searches. In a
// block's marks bit k stands for byte k; the double quotes' marks are added up without carry, so
// that the parity of the sum is that of their count.
#if defined(__x86_64__)
struct Marks {
    alignas(32) char bytes[3][32];
};
constexpr Marks MakeMarks()
{
    Marks m{};
    for (int i = 0; i < 32; ++i) {
        m.bytes[0][i] = '>';
        m.bytes[1][i] = '"';
        m.bytes[2][i] = '\'';
    }
    return m;
}
// '>', '"' and '\'' in every byte, loaded as they are rather than made in each call.
constexpr Marks kMarks = MakeMarks();

[[gnu::target("avx2")]] const char* PlainTagEndWide(const char* p, const char* limit)
{
    const __m256i gt = _mm256_load_si256(reinterpret_cast<const __m256i*>(kMarks.bytes[0]));
    const __m256i dq = _mm256_load_si256(reinterpret_cast<const __m256i*>(kMarks.bytes[1]));
    const __m256i sq = _mm256_load_si256(reinterpret_cast<const __m256i*>(kMarks.bytes[2]));
    unsigned doubles = 0;
    for (; limit - p >= 32; p += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const unsigned ends = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, gt)));
        const unsigned singles = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, sq)));
        const unsigned quotes = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, dq)));
        if (ends | singles) {
            const unsigned before = (ends & (0u - ends)) - 1u;
            if (!ends || (singles & before) || __builtin_parity(doubles ^ (quotes & before)))
                return nullptr;
            return p + __builtin_ctz(ends);
        }
        doubles ^= quotes;
    }
    return nullptr;
}

// Whether the processor has the 32-byte blocks (checked once).
const bool kWideBlocks = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#else
const bool kWideBlocks = false;
const char* PlainTagEndWide(const char*, const char*)
{
    return nullptr;
}
#endif

inline const char* PlainTagEnd(const char* p, const char* limit)
{
    if (kWideBlocks)
        return PlainTagEndWide(p, limit);
    // Without them: the first '>', then the quotes before it counted.
    const char* gt = static_cast<const char*>(std::memchr(p, '>', size_t(limit - 1 - p)));
    if (gt && !std::memchr(p, '\'', size_t(gt - p)) && std::count(p, gt, '"') % 2 == 0)
        return gt;
    return nullptr;
}

// The '>' that ends a start tag from i on, found from quote to quote: every search runs on from
// where the last one of its kind stopped, so a tag is scanned about once however many values it
// holds.
[[gnu::noinline]] int TagEndWalk(const char* text, int size, int i)
{
    auto FindChar = [text, size](int from, char c) {
        const void* p = from >= 0 && from < size ? std::memchr(text + from, c, size_t(size - from)) : nullptr;
        return p ? int(static_cast<const char*>(p) - text) : -1;
    };
    int gt = FindChar(i, '>');
    // The next quote of each kind at or after i, searched no further than gt (gt: none before it);
    // -1: to be searched.
    int nextQuote[2] = {-1, -1};
    const char quotes[2] = {'"', '\''};
    while (gt >= 0) {
        int q = gt;
        for (int k = 0; k < 2; ++k) {
            if (nextQuote[k] < i) {
                const void* p = std::memchr(text + i, quotes[k], size_t(gt - i));
                nextQuote[k] = p ? int(static_cast<const char*>(p) - text) : gt;
            }
            q = std::min(q, nextQuote[k]);
        }
        if (q >= gt)
            return gt;
        const int close = FindChar(q + 1, text[q]);
        if (close < 0)
            return gt;
        i = close + 1;
        if (close > gt) {
            gt = FindChar(i, '>');
            nextQuote[0] = nextQuote[1] = -1;
        }
    }
    return -1;
}

// The '>' that ends a start tag, from `from` on: the first one outside quoted values, since '>' is
// legal inside a value ("a > b"); -1 when the tag does not end. A quote that never closes quotes
// nothing, and the tag ends at the first '>' after it.
inline int TagEnd(const char* text, int size, int from)
{
    const int i = std::max(from, 0);
    if (i >= size)
        return -1;
    // The usual tag: values in double quotes only, each closed before the first '>'. The text's
    // terminating null is the last byte read.
    if (const char* end = PlainTagEnd(text + i, text + size + 1))
        return int(end - text);
    return TagEndWalk(text, size, i);
}

} // namespace

int CXmlNavigator::FindString(int from, const char* s) const
{
    if (from < 0 || from > Size())
        return -1;
    const size_t p = m_text.find(s, size_t(from));
    return p == std::string::npos ? -1 : int(p);
}

// The token equals the wanted name's first characters, and the wanted name ends there or goes on
// with a space, '=', '/' or '['.
bool CXmlNavigator::NameMatch(const TokenSpan& t, const char* wanted) const
{
    if (t.none || !wanted)
        return false;
    const size_t n = size_t(t.Length());
    if (std::char_traits<char>::length(wanted) < n || m_text.compare(size_t(t.left), n, wanted, n) != 0)
        return false;
    const char after = wanted[n];
    return after == '\0' || after == ' ' || after == '=' || after == '/' || after == '[';
}

// ---------------------------------------------------------------------------------------------
// Parsing

int CXmlNavigator::AllocRecord()
{
    if (m_nextFree >= int(m_records.size()))
        m_records.resize(m_records.size() + std::max<size_t>(m_records.size() / 2, 1));
    m_records[size_t(m_nextFree)] = ElementRecord();
    return m_nextFree++;
}

BOOL CXmlNavigator::Parse(const char* text)
{
    return Parse(Text(text ? text : ""));
}

BOOL CXmlNavigator::Parse(Text&& text)
{
    m_nextFree = 1;
    m_parent = m_current = m_child = 0;
    m_currentIsElement = false;
    m_text = std::move(text);
    m_text.resize(std::strlen(m_text.c_str()));
    m_records.clear();
    m_records.resize(m_text.size() / 64 + 8);
    m_records[0] = ElementRecord();
    m_recordsInOrder = true;
    m_textGivenBack = m_recordsGivenBack = 0;
    if (!m_text.empty()) {
        const int root = ParseElement(0, 1);
        if (root > 0) {
            m_records[0].firstChild = root;
            return TRUE;
        }
    }
    m_records[0] = ElementRecord();
    m_nextFree = 1;
    return FALSE;
}

int CXmlNavigator::ReportError(int record, const char* format, const std::string& name)
{
    m_error = CString(format);
    m_error.Replace("%s", name.c_str());
    if (record > 0)
        ReleaseRecord();
    return -1;
}

int CXmlNavigator::ParseElement(int parent, int depth)
{
    const int rec = AllocRecord();
    m_records[size_t(rec)].parent = parent;
    if (depth > kMaxDepth)
        return ReportError(rec, "Element nesting too deep", "");
    std::string name;
    TokenSpan tok;
    for (;;) {
        const int lt = FindChar(m_records[size_t(parent)].endTagBegin, '<');
        if (lt < 0)
            return ReportError(rec, "Element tag not found", "");
        m_records[size_t(parent)].endTagBegin = lt;
        tok = NextToken(lt + 1);
        if (tok.none)
            return ReportError(rec, "Abrupt end within tag", "");
        if (tok.quoted)
            return ReportError(rec, "Tag starts with quote", "");
        const char first = m_text[size_t(tok.left)];
        if (first == '?' || first == '!') {
            const int after = SkipNode(lt);
            if (after <= 0)
                return ReportError(rec, "Invalid node", "");
            m_records[size_t(parent)].endTagBegin = after;
            continue;
        }
        if (first == '/') {
            ReleaseRecord();
            return 0;
        }
        name = TokenText(tok);
        m_records[size_t(rec)].startTagBegin = lt;
        break;
    }
    const int gt = TagEnd(m_text.data(), Size(), tok.next);
    if (gt < 0)
        return ReportError(rec, "End of tag not found", "");
    ElementRecord* r = &m_records[size_t(rec)];
    r->startTagEnd = gt;
    if (m_text[size_t(gt - 1)] == '/') {
        r->endTagBegin = gt - 1;
        r->endTagEnd = gt;
        return rec;
    }
    r->endTagBegin = gt + 1;
    int last = 0;
    for (;;) {
        const int child = ParseElement(rec, depth + 1);
        if (child < 0) {
            ReleaseRecord(); // the error text is already set
            return -1;
        }
        if (child == 0)
            break;
        if (last)
            m_records[size_t(last)].nextSibling = child;
        else
            m_records[size_t(rec)].firstChild = child;
        last = child;
        m_records[size_t(rec)].endTagBegin = m_records[size_t(child)].endTagEnd + 1;
    }
    // The end tag: '/', the element's name, then '>'.
    int count = 0;
    int pos = m_records[size_t(rec)].endTagBegin + 1;
    for (;;) {
        const TokenSpan t = NextToken(pos);
        if (t.none)
            return ReportError(rec, "End tag not completed for element %s", name);
        ++count;
        pos = t.next;
        if (t.quoted)
            continue;
        if (count == 1 && !TokenIs(t, '/'))
            return ReportError(rec, "Expecting end tag of element %s", name);
        if (count == 2 && !NameMatch(t, name.c_str()))
            return ReportError(rec, "End tag does not correspond to %s", name);
        if (TokenIs(t, '>')) {
            if (count < 2)
                return ReportError(rec, "End tag not completed for element %s", name);
            m_records[size_t(rec)].endTagEnd = t.left;
            return rec;
        }
    }
}

int CXmlNavigator::FindTagEnd(int from) const
{
    return TagEnd(m_text.data(), Size(), from);
}

// One markup node from its '<': the index after it, or 0 when it is malformed.
int CXmlNavigator::SkipNode(int lt) const
{
    if (Size() - (lt + 1) < 2)
        return 0;
    const char c1 = m_text[size_t(lt + 1)];
    const char c2 = m_text[size_t(lt + 2)];
    if (c1 == '?') {
        const int e = FindString(lt + 1, "?>");
        return e < 0 ? 0 : e + 2;
    }
    if (c1 != '!')
        return 0;
    if (c2 == '[') {
        const int e = FindString(lt + 1, "]]>");
        return e < 0 ? 0 : e + 3;
    }
    if (c2 == '-') {
        const int e = FindString(lt + 2, "-->");
        return e < 0 ? 0 : e + 3;
    }
    int level = 0;
    int pos = lt + 2;
    for (;;) {
        const TokenSpan t = NextToken(pos);
        if (t.none)
            return 0;
        pos = t.next;
        if (TokenIs(t, '['))
            ++level;
        else if (TokenIs(t, ']'))
            --level;
        else if (TokenIs(t, '>') && level == 0)
            return t.left + 1;
    }
}

// ---------------------------------------------------------------------------------------------
// Navigation

int CXmlNavigator::FindSibling(int parent, int after, const char* name) const
{
    int c = after ? m_records[size_t(after)].nextSibling : m_records[size_t(parent)].firstChild;
    if (!name || !*name)
        return c;
    // NameMatch for each sibling, with the wanted name's length taken once.
    const size_t length = std::strlen(name);
    const char* text = m_text.data();
    for (; c; c = m_records[size_t(c)].nextSibling) {
        const TokenSpan t = NextToken(m_records[size_t(c)].startTagBegin + 1);
        if (t.none)
            continue;
        const size_t n = size_t(t.Length());
        if (n > length || (n > 0 && text[t.left] != name[0]) || std::memcmp(text + t.left, name, n) != 0)
            continue;
        const char next = name[n];
        if (next == '\0' || next == ' ' || next == '=' || next == '/' || next == '[')
            return c;
    }
    return 0;
}

BOOL CXmlNavigator::FindNext(const char* name)
{
    const int found = FindSibling(m_parent, m_current, name);
    if (!found)
        return FALSE;
    m_current = found;
    m_parent = m_records[size_t(found)].parent;
    m_child = 0;
    m_currentIsElement = true;
    return TRUE;
}

BOOL CXmlNavigator::FindChild(const char* name)
{
    if (m_current == 0 && !FindNext(nullptr))
        return FALSE;
    const int found = FindSibling(m_current, m_child, name);
    if (!found)
        return FALSE;
    m_child = found;
    m_current = m_records[size_t(found)].parent;
    m_parent = m_records[size_t(m_current)].parent;
    m_currentIsElement = m_current != 0;
    return TRUE;
}

BOOL CXmlNavigator::Enter()
{
    if (m_current == 0 || !m_currentIsElement)
        return FALSE;
    m_parent = m_current;
    m_current = m_child;
    m_child = 0;
    m_currentIsElement = m_current != 0;
    return TRUE;
}

BOOL CXmlNavigator::Leave()
{
    if (m_parent == 0)
        return FALSE;
    m_child = m_current;
    m_current = m_parent;
    m_parent = m_records[size_t(m_current)].parent;
    m_currentIsElement = true;
    return TRUE;
}

void CXmlNavigator::ForgetEarlierChildren()
{
    if (!Valid(m_current) || !m_currentIsElement || !Valid(m_child))
        return;
    ElementRecord& parent = m_records[size_t(m_current)];
    const int first = parent.firstChild;
    if (first == m_child || m_records[size_t(m_child)].parent != m_current)
        return;
    parent.firstChild = m_child;
    // Between the end of this element's start tag and the start of the current child lie only the
    // forgotten children and what separates them: every element still reachable, this one's
    // ancestors included, has its tags before that range or after it.
    constexpr size_t kRun = size_t(256) << 10;
    const size_t textFrom = std::max(m_textGivenBack, size_t(parent.startTagEnd) + 1);
    const size_t textTo = size_t(m_records[size_t(m_child)].startTagBegin);
    if (textTo > textFrom && textTo - textFrom >= kRun)
        m_textGivenBack = Text::allocator_type::Release(&m_text[0], m_text.capacity(), textFrom, textTo);
    // Parsing numbers the records of a subtree one after another, from the subtree's root on, so
    // those of the forgotten children are the ones from the first child up to the current one.
    if (!m_recordsInOrder)
        return;
    const size_t recordsFrom = std::max(m_recordsGivenBack, size_t(first));
    const size_t recordsTo = size_t(m_child);
    if (recordsTo > recordsFrom && (recordsTo - recordsFrom) * sizeof(ElementRecord) >= kRun)
        m_recordsGivenBack = decltype(m_records)::allocator_type::Release(m_records.data(), m_records.capacity(),
                                                                          recordsFrom, recordsTo);
}

// ---------------------------------------------------------------------------------------------
// Attributes and content

// The value of the named attribute in the record's start tag. The search stays inside the start
// tag, so a quote left open there never reaches into the rest of the text.
bool CXmlNavigator::SeekAttribute(int record, const char* name, TokenSpan& value) const
{
    const ElementRecord& r = m_records[size_t(record)];
    const int limit = r.startTagEnd;
    TokenSpan t = NextToken(r.startTagBegin + 1); // the tag name
    int pos = t.next;
    for (;;) {
        t = NextToken(pos);
        if (t.none || t.left >= limit || t.next > limit)
            return false;
        pos = t.next;
        if (t.quoted)
            continue;
        if (TokenIs(t, '>') || TokenIs(t, '/') || TokenIs(t, '?'))
            return false;
        if (TokenIs(t, '='))
            continue;
        if (NameMatch(t, name)) {
            const TokenSpan eq = NextToken(t.next);
            const TokenSpan v = NextToken(eq.next);
            if (v.none || !v.quoted || v.next > limit)
                return false;
            value = v;
            return true;
        }
    }
}

// The same walk over the start tag as SeekAttribute, keeping every name with the value that a
// search for it would find. A name followed by '=' and a quoted value inside the tag goes on after
// the value, which is where the walk would arrive after passing both.
CXmlNavigator::Attributes CXmlNavigator::GetAttributes(int record) const
{
    Attributes out;
    out.m_nav = this;
    if (!Valid(record) || !m_currentIsElement)
        return out;
    const ElementRecord& r = m_records[size_t(record)];
    const int limit = r.startTagEnd;
    auto inside = [limit](const TokenSpan& t) { return !t.none && t.left < limit && t.next <= limit; };
    const char* text = m_text.data();
    TokenSpan t = NextToken(r.startTagBegin + 1); // the tag name
    int pos = t.next;
    for (;;) {
        // The usual attribute, spaces, a name, '=' and a quoted value closed inside the tag, is
        // taken at once, as the walk below takes it.
        int i = pos;
        while (i < limit && IsSpace(text[i]))
            ++i;
        int j = i;
        while (j < limit && !IsNameStop(text[j]))
            ++j;
        if (j > i && text[i] != '"' && text[i] != '\'' && j + 2 <= limit && text[j] == '=' &&
            (text[j + 1] == '"' || text[j + 1] == '\'')) {
            const void* close = std::memchr(text + j + 2, text[j + 1], size_t(limit - (j + 2)));
            if (close) {
                const int c = int(static_cast<const char*>(close) - text);
                out.Add({i, j - 1, j + 2, c - 1});
                pos = c + 1;
                continue;
            }
        }
        t = NextToken(pos);
        if (!inside(t))
            return out;
        pos = t.next;
        if (t.quoted)
            continue;
        if (TokenIs(t, '>') || TokenIs(t, '/') || TokenIs(t, '?'))
            return out;
        if (TokenIs(t, '='))
            continue;
        const TokenSpan eq = NextToken(t.next);
        const TokenSpan v = NextToken(eq.next);
        const bool valued = !v.none && v.quoted && v.next <= limit;
        out.Add({t.left, t.right, valued ? v.left : -1, valued ? v.right : -1});
        if (valued && inside(eq) && TokenIs(eq, '=') && inside(v))
            pos = v.next;
    }
}

CString CXmlNavigator::Attributes::Get(const char* name) const
{
    if (!m_nav || !name || !*name)
        return CString();
    // NameMatch for each name, with the wanted name's length taken once.
    const size_t length = std::strlen(name);
    const char* text = m_nav->m_text.data();
    const auto matches = [&](const Entry& e) {
        const size_t n = size_t(e.nameRight - e.nameLeft + 1);
        if (n > length || text[e.nameLeft] != name[0])
            return false;
        const char after = name[n];
        if (after != '\0' && after != ' ' && after != '=' && after != '/' && after != '[')
            return false;
        return std::memcmp(text + e.nameLeft, name, n) == 0;
    };
    const auto value = [&](const Entry& e) {
        return e.valueLeft < 0 ? CString() : CString(m_nav->UnescapeText(e.valueLeft, e.valueRight + 1));
    };
    for (int i = 0; i < m_count; ++i)
        if (matches(m_held[i]))
            return value(m_held[i]);
    for (const Entry& e : m_more)
        if (matches(e))
            return value(e);
    return CString();
}

CString CXmlNavigator::GetAttribute(int record, const char* name) const
{
    TokenSpan v;
    if (!Valid(record) || !m_currentIsElement || !name || !*name || !SeekAttribute(record, name, v))
        return CString();
    return CString(UnescapeText(v.left, v.right + 1));
}

BOOL CXmlNavigator::SetAttribute(int record, const char* name, const char* value)
{
    if (!Valid(record) || !m_currentIsElement || !name || !*name)
        return FALSE;
    const std::string escaped = EscapeText(value ? value : "", TextForm::attribute);
    TokenSpan v;
    if (SeekAttribute(record, name, v)) {
        SpliceText(record, v.left, v.Length(), escaped);
        return TRUE;
    }
    const ElementRecord& r = m_records[size_t(record)];
    const int at = IsEmptyElement(record) ? r.endTagBegin : r.startTagEnd;
    SpliceText(record, at, 0, std::string(" ") + name + "=\"" + escaped + "\"");
    return TRUE;
}

BOOL CXmlNavigator::SetIntAttribute(int record, const char* name, int value)
{
    CString s;
    s.Format("%d", value);
    return SetAttribute(record, name, s.c_str());
}

CString CXmlNavigator::GetContent(int record) const
{
    if (!Valid(record))
        return CString();
    const ElementRecord& r = m_records[size_t(record)];
    if (r.firstChild != 0 || IsEmptyElement(record))
        return CString();
    int i = r.startTagEnd + 1;
    while (i < r.endTagBegin && IsSpace(m_text[size_t(i)]))
        ++i;
    if (i < Size() && m_text[size_t(i)] == '<' && i + 11 < r.endTagBegin &&
        m_text.compare(size_t(i), 9, "<![CDATA[") == 0) {
        const int e = FindString(i + 9, "]]>");
        if (e >= 0 && e < r.endTagBegin)
            return CString(std::string_view(m_text).substr(size_t(i + 9), size_t(e - (i + 9))));
    }
    return CString(UnescapeText(r.startTagEnd + 1, r.endTagBegin));
}

// The bytes from `from` up to, not including, `to`, with entity and character references
// replaced. A character reference from 1 to 255 gives that code point in UTF-8.
std::string CXmlNavigator::UnescapeText(int from, int to) const
{
    std::string out;
    if (from < 0 || to > Size() || from >= to)
        return out;
    // Most values hold no reference at all.
    const char* const begin = m_text.data() + from;
    if (!std::memchr(begin, '&', size_t(to - from)))
        return std::string(begin, size_t(to - from));
    out.reserve(size_t(to - from));
    static const struct {
        const char* text;
        char ch;
    } kEntities[] = {{"lt;", '<'}, {"amp;", '&'}, {"gt;", '>'}, {"apos;", '\''}, {"quot;", '"'}};
    const char* text = m_text.data();
    int i = from;
    while (i < to) {
        // The run up to the next '&' as it is.
        const void* amp = std::memchr(text + i, '&', size_t(to - i));
        const int runEnd = amp ? int(static_cast<const char*>(amp) - text) : to;
        out.append(text + i, size_t(runEnd - i));
        i = runEnd;
        if (i >= to)
            break;
        bool done = false;
        for (const auto& e : kEntities) {
            const int n = int(std::char_traits<char>::length(e.text));
            if (i + 1 + n <= to && m_text.compare(size_t(i + 1), size_t(n), e.text) == 0) {
                out += e.ch;
                i += 1 + n;
                done = true;
                break;
            }
        }
        if (done)
            continue;
        if (i + 1 < to && m_text[size_t(i + 1)] == '#') {
            const bool hex = i + 2 < to && m_text[size_t(i + 2)] == 'x';
            const int digits = i + (hex ? 3 : 2);
            int semi = -1;
            for (int k = 0; k < 8 && digits + k < to; ++k) {
                if (m_text[size_t(digits + k)] == ';') {
                    semi = digits + k;
                    break;
                }
            }
            if (semi >= 0) {
                long value = 0;
                for (int k = digits; k < semi; ++k) {
                    const char d = m_text[size_t(k)];
                    int v = -1;
                    if (d >= '0' && d <= '9')
                        v = d - '0';
                    else if (hex && d >= 'a' && d <= 'f')
                        v = d - 'a' + 10;
                    else if (hex && d >= 'A' && d <= 'F')
                        v = d - 'A' + 10;
                    if (v < 0)
                        break;
                    value = value * (hex ? 16 : 10) + v;
                }
                if (value >= 1 && value <= 255) {
                    vistrel::AppendUtf8(out, uint32_t(value));
                    i = semi + 1;
                    continue;
                }
            }
        }
        out += '&';
        ++i;
    }
    return out;
}

std::string CXmlNavigator::EscapeText(const std::string& text, TextForm form)
{
    std::string out;
    out.reserve(text.size() + text.size() / 5 + 7);
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\'':
            if (form == TextForm::attribute)
                out += "&apos;";
            else
                out += c;
            break;
        case '"':
            if (form == TextForm::attribute)
                out += "&quot;";
            else
                out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Writing

void CXmlNavigator::ShiftRecord(ElementRecord& r, int threshold, int delta) const
{
    for (int32_t* f : {&r.startTagBegin, &r.startTagEnd, &r.endTagBegin, &r.endTagEnd}) {
        if (*f >= threshold)
            *f += delta;
    }
}

void CXmlNavigator::SpliceText(int record, int pos, int count, const std::string& insert, int firstChild)
{
    m_text.replace(size_t(pos), size_t(count), insert.data(), insert.size());
    const int threshold = pos + count;
    const int delta = int(insert.size()) - count;
    if (delta == 0)
        return;
    // Subtrees whose end lies before the change are left alone.
    std::vector<int> stack;
    auto pushChildren = [&](int from) {
        for (int c = from; c; c = m_records[size_t(c)].nextSibling) {
            if (m_records[size_t(c)].endTagEnd >= threshold)
                stack.push_back(c);
        }
    };
    auto pushSubtreeOf = [&](int r) { pushChildren(m_records[size_t(r)].firstChild); };
    auto drain = [&] {
        while (!stack.empty()) {
            const int r = stack.back();
            stack.pop_back();
            ShiftRecord(m_records[size_t(r)], threshold, delta);
            pushSubtreeOf(r);
        }
    };
    if (record != 0)
        ShiftRecord(m_records[size_t(record)], threshold, delta);
    pushChildren(firstChild == -1 ? m_records[size_t(record)].firstChild : firstChild);
    drain();
    for (int a = record; a != 0; a = m_records[size_t(a)].parent) {
        for (int s = m_records[size_t(a)].nextSibling; s; s = m_records[size_t(s)].nextSibling)
            stack.push_back(s);
        drain();
        const int p = m_records[size_t(a)].parent;
        if (p != 0)
            ShiftRecord(m_records[size_t(p)], threshold, delta);
    }
}

BOOL CXmlNavigator::Append(const char* name, const char* text, BOOL before, BOOL asChild)
{
    if (!name || !*name)
        return FALSE;
    // Preconditions.
    if (asChild) {
        if (m_current == 0)
            return FALSE;
    } else if (m_parent == 0) {
        if (HasRoot())
            return FALSE;
        m_records[0].endTagBegin = Size();
    }
    // Parent and neighbour.
    const int parent = asChild ? m_current : m_parent;
    const int neighbour = asChild ? m_child : m_current;
    const bool parentEmpty = parent != 0 && IsEmptyElement(parent);
    const bool parentBare = parent != 0 && !parentEmpty &&
                            m_records[size_t(parent)].startTagEnd + 1 == m_records[size_t(parent)].endTagBegin;
    // Insertion index.
    int at;
    const ElementRecord& p = m_records[size_t(parent)];
    if (neighbour)
        at = before ? m_records[size_t(neighbour)].startTagBegin : m_records[size_t(neighbour)].endTagEnd + 1;
    else if (parent == 0)
        at = before ? 0 : Size();
    else if (parentEmpty)
        at = p.startTagEnd;
    else
        at = before ? p.startTagEnd + 1 : p.endTagBegin;
    if (!parentEmpty) {
        int k = at;
        while (k < Size() && IsSpace(m_text[size_t(k)]))
            ++k;
        if (k >= Size() || m_text[size_t(k)] == '<')
            at = k;
    }
    // Room for the line break that comes first.
    if (parentEmpty || parentBare)
        at += 2;
    // The element's own text.
    const std::string n(name);
    const std::string escaped = text && *text ? EscapeText(text, TextForm::content) : std::string();
    const std::string element = text && *text ? "<" + n + ">" + escaped + "</" + n + ">\r\n" : "<" + n + "/>\r\n";
    // One splice of the text.
    if (parentEmpty) {
        const int slash = p.endTagBegin;
        const std::string parentName = ElementName(parent);
        const std::string insert = ">\r\n" + element + "</" + parentName;
        SpliceText(parent, slash, 1, insert);
        ElementRecord& pr = m_records[size_t(parent)];
        pr.startTagEnd = slash;
        pr.endTagBegin = slash + int(insert.size()) - int(2 + parentName.size());
    } else if (parentBare) {
        SpliceText(parent, p.startTagEnd + 1, 0, "\r\n" + element);
    } else {
        // Children before the insertion are untouched: before the neighbour when appending after
        // it, all of them when appending at the end.
        const int firstAffected =
            neighbour ? (before ? neighbour : m_records[size_t(neighbour)].nextSibling) : (before ? -1 : 0);
        SpliceText(parent, at, 0, element, firstAffected);
    }
    // The new record and its links; it is numbered after every parsed one.
    const int rec = AllocRecord();
    m_recordsInOrder = false;
    ElementRecord& r = m_records[size_t(rec)];
    r.parent = parent;
    r.startTagBegin = at;
    if (escaped.empty() && !(text && *text)) {
        r.endTagBegin = at + int(n.size()) + 1;
        r.startTagEnd = r.endTagEnd = at + int(n.size()) + 2;
    } else {
        r.startTagEnd = at + int(n.size()) + 1;
        r.endTagBegin = r.startTagEnd + 1 + int(escaped.size());
        r.endTagEnd = r.endTagBegin + int(n.size()) + 2;
    }
    ElementRecord& pr = m_records[size_t(parent)];
    if (neighbour && !before) {
        r.nextSibling = m_records[size_t(neighbour)].nextSibling;
        m_records[size_t(neighbour)].nextSibling = rec;
    } else if (neighbour) {
        int prev = 0;
        for (int c = pr.firstChild; c && c != neighbour; c = m_records[size_t(c)].nextSibling)
            prev = c;
        r.nextSibling = neighbour;
        if (prev)
            m_records[size_t(prev)].nextSibling = rec;
        else
            pr.firstChild = rec;
    } else if (before || pr.firstChild == 0) {
        r.nextSibling = pr.firstChild;
        pr.firstChild = rec;
    } else {
        int last = pr.firstChild;
        while (m_records[size_t(last)].nextSibling)
            last = m_records[size_t(last)].nextSibling;
        m_records[size_t(last)].nextSibling = rec;
    }
    // Positions.
    if (asChild) {
        m_current = parent;
        m_child = rec;
    } else {
        m_parent = parent;
        m_current = rec;
        m_child = 0;
    }
    m_currentIsElement = m_current != 0;
    return TRUE;
}
