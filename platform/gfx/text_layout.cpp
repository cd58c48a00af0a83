#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/base/float_int.h"
#include "platform/gfx/text_internal.h"

namespace vistrel::Gdiplus::text {

namespace {
thread_local long long tLaidOut = 0;
} // namespace

long long LaidOutBytes()
{
    return tLaidOut;
}

void CountLaidOut(size_t bytes)
{
    tLaidOut += (long long)bytes;
}

PangoFontDescription* Describe(const std::string& family, double size, int style)
{
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, family.c_str());
    pango_font_description_set_absolute_size(desc, std::max(1.0, size * PANGO_SCALE));
    pango_font_description_set_weight(desc, (style & FontStyleBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, (style & FontStyleItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return desc;
}

void NeutraliseBidiOverflow(std::string& text)
{
    // The explicit controls are E2 80 AA..AE (LRE, RLE, PDF, LRO, RLO) and E2 81 A6..A9 (LRI,
    // RLI, FSI, PDI); U+2029 (E2 80 A9), like a newline, ends a paragraph.
    enum Kind { kOther, kEmbedOdd, kEmbedEven, kPdf, kIsolateOdd, kIsolateEven, kIsolateFirst, kPdi, kParagraph };
    auto kindAt = [&](size_t at) {
        const char c = text[at];
        if (c == '\n' || c == '\r')
            return kParagraph;
        if (static_cast<unsigned char>(c) != 0xE2 || at + 2 >= text.size())
            return kOther;
        const auto second = static_cast<unsigned char>(text[at + 1]), third = static_cast<unsigned char>(text[at + 2]);
        if (second == 0x80) {
            switch (third) {
            case 0xA9:
                return kParagraph;
            case 0xAA:
            case 0xAD:
                return kEmbedEven;
            case 0xAB:
            case 0xAE:
                return kEmbedOdd;
            case 0xAC:
                return kPdf;
            default:
                return kOther;
            }
        }
        if (second == 0x81 && third >= 0xA6 && third <= 0xA9)
            return third == 0xA6 ? kIsolateEven : third == 0xA7 ? kIsolateOdd : third == 0xA8 ? kIsolateFirst : kPdi;
        return kOther;
    };

    if (!memchr(text.data(), 0xE2, text.size()))
        return;
    // The directional status stack: each entry's level and whether an isolate opened it.
    struct Entry {
        int level;
        bool isolate;
    };
    std::vector<Entry> stack;
    int overflowIsolates = 0, overflowEmbeddings = 0, validIsolates = 0;
    auto startParagraph = [&] {
        stack.assign(1, Entry{1, false});
        overflowIsolates = overflowEmbeddings = validIsolates = 0;
    };
    startParagraph();
    auto neutralise = [&](size_t at) { text.replace(at, 3, "\xE2\x80\x8C"); };
    for (size_t at = 0; at < text.size(); ++at) {
        const Kind kind = kindAt(at);
        if (kind == kOther)
            continue;
        if (kind == kParagraph) {
            startParagraph();
            continue;
        }
        const int top = stack.back().level;
        const int odd = (top + 1) | 1, even = (top + 2) & ~1;
        switch (kind) {
        case kEmbedOdd:
        case kEmbedEven: {
            const int level = kind == kEmbedOdd ? odd : even;
            if (level <= kMaxBidiDepth && overflowIsolates == 0 && overflowEmbeddings == 0) {
                stack.push_back(Entry{level, false});
            } else {
                if (overflowIsolates == 0)
                    ++overflowEmbeddings;
                neutralise(at);
            }
            break;
        }
        case kIsolateOdd:
        case kIsolateEven:
        case kIsolateFirst: {
            const int level = kind == kIsolateOdd ? odd : kind == kIsolateEven ? even : std::max(odd, even);
            if (level <= kMaxBidiDepth && overflowIsolates == 0 && overflowEmbeddings == 0) {
                ++validIsolates;
                stack.push_back(Entry{level, true});
            } else {
                ++overflowIsolates;
                neutralise(at);
            }
            break;
        }
        case kPdi:
            if (overflowIsolates > 0) {
                --overflowIsolates;
                neutralise(at);
            } else if (validIsolates > 0) {
                overflowEmbeddings = 0;
                while (!stack.back().isolate)
                    stack.pop_back();
                stack.pop_back();
                --validIsolates;
            }
            break;
        case kPdf:
            // Inside an overflowed isolate a PDF does nothing, and would end an embedding from
            // before it once the isolate is gone.
            if (overflowIsolates > 0) {
                neutralise(at);
            } else if (overflowEmbeddings > 0) {
                --overflowEmbeddings;
                neutralise(at);
            } else if (!stack.back().isolate && stack.size() >= 2) {
                stack.pop_back();
            }
            break;
        default:
            break;
        }
        at += 2;
    }
}

std::string BreakLongStretches(PangoLayout* layout, const std::string& text, int width, std::vector<size_t>* inserted)
{
    if (inserted)
        inserted->clear();
    if (width <= 0 || text.size() <= size_t(kLongStretch))
        return text;
    // Most texts have no stretch long enough to cut: seen from the break opportunities of the
    // text alone, without laying out the layout (which for many paragraphs takes long).
    {
        const int chars = int(g_utf8_strlen(text.data(), gssize(text.size())));
        if (chars <= kLongStretch)
            return text;
        std::vector<PangoLogAttr> breaks(size_t(chars) + 1);
        pango_get_log_attrs(text.data(), int(text.size()), -1, pango_language_get_default(), breaks.data(),
                            int(breaks.size()));
        // A stretch is cut only before a visible character after its first (a run of tabs, with
        // no break opportunity inside it, has none): one without is left to pango, and is no
        // reason to lay out the text unwrapped, which for many tabs takes time quadratic in their
        // number.
        bool longStretch = false;
        for (int i = 0, run = 0, cuttable = 0; i < chars && !longStretch; ++i) {
            if (i > 0 && (breaks[size_t(i)].is_line_break || breaks[size_t(i)].is_mandatory_break))
                run = cuttable = 0;
            if (run > 0 && breaks[size_t(i)].is_cursor_position && !breaks[size_t(i)].is_white)
                ++cuttable;
            longStretch = ++run > kLongStretch && cuttable > 0;
        }
        if (!longStretch)
            return text;
    }
    int attrCount = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout, &attrCount);
    const int chars = attrCount - 1;
    if (!attrs || chars <= kLongStretch)
        return text;

    // The byte offset of every character, and the advance of every cluster at its first byte,
    // from the unwrapped layout: one pass each.
    std::vector<size_t> offsets(size_t(chars) + 1, text.size());
    {
        const char* p = text.data();
        const char* end = p + text.size();
        for (int i = 0; i < chars && p < end; ++i) {
            offsets[size_t(i)] = size_t(p - text.data());
            p = g_utf8_next_char(p);
        }
    }
    std::vector<int> advance(text.size() + 1, 0);
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        const int index = pango_layout_iter_get_index(iter);
        PangoRectangle logical;
        pango_layout_iter_get_cluster_extents(iter, nullptr, &logical);
        if (index >= 0 && size_t(index) < text.size())
            advance[size_t(index)] += std::abs(logical.width);
    } while (pango_layout_iter_next_cluster(iter));
    pango_layout_iter_free(iter);
    auto advanceOf = [&](int i) { return advance[offsets[size_t(i)]]; };

    // Stretches run from one break opportunity to the next. Each long one wider than the line is
    // cut greedily at cluster boundaries into pieces that fit, as pango's own fallback would.
    std::vector<size_t> cuts;
    int start = 0;
    while (start < chars) {
        int end = start + 1;
        long long total = advanceOf(start);
        while (end < chars && !attrs[end].is_line_break && !attrs[end].is_mandatory_break) {
            total += advanceOf(end);
            ++end;
        }
        if (end - start > kLongStretch && total > width) {
            long long piece = 0;
            int pieceStart = start;
            for (int i = start; i < end; ++i) {
                const int w = advanceOf(i);
                if (i > pieceStart && attrs[i].is_cursor_position && !attrs[i].is_white && piece + w > width) {
                    cuts.push_back(offsets[size_t(i)]);
                    pieceStart = i;
                    piece = 0;
                }
                piece += w;
            }
        }
        start = end;
    }
    if (cuts.empty())
        return text;

    std::string out;
    out.reserve(text.size() + cuts.size() * (sizeof(kLineSeparator) - 1));
    size_t from = 0;
    for (size_t cut : cuts) {
        out.append(text, from, cut - from);
        if (inserted)
            inserted->push_back(out.size());
        out.append(kLineSeparator);
        from = cut;
    }
    out.append(text, from, std::string::npos);
    return out;
}

std::vector<size_t> ItemEndsAtLines(const std::vector<int>& starts)
{
    std::vector<size_t> ends;
    size_t last = 0;
    for (int start : starts)
        if (start > 0 && size_t(start) >= last + kItemBytes) {
            ends.push_back(size_t(start));
            last = size_t(start);
        }
    return ends;
}

std::vector<size_t> ItemEndsAtBreaks(const std::string& text)
{
    std::vector<size_t> ends;
    if (text.size() <= kLongText)
        return ends;
    const int chars = int(g_utf8_strlen(text.data(), gssize(text.size())));
    std::vector<PangoLogAttr> breaks(size_t(chars) + 1);
    pango_get_log_attrs(text.data(), int(text.size()), -1, pango_language_get_default(), breaks.data(),
                        int(breaks.size()));
    const char* begin = text.data();
    const char* p = begin;
    size_t last = 0;
    for (int i = 0; i < chars; ++i, p = g_utf8_next_char(p)) {
        const size_t at = size_t(p - begin);
        if (at >= last + kItemBytes && (breaks[size_t(i)].is_line_break || breaks[size_t(i)].is_mandatory_break)) {
            ends.push_back(at);
            last = at;
        }
    }
    return ends;
}

void EndItems(PangoAttrList* attrs, const std::vector<size_t>& ends, PangoWeight weight, size_t from, size_t to)
{
    // Each range runs from the end before it (or the start) to its end; those reaching into
    // [from, to) are added, cut to it.
    auto at = std::upper_bound(ends.begin(), ends.end(), from);
    size_t start = at == ends.begin() ? 0 : *(at - 1);
    for (; at != ends.end() && start < to; ++at) {
        PangoAttribute* range = pango_attr_weight_new(weight);
        range->start_index = guint(std::max(start, from) - from);
        range->end_index = guint(std::min(*at, to) - from);
        pango_attr_list_insert(attrs, range);
        start = *at;
    }
}

namespace {

// Counted lines as they come: their bottoms stacked, and the logical extents pango gives a
// wrapped layout of them, each line placed by the alignment (mirrored in a right-to-left
// paragraph) and joined.
class LineTally {
public:
    LineTally(PangoAlignment alignment, int width) : alignment_(alignment), width_(width) {}
    void Add(const WrappedLine& line)
    {
        bottoms_.push_back(int(std::min<long long>(height_ + line.height, INT_MAX)));
        ends_.push_back(line.startIndex + line.length);
        height_ += line.height;
        PangoAlignment align = alignment_;
        if (line.rtl && align != PANGO_ALIGN_CENTER)
            align = align == PANGO_ALIGN_LEFT ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
        int x = 0;
        if (align == PANGO_ALIGN_RIGHT) {
            x = width_ - line.width;
        } else if (align == PANGO_ALIGN_CENTER) {
            x = (width_ - line.width) / 2;
            if (((width_ | line.width) & (PANGO_SCALE - 1)) == 0)
                x = PANGO_UNITS_ROUND(x);
        }
        // The first line sets the extents; the others, empty ones too, join them at their place.
        if (bottoms_.size() == 1) {
            logical_.x = x;
            logical_.width = line.width;
        } else {
            const int left = std::min(logical_.x, x);
            logical_.width = std::max(logical_.x + logical_.width, x + line.width) - left;
            logical_.x = left;
        }
        logical_.height = int(std::min<long long>(height_, INT_MAX));
    }
    void Clear() { *this = LineTally(alignment_, width_); }
    PangoRectangle Logical() const { return logical_; }
    // The bottom of each line and the end of its text (bytes).
    const std::vector<int>& Bottoms() const { return bottoms_; }
    const std::vector<int>& Ends() const { return ends_; }

private:
    PangoAlignment alignment_;
    int width_;
    PangoRectangle logical_{};
    long long height_ = 0;
    std::vector<int> bottoms_, ends_;
};

// Whether text holds nothing that runs right to left or sets a direction: no letter of a
// right-to-left script, Arabic digits or bidi control.
bool LeftToRightOnly(const std::string& text)
{
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); p < end; ++p) {
        if (static_cast<unsigned char>(*p) < 0x80)
            continue;
        const gunichar c = g_utf8_get_char(p);
        if ((c >= 0x0590 && c <= 0x08FF) || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
            (c >= 0x2066 && c <= 0x2069) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
            (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF))
            return false;
        p = g_utf8_next_char(p) - 1;
    }
    return true;
}

// Whether a paragraph of text that runs left to right changes direction between its letters more
// than a few thousand times. Pango reorders a line's runs of both directions by appending each to
// a list it walks from its start: the counting breaker's layout of such a paragraph, all on one
// line, takes time quadratic in its runs.
bool ManyRunsLeftToRight(const std::string& text)
{
    constexpr int kManyRuns = 2048;
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); p < end;) {
        int changes = 0;
        bool rtl = false, seen = false, firstRtl = false;
        for (; p < end && *p != '\n' && *p != '\r'; p = g_utf8_next_char(p)) {
            if (static_cast<unsigned char>(*p) < 0x80 && !g_ascii_isalpha(*p))
                continue;
            const gunichar c = g_utf8_get_char(p);
            if (c == 0x2029)
                break;
            if (!StandsAlone(c))
                continue;
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            const bool r = pango_bidi_type_for_unichar(c) != PANGO_BIDI_TYPE_L;
            G_GNUC_END_IGNORE_DEPRECATIONS
            changes += seen && r != rtl;
            firstRtl = seen ? firstRtl : r;
            rtl = r;
            seen = true;
        }
        if (changes > kManyRuns && !firstRtl)
            return true;
        if (p < end)
            p = g_utf8_next_char(p);
    }
    return false;
}

// The first line of text, wrapped to width as TextBlock wraps it, whose bottom lies more than
// seenTop (user units) below the top: its byte offset in text, its top and its paragraph's
// direction. With clean, the last line at or before it that starts cleanly: a paragraph's first,
// or one after a blank that starts with a letter whose level and script are its own, which laid
// out after a mark of its paragraph's direction starts as in the whole text. Counted on prefixes
// of the text growing fourfold, each of whose lines but its last is a line of the whole text.
// False when the counting breaker cannot follow the text.
bool FirstLineSeen(PangoLayout* layout, const std::string& text, PangoAttrList* attrs, int width, double seenTop,
                   bool clean, size_t* start, double* top, bool* rtl)
{
    const long long seen = std::llround(seenTop * PANGO_SCALE);
    for (size_t prefix = 16 * kFirstPrefix;; prefix *= 4) {
        const bool whole = prefix >= text.size();
        size_t cut = whole ? text.size() : prefix;
        while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        const std::string part = text.substr(0, cut);
        pango_layout_set_attributes(layout, attrs);
        pango_layout_set_width(layout, -1);
        pango_layout_set_text(layout, part.data(), int(part.size()));
        std::vector<size_t> inserted;
        const std::string broken = BreakLongStretches(layout, part, width, &inserted);
        long long y = 0, foundTop = 0;
        int foundStart = -1, after = 0;
        bool foundRtl = false;
        // With clean, the last line at or before the first seen that starts cleanly.
        auto startsCleanly = [&](const WrappedLine& line) {
            const size_t at = size_t(line.startIndex);
            if (at == 0 || broken[at - 1] == '\n' || broken[at - 1] == '\r' ||
                (at >= 3 && broken.compare(at - 3, 3, "\xE2\x80\xA9") == 0))
                return true;
            return line.wordStart && broken[at - 1] == ' ' && StandsAlone(g_utf8_get_char(broken.data() + at));
        };
        long long cleanTop = 0;
        int cleanStart = 0;
        bool cleanRtl = false;
        const bool followed = WrapParagraphs(layout, broken, attrs, width, [&](const WrappedLine& line) {
            if (foundStart >= 0) {
                ++after;
                return;
            }
            if (clean && startsCleanly(line)) {
                cleanStart = line.startIndex;
                cleanTop = y;
                cleanRtl = line.rtl;
            }
            if (y + line.height > seen) {
                foundStart = clean ? cleanStart : line.startIndex;
                foundTop = clean ? cleanTop : y;
                foundRtl = clean ? cleanRtl : line.rtl;
            }
            y += line.height;
        });
        if (!followed)
            return false;
        if (foundStart >= 0 && (after > 0 || whole)) {
            // The breaks inserted before the line are not the caller's.
            const size_t before =
                size_t(std::lower_bound(inserted.begin(), inserted.end(), size_t(foundStart)) - inserted.begin());
            *start = size_t(foundStart) - before * (sizeof(kLineSeparator) - 1);
            *top = double(foundTop) / PANGO_SCALE;
            *rtl = foundRtl;
            return true;
        }
        if (whole) {
            // Every line lies above what is seen.
            *start = text.size();
            *top = double(y) / PANGO_SCALE;
            *rtl = false;
            return true;
        }
    }
}

constexpr char kLeftToRightMark[] = "\xE2\x80\x8E", kRightToLeftMark[] = "\xE2\x80\x8F";

// Whether the characters of text from from to its paragraph's end, laid out after a mark of the
// direction of that paragraph (rtl), take the bidi levels they take in the whole paragraph: then
// the text from there, after the mark, shows the lines of the whole text from there.
bool SameLevelsAfterMark(const std::string& text, size_t from, bool rtl)
{
    if (from >= text.size())
        return true;
    size_t start = from;
    while (start > 0 && text[start - 1] != '\n' && text[start - 1] != '\r' &&
           !(start >= 3 && text.compare(start - 3, 3, "\xE2\x80\xA9") == 0))
        --start;
    int delimiter = 0, next = 0;
    pango_find_paragraph_boundary(text.data() + from, int(text.size() - from), &delimiter, &next);
    const std::string part = (rtl ? kRightToLeftMark : kLeftToRightMark) + text.substr(from, size_t(delimiter));
    PangoDirection wholeDir = rtl ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR, partDir = wholeDir;
    guint8* whole = pango_log2vis_get_embedding_levels(text.data() + start, int(from - start) + delimiter, &wholeDir);
    guint8* after = pango_log2vis_get_embedding_levels(part.data(), int(part.size()), &partDir);
    const long skip = g_utf8_strlen(text.data() + start, gssize(from - start));
    const long count = g_utf8_strlen(part.data(), gssize(part.size())) - 1;
    bool same = whole && after && wholeDir == partDir;
    for (long k = 0; same && k < count; ++k)
        same = whole[skip + k] == after[1 + k];
    g_free(whole);
    g_free(after);
    return same;
}

// The width of one tab stop in layout's font (pango units), or 0: two tabs laid out alone end at
// the second stop.
long long TabStop(PangoLayout* layout)
{
    PangoLayout* tabs = pango_layout_copy(layout);
    pango_layout_set_attributes(tabs, nullptr);
    pango_layout_set_width(tabs, -1);
    pango_layout_set_text(tabs, "\t\t", 2);
    PangoRectangle logical;
    pango_layout_get_extents(tabs, nullptr, &logical);
    g_object_unref(tabs);
    return logical.width / 2;
}

// Runs of tabs no longer than this are not worth measuring a tab stop for.
constexpr size_t kShortTabRun = 64;

// The length of the longest run of tabs in text.
size_t LongestTabRun(const std::string& text)
{
    size_t longest = 0;
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); (p = static_cast<const char*>(memchr(p, '\t', size_t(end - p))));) {
        const char* run = p;
        while (p < end && *p == '\t')
            ++p;
        longest = std::max(longest, size_t(p - run));
    }
    return longest;
}

// text with every run of more than keep tabs cut to keep.
void ShortenTabRuns(std::string& text, size_t keep)
{
    if (keep == 0 || LongestTabRun(text) <= keep)
        return;
    size_t out = 0, run = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        run = text[at] == '\t' ? run + 1 : 0;
        if (run <= keep)
            text[out++] = text[at];
    }
    text.resize(out);
}

// Tabs cut from a run: where, in the text laid out, and how many.
struct TabCut {
    size_t at = 0;
    size_t count = 0;
};

// The tabs of a run kept when it is cut short for measuring without wrapping.
constexpr size_t kKeptTabs = 2;

// Cuts every run of more than kShortTabRun tabs in text to keep tabs; returns the cuts in order.
std::vector<TabCut> CutTabRuns(std::string& text, size_t keep)
{
    std::vector<TabCut> cuts;
    if (LongestTabRun(text) <= kShortTabRun)
        return cuts;
    size_t out = 0;
    for (size_t at = 0; at < text.size();) {
        if (text[at] != '\t') {
            text[out++] = text[at++];
            continue;
        }
        size_t end = at;
        while (end < text.size() && text[end] == '\t')
            ++end;
        const size_t run = end - at, kept = run > kShortTabRun ? std::min(run, keep) : run;
        for (size_t i = 0; i < kept; ++i)
            text[out++] = '\t';
        if (kept < run)
            cuts.push_back(TabCut{out, run - kept});
        at = end;
    }
    text.resize(out);
    return cuts;
}

// A layout for cr in user units that do not depend on the device (no hinted metrics), in font at
// emSize.
PangoLayout* NewLayout(cairo_t* cr, const Font& font, double emSize)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoContext* context = pango_layout_get_context(layout);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_get_font_options(cr, options);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(layout);

    PangoFontDescription* desc = Describe(font.Family().Name(), emSize, font.GetStyle());
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    return layout;
}

// The caller's text as pango is given it: valid UTF-8, with the bidi controls the bidi libraries
// cannot nest neutralised.
std::string TextToLayOut(const std::string& utf8)
{
    std::string valid = utf8;
    if (!g_utf8_validate(utf8.data(), gssize(utf8.size()), nullptr)) {
        gchar* fixed = g_utf8_make_valid(utf8.data(), gssize(utf8.size()));
        valid = fixed;
        g_free(fixed);
    }
    NeutraliseBidiOverflow(valid);
    return valid;
}

// The underline and strikeout of font's style.
PangoAttrList* StyleAttributes(const Font& font)
{
    PangoAttrList* attrs = pango_attr_list_new();
    if (font.GetStyle() & FontStyleUnderline)
        pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font.GetStyle() & FontStyleStrikeout)
        pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    return attrs;
}

// Aligns layout's lines as format says (mirrored in a right-to-left format); returns the
// alignment taken.
StringAlignment AlignLines(PangoLayout* layout, const StringFormat& format)
{
    const bool rtl = format.GetFormatFlags() & StringFormatFlagsDirectionRightToLeft;
    auto align = format.GetAlignment();
    if (rtl && align != StringAlignmentCenter)
        align = align == StringAlignmentNear ? StringAlignmentFar : StringAlignmentNear;
    pango_layout_set_alignment(layout, align == StringAlignmentCenter ? PANGO_ALIGN_CENTER
                                       : align == StringAlignmentFar  ? PANGO_ALIGN_RIGHT
                                                                      : PANGO_ALIGN_LEFT);
    return align;
}

// The wrapping of a block's text to its width: with the breaks cut into long stretches, then
// either lines counted without pango's wrapping (when asked and the counting breaker can follow the
// text) or pango's wrapping, a long text's items ended where its lines start.
struct Wrapping {
    PangoLayout* layout;
    PangoAttrList* attrs;
    PangoWeight weight;
    int width;
    WrapEngine engine;
    bool counted;
    LineTally tally;
    std::vector<size_t> inserted; // the breaks inserted into the text laid out
    // Tabs cut from the text counted, the width each adds to its line, and where each cut lies in
    // the text laid out (with the breaks inserted).
    std::vector<TabCut> tabCuts;
    long long tabAdvance = 0;
    std::vector<size_t> cutAt;

    // Where the cuts lie in text with the breaks inserted: after those inserted before them.
    void PlaceCuts()
    {
        cutAt.assign(tabCuts.size(), 0);
        size_t j = 0;
        for (size_t i = 0; i < tabCuts.size(); ++i) {
            while (j < inserted.size() && inserted[j] - j * (sizeof(kLineSeparator) - 1) < tabCuts[i].at)
                ++j;
            cutAt[i] = tabCuts[i].at + j * (sizeof(kLineSeparator) - 1);
        }
    }

    // Adds a counted line, with the width of the tabs cut from it (those from the next cut on up to
    // its end).
    void Count(const WrappedLine& line, size_t* next)
    {
        WrappedLine counted = line;
        long long tabs = 0;
        for (; *next < cutAt.size() && cutAt[*next] <= size_t(line.startIndex + line.length); ++*next)
            tabs += (long long)tabCuts[*next].count;
        if (tabs > 0)
            counted.width = int(std::min<long long>(counted.width + tabs * tabAdvance, 1 << 30));
        tally.Add(counted);
    }

    // Sets the layout's text, its items ended at ends.
    void SetText(const std::string& text, const std::vector<size_t>& ends)
    {
        if (ends.empty()) {
            pango_layout_set_attributes(layout, attrs);
        } else {
            PangoAttrList* items = pango_attr_list_copy(attrs);
            EndItems(items, ends, weight, 0, text.size());
            pango_layout_set_attributes(layout, items);
            pango_attr_list_unref(items);
        }
        pango_layout_set_text(layout, text.data(), int(text.size()));
    }

    // Whether the layout's lines start at starts.
    bool LinesStartAt(const std::vector<int>& starts) const
    {
        size_t i = 0;
        for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next, ++i)
            if (i >= starts.size() || static_cast<PangoLayoutLine*>(l->data)->start_index != starts[i])
                return false;
        return i == starts.size();
    }

    // Wraps the text (laid out unwrapped in the layout) with pango: a long text with its items ended
    // where the counting breaker finds its lines start, and the lines pango then finds checked
    // against those; at break opportunities where the breaker cannot follow the text or pango's
    // lines are other ones.
    void WrapWithPango(const std::string& text)
    {
        std::vector<int> starts, between;
        const bool followed = text.size() > kLongText && engine != WrapEngine::Pango && !ManyRunsLeftToRight(text) &&
                              WrapParagraphs(layout, text, attrs, width, [&](const WrappedLine& line) {
                                  starts.push_back(line.startIndex);
                                  if (line.wordStart)
                                      between.push_back(line.startIndex);
                              });
        pango_layout_set_width(layout, width);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        if (followed) {
            SetText(text, ItemEndsAtLines(between));
            if (LinesStartAt(starts))
                return;
        }
        SetText(text, engine == WrapEngine::Pango ? std::vector<size_t>() : ItemEndsAtBreaks(text));
    }

    void Wrap(const std::string& text)
    {
        pango_layout_set_width(layout, -1);
        SetText(text, {});
        const std::string broken = BreakLongStretches(layout, text, width, &inserted);
        if (!inserted.empty())
            SetText(broken, {});
        if (counted) {
            // Counted a group of paragraphs at a time; the layout then holds the whole text again
            // (not laid out), whose characters the fitted count counts.
            tally.Clear();
            PlaceCuts();
            size_t next = 0;
            const bool done =
                WrapParagraphs(layout, broken, attrs, width, [&](const WrappedLine& line) { Count(line, &next); });
            SetText(broken, {});
            if (done)
                return;
            tally.Clear();
            if (engine == WrapEngine::Counted)
                return;
        }
        counted = false;
        WrapWithPango(broken);
    }
};

// Wraps the lines of a long text drawn clipped to rect from the top that can be seen, and returns
// the top of the first of them below rect's top. Wrapping is greedy, each line fixed by the text
// before it, so a prefix of the text gives those lines as the whole text would, all but its last
// line (cut short by the prefix's end): a prefix whose last line starts below what is seen is
// enough. Prefixes grow fourfold until one is, so the time follows what is seen.
double WrapSeen(Wrapping& w, cairo_t* cr, std::string& text, const RectF& rect, double emSize)
{
    // A run of tabs has no break opportunity: pango keeps it on one line, hanging past the box,
    // and lays it out in time that grows with its length. Past four box widths and four ems more
    // tabs move nothing that can be seen (what the run pushes away lies beyond the clip), so
    // longer runs are cut to that.
    const long long tabStop = LongestTabRun(text) > kShortTabRun ? TabStop(w.layout) : 0;
    if (tabStop > 0) {
        const double reach = 4.0 * (w.width + emSize * PANGO_SCALE);
        ShortenTabRuns(text, size_t(std::min<double>(reach / double(tabStop) + 2, double(text.size()))));
    }
    // What the target shows of the rectangle, from cr's clip: the lines are laid out from the
    // first that reaches into it to the first that starts below it. Those above it are counted
    // (for a text of one direction, whose lines from any line's start are those of the whole
    // text), and the layout starts at the first line seen.
    double clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
    const double seenTop = clipTop - rect.Y;
    const double seenBottom = std::min<double>(rect.Height, clipBottom - rect.Y);
    size_t from = 0;
    double firstTop = 0;
    std::string mark;
    if (seenTop > 0 && w.engine != WrapEngine::Pango) {
        const bool oneWay = LeftToRightOnly(text);
        size_t start = 0;
        double top = 0;
        bool rtl = false;
        if ((oneWay || !ManyRunsLeftToRight(text)) &&
            FirstLineSeen(w.layout, text, w.attrs, w.width, seenTop, !oneWay, &start, &top, &rtl) &&
            (oneWay || start == 0 || SameLevelsAfterMark(text, start, rtl))) {
            from = start;
            firstTop = top;
            if (!oneWay)
                mark = rtl ? kRightToLeftMark : kLeftToRightMark;
        }
    }
    const std::string seen = from > 0 ? mark + text.substr(from) : std::string();
    const std::string& shown = from > 0 ? seen : text;
    for (size_t prefix = kFirstPrefix;; prefix *= 4) {
        if (prefix >= shown.size()) {
            w.Wrap(shown);
            CountLaidOut(shown.size());
            break;
        }
        size_t cut = prefix;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
            --cut;
        w.Wrap(shown.substr(0, cut));
        CountLaidOut(cut);
        PangoLayoutIter* last = pango_layout_get_iter(w.layout);
        while (pango_layout_iter_next_line(last)) {
        }
        int top = 0, bottom = 0;
        pango_layout_iter_get_line_yrange(last, &top, &bottom);
        pango_layout_iter_free(last);
        if (top / double(PANGO_SCALE) > seenBottom - firstTop)
            break;
    }
    return firstTop;
}

// The lines of a block shown: all of them, or with LineLimit only those wholly inside a
// rectangle of the given height; the bottom of the last, the end of its text (bytes) and the
// logical extents of the lines.
struct ShownLines {
    int count = 0;
    double bottom = 0;
    int endIndex = 0;
    PangoRectangle logical{};
};

ShownLines LinesShown(PangoLayout* layout, const LineTally* counted, bool lineLimit, double height)
{
    ShownLines shown;
    auto show = [&](int bottom, int lineEnd) {
        const double b = bottom / double(PANGO_SCALE);
        if (lineLimit && height > 0 && b > height + 1e-3)
            return false;
        shown.endIndex = lineEnd;
        shown.bottom = b;
        ++shown.count;
        return true;
    };
    if (counted) {
        for (size_t i = 0; i < counted->Bottoms().size(); ++i)
            if (!show(counted->Bottoms()[i], counted->Ends()[i]))
                break;
        shown.logical = counted->Logical();
        return shown;
    }
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        int top = 0, bottom = 0;
        pango_layout_iter_get_line_yrange(iter, &top, &bottom);
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        if (!show(bottom, line->start_index + line->length))
            break;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, &shown.logical);
    return shown;
}

// Adds back to the measured lines of layout (unwrapped) the width of the tabs cut from them, a tab
// stop each; returns the tabs cut from the lines shown.
int AddTabsBack(PangoLayout* layout, const std::vector<TabCut>& cuts, ShownLines* shown)
{
    const long long stop = TabStop(layout);
    long long widest = 0;
    size_t cut = 0;
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
        auto* line = static_cast<PangoLayoutLine*>(l->data);
        PangoRectangle logical;
        pango_layout_line_get_extents(line, nullptr, &logical);
        long long width = logical.width;
        for (; cut < cuts.size() && cuts[cut].at <= size_t(line->start_index + line->length); ++cut)
            width += stop * (long long)cuts[cut].count;
        widest = std::max(widest, width);
    }
    shown->logical.width = int(std::min<long long>(widest, INT_MAX));
    long long tabs = 0;
    for (const TabCut& c : cuts)
        if (c.at <= size_t(shown->endIndex))
            tabs += (long long)c.count;
    return int(std::min<long long>(tabs, INT_MAX));
}

} // namespace

TextBlock::TextBlock(cairo_t* cr, const std::string& utf8, const Font& font, double emSize, const RectF& layoutRect,
                     const StringFormat& format, Part part)
    : rect_(layoutRect)
{
    const int flags = format.GetFormatFlags();
    const double pad = format.Padded() ? emSize / 6.0 : 0.0;
    const bool wrap = !(flags & StringFormatFlagsNoWrap) && rect_.Width > 0;
    clip_ = !(flags & StringFormatFlagsNoClip);

    // Set-up: the layout, its text, style and alignment.
    layout_ = NewLayout(cr, font, emSize);
    std::string valid = TextToLayOut(utf8);
    pango_layout_set_text(layout_, valid.data(), int(valid.size()));
    PangoAttrList* attrs = StyleAttributes(font);
    pango_layout_set_attributes(layout_, attrs);
    const StringAlignment align = AlignLines(layout_, format);

    // The choice of wrapping. Lines counted without pango's wrapping: a long text measured (pango
    // makes and shapes every line afresh, some microseconds a line, a million lines for a
    // megabyte of short words in a narrow box), or any text when the caller asks for it. A long
    // text drawn clipped from the top: only the lines that can be seen. Else every line wrapped
    // by pango.
    const WrapEngine engine = CurrentWrapEngine();
    const int wrapWidth = TruncToInt(std::max(1.0, (rect_.Width - 2 * pad) * PANGO_SCALE));
    Wrapping wrapping{layout_,
                      attrs,
                      (font.GetStyle() & FontStyleBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL,
                      wrapWidth,
                      engine,
                      wrap && part == Part::All &&
                          (engine == WrapEngine::Counted || (engine == WrapEngine::Auto && valid.size() > kLongText)),
                      LineTally(pango_layout_get_alignment(layout_), wrapWidth),
                      {},
                      {},
                      0,
                      {}};
    // Long runs of tabs measured are cut short, and their width and characters added back: pango
    // places each tab in a line without a width from the sum of all before it, and the counting
    // breaker's unwrapped layout spends some microseconds on each. Without wrapping, each tab of a
    // run past its second reaches the next tab stop, one stop's width further, and moves nothing
    // but what follows it on its line. Wrapped (counted), a run hangs past its line's end once it
    // reaches it, and each tab after the first there reaches the same first stop a blank past the
    // line's width (TabWidth in text_wrap.cpp), from the line's width.
    std::vector<TabCut> tabCuts;
    if (part == Part::All && engine != WrapEngine::Pango && (!wrap || wrapping.counted) &&
        LongestTabRun(valid) > kShortTabRun) {
        const long long stop = wrap ? TabStop(layout_) : 0;
        if (!wrap) {
            tabCuts = CutTabRuns(valid, kKeptTabs);
        } else if (stop > 0) {
            tabCuts = CutTabRuns(valid, size_t(wrapWidth / stop) + 4);
            const long long first = (wrapWidth + stop / 8 + stop - 1) / stop;
            wrapping.tabAdvance = first * stop - wrapWidth;
            wrapping.tabCuts = tabCuts;
        }
        if (!tabCuts.empty())
            pango_layout_set_text(layout_, valid.data(), int(valid.size()));
    }
    if (wrap) {
        const bool seenOnly = !wrapping.counted && part == Part::Visible && clip_ && rect_.Height > 0 &&
                              format.GetLineAlignment() == StringAlignmentNear && valid.size() > kLongText;
        if (seenOnly)
            firstTop_ = WrapSeen(wrapping, cr, valid, rect_, emSize);
        else
            wrapping.Wrap(valid);
        if (!tabCuts.empty() && !wrapping.counted) {
            // The counting breaker could not follow the text: pango wraps it whole.
            tabCuts.clear();
            wrapping.tabCuts.clear();
            valid = TextToLayOut(utf8);
            wrapping.Wrap(valid);
        }
    }
    pango_attr_list_unref(attrs);

    ShownLines shown = LinesShown(layout_, wrapping.counted ? &wrapping.tally : nullptr,
                                  flags & StringFormatFlagsLineLimit, rect_.Height);
    int cutShown = 0;
    if (!tabCuts.empty() && !wrap) {
        cutShown = AddTabsBack(layout_, tabCuts, &shown);
    } else if (!tabCuts.empty()) {
        long long tabs = 0;
        for (size_t i = 0; i < tabCuts.size(); ++i)
            if (wrapping.cutAt[i] <= size_t(shown.endIndex))
                tabs += (long long)tabCuts[i].count;
        cutShown = int(std::min<long long>(tabs, INT_MAX));
    }
    const double lx = shown.logical.x / double(PANGO_SCALE), lw = shown.logical.width / double(PANGO_SCALE);
    const int shownLines = valid.empty() ? 0 : shown.count;
    const double shownBottom = valid.empty() ? 0 : shown.bottom;
    lines_ = shownLines;
    counted_ = wrapping.counted || !tabCuts.empty();
    // Characters of the caller's text: the breaks inserted before the end are not counted.
    const std::vector<size_t>& inserted = wrapping.inserted;
    const char* laidOut = pango_layout_get_text(layout_);
    codepoints_ = int(g_utf8_strlen(laidOut, shown.endIndex)) + cutShown -
                  int(std::lower_bound(inserted.begin(), inserted.end(), size_t(shown.endIndex)) - inserted.begin());
    shownHeight_ = shownBottom;

    // Horizontal placement of the block.
    if (wrap) {
        x_ = rect_.X + pad;
    } else if (align == StringAlignmentCenter) {
        x_ = rect_.X + rect_.Width / 2.0 - lw / 2.0 - lx;
    } else if (align == StringAlignmentFar) {
        x_ = rect_.X + rect_.Width - pad - lw - lx;
    } else {
        x_ = rect_.X + pad - lx;
    }
    // Vertical placement by the line alignment.
    const double blockH = shownBottom;
    switch (format.GetLineAlignment()) {
    case StringAlignmentCenter:
        y_ = rect_.Y + (rect_.Height - blockH) / 2.0;
        break;
    case StringAlignmentFar:
        y_ = rect_.Y + rect_.Height - blockH;
        break;
    default:
        y_ = rect_.Y;
    }

    // The measured box: the widest line plus the padding, the lines shown, no taller than a
    // rectangle of non-zero height.
    const double height = rect_.Height > 0 ? std::min<double>(blockH, rect_.Height) : blockH;
    const double boxW = shownLines > 0 ? lw + 2 * pad : 0.0;
    bounds_ = RectF(REAL(x_ + lx - pad), REAL(y_), REAL(boxW), REAL(height));
}

TextBlock::~TextBlock()
{
    if (layout_)
        g_object_unref(layout_);
}

void TextBlock::Draw(cairo_t* cr) const
{
    // A block of counted lines, or of runs of tabs cut short, holds no layout to draw (it is only
    // measured).
    if (lines_ == 0 || counted_)
        return;
    cairo_save(cr);
    if (clip_ && (rect_.Width > 0 || rect_.Height > 0)) {
        const double big = 1e7;
        const double x0 = rect_.Width > 0 ? rect_.X : -big, w = rect_.Width > 0 ? rect_.Width : 2 * big;
        const double y0 = rect_.Height > 0 ? rect_.Y : -big, h = rect_.Height > 0 ? rect_.Height : 2 * big;
        cairo_rectangle(cr, x0, y0, w, h);
        cairo_clip(cr);
    }
    if (shownHeight_ > 0 && lines_ < pango_layout_get_line_count(layout_)) {
        cairo_rectangle(cr, -1e7, y_ + firstTop_, 2e7, shownHeight_);
        cairo_clip(cr);
    }
    pango_cairo_update_layout(cr, layout_);
    cairo_move_to(cr, x_, y_ + firstTop_);
    pango_cairo_show_layout(cr, layout_);
    cairo_restore(cr);
}

} // namespace vistrel::Gdiplus::text
