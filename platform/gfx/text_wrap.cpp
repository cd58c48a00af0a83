// Lines of a wrapped text found as pango finds them, from the text laid out once unwrapped: the
// same greedy breaking at the same opportunities with the same widths, without the line objects,
// runs and glyph strings pango makes and shapes afresh for every line.
//
// This is a port of the line breaking of pango 1.50.12 (pango/pango-layout.c, Debian 12's
// version), not an interface of it: it follows what that release does, and a pango of another
// version may break some lines otherwise. What follows what:
//   Breaker::Gather          the unwrapped layout's items, log attributes and logical widths, as
//                            the line breaking's state starts from them (compute_log_widths)
//   Breaker::Break           the loop over a paragraph's lines (pango_layout_check_lines)
//   Breaker::ProcessLine     process_line: items taken in turn until one does not fit
//   Breaker::ProcessItem     process_item, Fit for its BREAK_NONE_FIT, BREAK_SOME_FIT,
//                            BREAK_ALL_FIT, BREAK_EMPTY_FIT and BREAK_LINE_SEPARATOR
//   Breaker::Insert          insert_run (a PlacedRun is a run placed on the line)
//   Breaker::Width, Shaped   shape_run: the cut ends of an item shaped anew (pango_shape_item)
//   Breaker::TabWidth        shape_tab with ensure_tab_width and get_tab_pos
//   Breaker::ExtraWidth      find_break_extra_width
//   Breaker::HyphenWidth     find_hyphen_width
//   Breaker::SafeDistance    the safe distance of process_item (three average characters)
//   Breaker::CanBreakAt      can_break_at; Breaker::NeedsHyphen break_needs_hyphen
//   Pending, queue_, remaining_, startOffset_, hyphenWidth_
//                            ParaBreakState's items, remaining_width, start_offset, hyphen_width
//   LineTally (text_layout.cpp)
//                            the layout's extents and each line's x offset by its alignment
//                            (pango_layout_get_extents, get_x_offset)
// GroupBreaker (WrapParagraphs) is this file's own: it lays out the text a group of paragraphs at
// a time and replays the lines of repeated separated pieces, which pango breaks the same way.
//
// After an upgrade of pango, run tests/platform/gfx/text_wrap_test.cpp (platform_gfx_tests
// --gtest_filter='TextWrap.*'): it measures awkward texts with both breakers and expects the same
// lines, characters and boxes. Where it fails the breaker no longer follows pango: mend it, or
// leave the measuring to pango's own wrapping (WrapEngine::Pango) until then.

#include <hb.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "platform/gfx/text_internal.h"

namespace vistrel::Gdiplus::text {

namespace {

thread_local WrapEngine tEngine = WrapEngine::Auto;

constexpr gunichar kLineSeparatorChar = 0x2028;

// A cluster start whose glyphs are all empty (a default-ignorable character, such as a bidi
// control or a soft hyphen): the shaper passes over it, kerning the glyphs on either side.
constexpr uint8_t kHidden = 2;

// One item of the unwrapped layout: a run of one font, script and level.
struct Item {
    int charStart = 0, charEnd = 0; // characters of the layout text
    PangoItem* item = nullptr;      // a copy, for shaping parts of it
    bool tab = false, separator = false;
    int hyphen = -1;       // advance of the font's hyphen, found at the first need
    int safeDistance = -1; // three average characters, found at the first need
};

// What is left of an item while its paragraph is broken into lines.
struct Pending {
    int item = 0;
    int charStart = 0;
    bool needHyphen = false;
};

// A part of an item placed on the line being built: a run of pango's line (insert_run).
struct PlacedRun {
    Pending pending;
    int charEnd = 0;
    int width = 0;
    int lastGlyph = 0; // width of its last character, given back when a final blank is dropped
    bool reshaped = false;
    int top = 0, bottom = 0; // logical extents of its glyphs shaped anew (a hyphen), if reshaped
};

// What shaping part of an item gives: its width, that of its last glyph, and the logical top and
// bottom of its glyphs about the baseline.
struct Shape {
    int width = 0, last = 0;
    int top = 0, bottom = 0;
};

struct Paragraph {
    int startIndex = 0;
    int firstItem = 0, endItem = 0;
    bool rtl = false;
    int emptyHeight = 0; // the height of the empty line of a paragraph without items
};

enum class Fit { None, Some, All, Empty, Separator };

class Breaker {
public:
    // goesOn: the layout holds a group of paragraphs that the text continues after, past a
    // paragraph separator, before which a line breaks only between characters. hyphen: the hyphen
    // width the first paragraph has found already (-1: none), when the group starts inside it.
    Breaker(PangoLayout* layout, int width, bool goesOn, int hyphen = -1)
        : layout_(layout), width_(width), goesOn_(goesOn), firstHyphen_(hyphen)
    {
    }
    ~Breaker()
    {
        for (Item& it : items_)
            pango_item_free(it.item);
    }
    bool Gather();
    // False when a line takes no text (which pango's breaking never does): the layout is not one
    // this breaker follows.
    bool Break(const std::function<void(const WrappedLine&)>& line);
    // The hyphen width the last paragraph has found (-1: none yet), and how many times a line's
    // breaking has asked for it so far: lines that never asked owe nothing to it.
    int ParagraphHyphen() const { return hyphenWidth_; }
    long long HyphenUses() const { return hyphenUses_; }

private:
    // The sum of the unwrapped widths of characters [a, b).
    long long Sum(int a, int b) const { return prefix_[size_t(b)] - prefix_[size_t(a)]; }
    const Shape& Shaped(const Item& it, int a, int b, bool hyphen);
    int Width(const Pending& p, int end, bool hyphen, PlacedRun* piece);
    int HyphenWidth(Item& it);
    int SafeDistance(Item& it);
    bool CanBreakAt(int offset, bool charBreaks) const
    {
        if (offset == chars_)
            return !goesOn_ || charBreaks;
        return charBreaks ? attrs_[offset].is_char_break : attrs_[offset].is_line_break;
    }
    bool NeedsHyphen(int offset) const
    {
        return attrs_[offset].break_inserts_hyphen || attrs_[offset].break_removes_preceding;
    }
    int ExtraWidth(int start, int pos);
    int TabWidth(int current);
    Fit ProcessItem(bool forceFit, bool noBreakAtEnd, bool lastItem);
    bool ProcessLine(const Paragraph& par, const std::function<void(const WrappedLine&)>& line);
    int Insert(const Pending& p, int end, bool hyphen);

    PangoLayout* layout_;
    int width_;
    bool goesOn_;
    int firstHyphen_;
    long long hyphenUses_ = 0;
    const char* text_ = nullptr;
    int textLength_ = 0;
    int chars_ = 0;
    const PangoLogAttr* attrs_ = nullptr;
    std::vector<int> offsets_;                 // byte offset of every character, and of the end
    std::vector<int> logWidths_;               // unwrapped width of every character
    std::vector<long long> prefix_;            // sums of logWidths_
    std::vector<uint8_t> starts_;              // whether each character starts a cluster (or a hidden one)
    std::vector<uint16_t> extent_;             // each character's glyphs' logical extents, in extents_
    std::vector<std::pair<int, int>> extents_; // top and bottom about the baseline
    std::vector<std::pair<int, int>> spans_;   // the extents of one run's characters, while gathering
    std::vector<Item> items_;
    std::vector<Paragraph> paragraphs_;
    int tabWidth_ = -1;
    PangoShapeFlags shapeFlags_ = PANGO_SHAPE_NONE;
    std::unordered_map<std::string, Shape> shaped_;
    std::string key_; // the key being looked up in shaped_, kept to keep its buffer

    // The state of the paragraph being broken, as pango keeps it.
    std::vector<Pending> queue_; // reversed: the head at the back
    std::vector<PlacedRun> line_;
    bool headShaped_ = false;
    int startOffset_ = 0;
    int remaining_ = 0;
    int hyphenWidth_ = -1;
    int tabIndex_ = 0;
};

bool Breaker::Gather()
{
    text_ = pango_layout_get_text(layout_);
    textLength_ = int(strlen(text_));
    int attrCount = 0;
    attrs_ = pango_layout_get_log_attrs_readonly(layout_, &attrCount);
    chars_ = attrCount - 1;
    if (!attrs_ || chars_ < 0)
        return false;
    offsets_.assign(size_t(chars_) + 1, textLength_);
    {
        const char* p = text_;
        for (int i = 0; i < chars_; ++i) {
            offsets_[size_t(i)] = int(p - text_);
            p = g_utf8_next_char(p);
        }
    }
    // The character starting at a byte offset, or -1.
    auto charAt = [&](int byte) {
        auto at = std::lower_bound(offsets_.begin(), offsets_.end(), byte);
        return at != offsets_.end() && *at == byte ? int(at - offsets_.begin()) : -1;
    };
    logWidths_.assign(size_t(chars_) + 1, 0);
    starts_.assign(size_t(chars_) + 1, 1);
    extent_.assign(size_t(chars_) + 1, 0);
    // The index of an extent, added when new (a text has a few: one a font, and odd glyphs').
    std::unordered_map<uint64_t, int> known;
    auto extentIndex = [&](int top, int bottom) {
        const uint64_t key = (uint64_t(uint32_t(top)) << 32) | uint32_t(bottom);
        auto found = known.find(key);
        if (found != known.end())
            return found->second;
        if (extents_.size() >= 0xFFFF)
            return -1;
        extents_.emplace_back(top, bottom);
        known.emplace(key, int(extents_.size() - 1));
        return int(extents_.size() - 1);
    };

    PangoContext* context = pango_layout_get_context(layout_);
    if (pango_context_get_round_glyph_positions(context))
        shapeFlags_ = PANGO_SHAPE_ROUND_POSITIONS;

    std::vector<PangoGlyphItem*> runs;
    for (GSList* l = pango_layout_get_lines_readonly(layout_); l; l = l->next) {
        auto* line = static_cast<PangoLayoutLine*>(l->data);
        if (line->is_paragraph_start || paragraphs_.empty()) {
            Paragraph par;
            par.startIndex = line->start_index;
            par.firstItem = par.endItem = int(items_.size());
            par.rtl = line->resolved_dir == PANGO_DIRECTION_RTL;
            if (!line->runs) {
                PangoRectangle logical;
                pango_layout_line_get_extents(line, nullptr, &logical);
                par.emptyHeight = logical.height;
            }
            paragraphs_.push_back(par);
        }
        runs.clear();
        for (GSList* r = line->runs; r; r = r->next)
            runs.push_back(static_cast<PangoGlyphItem*>(r->data));
        std::sort(runs.begin(), runs.end(),
                  [](const PangoGlyphItem* a, const PangoGlyphItem* b) { return a->item->offset < b->item->offset; });
        for (PangoGlyphItem* run : runs) {
            const PangoItem* pi = run->item;
            if (pi->offset < 0 || pi->length <= 0 || pi->offset + pi->length > textLength_)
                return false;
            Item it;
            it.charStart = charAt(pi->offset);
            it.charEnd = charAt(pi->offset + pi->length);
            if (it.charStart < 0 || it.charEnd < 0 || it.charEnd - it.charStart != pi->num_chars)
                return false;
            // A paragraph's items follow each other.
            const Paragraph& par = paragraphs_.back();
            if (par.endItem > par.firstItem && items_.back().charEnd != it.charStart)
                return false;
            it.tab = text_[pi->offset] == '\t';
            it.separator = g_utf8_get_char(text_ + pi->offset) == kLineSeparatorChar;
            // A tab or a line separator is an item of its own in pango's itemization.
            if ((it.tab || it.separator) && pi->num_chars != 1)
                return false;
            pango_glyph_item_get_logical_widths(run, text_, &logWidths_[size_t(it.charStart)]);
            // The characters that start clusters, and the logical extents of each cluster's
            // glyphs; the other characters belong to the cluster before them.
            for (int k = it.charStart; k < it.charEnd; ++k)
                starts_[size_t(k)] = 0;
            std::vector<std::pair<int, int>>& spans = spans_;
            spans.assign(size_t(it.charEnd - it.charStart), {INT_MAX, INT_MIN});
            for (int g = 0; g < run->glyphs->num_glyphs; ++g) {
                const int at = pi->offset + run->glyphs->log_clusters[g];
                const int c = at >= pi->offset && at < pi->offset + pi->length ? charAt(at) : -1;
                if (c < 0)
                    return false;
                if (run->glyphs->glyphs[g].glyph != PANGO_GLYPH_EMPTY)
                    starts_[size_t(c)] = 1;
                else if (!starts_[size_t(c)])
                    starts_[size_t(c)] = kHidden;
                PangoRectangle logical;
                pango_font_get_glyph_extents(pi->analysis.font, run->glyphs->glyphs[g].glyph, nullptr, &logical);
                auto& span = spans[size_t(c - it.charStart)];
                span.first = std::min(span.first, logical.y);
                span.second = std::max(span.second, logical.y + logical.height);
            }
            if (!starts_[size_t(it.charStart)])
                return false;
            for (int k = it.charStart; k < it.charEnd; ++k) {
                if (starts_[size_t(k)]) {
                    const auto& span = spans[size_t(k - it.charStart)];
                    const int index = extentIndex(span.first, span.second);
                    if (index < 0)
                        return false;
                    extent_[size_t(k)] = uint16_t(index);
                } else {
                    extent_[size_t(k)] = extent_[size_t(k) - 1];
                }
            }
            it.item = pango_item_copy(const_cast<PangoItem*>(pi));
            items_.push_back(it);
            paragraphs_.back().endItem = int(items_.size());
        }
    }
    prefix_.assign(size_t(chars_) + 1, 0);
    for (int i = 0; i < chars_; ++i)
        prefix_[size_t(i) + 1] = prefix_[size_t(i)] + logWidths_[size_t(i)];
    return true;
}

// What pango's shaping gives characters [a, b) of an item on their own, with a hyphen after them
// if asked: what a line ending inside an item shows of its last cluster.
const Shape& Breaker::Shaped(const Item& it, int a, int b, bool hyphen)
{
    std::string& key = key_;
    key.clear();
    const void* font = it.item->analysis.font;
    key.append(reinterpret_cast<const char*>(&font), sizeof font);
    key.push_back(char(it.item->analysis.level));
    key.push_back(hyphen ? 'h' : '-');
    // The neighbours are the shaper's context.
    const int from = offsets_[size_t(std::max(a - 1, 0))], to = offsets_[size_t(std::min(b + 1, chars_))];
    key.append(text_ + from, size_t(to - from));
    key.push_back(char(offsets_[size_t(a)] - from));
    key.push_back(char(offsets_[size_t(b)] - from));
    auto found = shaped_.find(key);
    if (found != shaped_.end())
        return found->second;
    PangoItem* part = pango_item_copy(it.item);
    part->offset = offsets_[size_t(a)];
    part->length = offsets_[size_t(b)] - offsets_[size_t(a)];
    part->num_chars = b - a;
    if (hyphen)
        part->analysis.flags |= PANGO_ANALYSIS_FLAG_NEED_HYPHEN;
    else
        part->analysis.flags &= ~PANGO_ANALYSIS_FLAG_NEED_HYPHEN;
    PangoGlyphString* glyphs = pango_glyph_string_new();
    pango_shape_item(part, text_, textLength_, const_cast<PangoLogAttr*>(attrs_ + a), glyphs, shapeFlags_);
    Shape shape;
    shape.width = pango_glyph_string_get_width(glyphs);
    for (int g = 0; g < glyphs->num_glyphs; ++g) {
        PangoRectangle logical;
        pango_font_get_glyph_extents(part->analysis.font, glyphs->glyphs[g].glyph, nullptr, &logical);
        shape.top = g == 0 ? logical.y : std::min(shape.top, logical.y);
        shape.bottom = g == 0 ? logical.y + logical.height : std::max(shape.bottom, logical.y + logical.height);
    }
    if (glyphs->num_glyphs > 0)
        shape.last = glyphs->glyphs[part->analysis.level % 2 ? 0 : glyphs->num_glyphs - 1].geometry.width;
    pango_glyph_string_free(glyphs);
    pango_item_free(part);
    return shaped_.emplace(key, shape).first->second;
}

// The width of a run from p to end as pango shapes it: the unwrapped widths, but with a first
// cluster cut at the run's start and the last cluster (which loses its kerning with what follows,
// or gains a hyphen) shaped on their own; the last cluster shown, with the hidden ones after it,
// whose glyph was kerned across them. Fills in run's last glyph and extents when given.
int Breaker::Width(const Pending& p, int end, bool hyphen, PlacedRun* run)
{
    const Item& it = items_[size_t(p.item)];
    const int a = p.charStart;
    long long width = Sum(a, end);
    int last = logWidths_[size_t(end - 1)];
    int top = 0, bottom = 0;
    bool reshaped = false;
    auto join = [&](const Shape& shape) {
        top = reshaped ? std::min(top, shape.top) : shape.top;
        bottom = reshaped ? std::max(bottom, shape.bottom) : shape.bottom;
        reshaped = true;
    };
    const bool cutEnd = end < it.charEnd || hyphen;
    int tail = end;
    if (cutEnd) {
        tail = end - 1;
        while (tail > a && (!starts_[size_t(tail)] || starts_[size_t(tail)] == kHidden))
            --tail;
    }
    int headEnd = a;
    if (!starts_[size_t(a)]) {
        headEnd = a + 1;
        while (headEnd < end && !starts_[size_t(headEnd)])
            ++headEnd;
    }
    if (headEnd > a && headEnd >= tail) {
        // The run lies within the cut clusters: shaped whole.
        const Shape& shape = Shaped(it, a, end, hyphen);
        width = shape.width;
        last = shape.last;
        join(shape);
    } else {
        if (headEnd > a) {
            const Shape& shape = Shaped(it, a, headEnd, false);
            width += shape.width - Sum(a, headEnd);
            join(shape);
        }
        if (tail < end) {
            const Shape& shape = Shaped(it, tail, end, hyphen);
            width += shape.width - Sum(tail, end);
            last = shape.last;
            join(shape);
        }
    }
    if (run) {
        run->lastGlyph = last;
        run->reshaped = reshaped;
        run->top = top;
        run->bottom = bottom;
    }
    return int(std::clamp<long long>(width, INT_MIN, INT_MAX));
}

int Breaker::HyphenWidth(Item& it)
{
    if (it.hyphen < 0) {
        it.hyphen = 0;
        if (PangoFont* font = it.item->analysis.font) {
            hb_font_t* hb = pango_font_get_hb_font(font);
            hb_codepoint_t glyph = 0;
            if (hb && (hb_font_get_nominal_glyph(hb, 0x2010, &glyph) || hb_font_get_nominal_glyph(hb, '-', &glyph)))
                it.hyphen = int(hb_font_get_glyph_h_advance(hb, glyph));
        }
    }
    return it.hyphen;
}

int Breaker::SafeDistance(Item& it)
{
    if (it.safeDistance < 0) {
        it.safeDistance = 0;
        if (PangoFont* font = it.item->analysis.font) {
            PangoFontMetrics* metrics = pango_font_get_metrics(font, it.item->analysis.language);
            it.safeDistance = pango_font_metrics_get_approximate_char_width(metrics) * 3;
            pango_font_metrics_unref(metrics);
        }
    }
    return it.safeDistance;
}

// What breaking at pos characters into the head adds to the line's width: a hyphen, or less the
// blank before the break, which is not shown at the end of a line.
int Breaker::ExtraWidth(int start, int pos)
{
    const int at = start + pos;
    if (attrs_[at].break_inserts_hyphen) {
        ++hyphenUses_;
        // Found once a paragraph, in the font of the item that first needs it, as pango does.
        if (hyphenWidth_ < 0)
            hyphenWidth_ = HyphenWidth(items_[size_t(queue_.back().item)]);
        if (attrs_[at].break_removes_preceding && pos > 0)
            return hyphenWidth_ - logWidths_[size_t(at - 1)];
        return hyphenWidth_;
    }
    if (pos > 0 && attrs_[at - 1].is_white)
        return -logWidths_[size_t(at - 1)];
    return 0;
}

// A tab reaches the first stop (every eight blanks) at least a blank past the line's width so far.
int Breaker::TabWidth(int current)
{
    if (tabWidth_ < 0) {
        PangoLayout* blanks = pango_layout_new(pango_layout_get_context(layout_));
        if (const PangoFontDescription* desc = pango_layout_get_font_description(layout_))
            pango_layout_set_font_description(blanks, desc);
        pango_layout_set_text(blanks, "        ", 8);
        PangoRectangle logical;
        pango_layout_get_extents(blanks, nullptr, &logical);
        g_object_unref(blanks);
        tabWidth_ = logical.width > 0 ? logical.width : 50 * PANGO_SCALE;
    }
    // The first stop from the last one's index on, as pango counts them one by one.
    const long long blank = tabWidth_ / 8;
    const long long first = (current + blank + tabWidth_ - 1) / tabWidth_;
    const long long index = std::max<long long>(tabIndex_, std::max<long long>(first, 0));
    tabIndex_ = int(std::min<long long>(index, INT_MAX));
    return int(std::clamp<long long>(index * tabWidth_ - current, 0, INT_MAX));
}

// Places p up to end on the line, shaped with a hyphen if asked; returns its width.
int Breaker::Insert(const Pending& p, int end, bool hyphen)
{
    PlacedRun run{p, end};
    run.pending.needHyphen = hyphen;
    run.width = Width(run.pending, end, hyphen, &run);
    line_.push_back(run);
    return run.width;
}

Fit Breaker::ProcessItem(bool forceFit, bool noBreakAtEnd, bool lastItem)
{
    Pending& head = queue_.back();
    Item& it = items_[size_t(head.item)];
    const int start = head.charStart;
    const int n = it.charEnd - start;
    int tabWidth = 0;
    if (!headShaped_) {
        headShaped_ = true;
        if (it.tab)
            tabWidth = TabWidth(width_ - remaining_);
    }
    if (it.separator) {
        Insert(head, it.charEnd, head.needHyphen);
        headShaped_ = false;
        return Fit::Separator;
    }
    if (it.tab) {
        PlacedRun tab{head, it.charEnd, tabWidth, tabWidth};
        line_.push_back(tab);
        headShaped_ = false;
        remaining_ = std::max(remaining_ - tabWidth, 0);
        return Fit::All;
    }
    // Widths in 64 bits, which no text of a font of any size overflows.
    long long width = Sum(start, it.charEnd);
    long long extra = 0;
    const long long remaining = remaining_;
    if (!noBreakAtEnd && CanBreakAt(start + n, false))
        extra = ExtraWidth(start, n);

    if ((width + extra <= remaining || (n == 1 && line_.empty())) && !noBreakAtEnd) {
        const long long shaped = Width(head, it.charEnd, head.needHyphen, nullptr);
        if (shaped + extra <= remaining || (n == 1 && line_.empty())) {
            Insert(head, it.charEnd, head.needHyphen);
            headShaped_ = false;
            remaining_ = int(std::max<long long>(remaining - shaped, 0));
            return Fit::All;
        }
    }

    const long long origWidth = width, origExtra = extra;
    long long breakWidth = width, breakExtra = extra;
    int breakChars = n;
    bool breakHyphen = false, breakShaped = false;
    const long long safe = SafeDistance(it);
    bool charBreaks = false;
    for (;;) {
        width = 0;
        const int limit = noBreakAtEnd ? n : n + 1;
        for (int k = 0; k < limit; ++k) {
            extra = ExtraWidth(start, k);
            if (std::min(width + extra, width) > remaining + safe && breakChars < n)
                break;
            if (CanBreakAt(start + k, charBreaks) && (k > 0 || !line_.empty())) {
                if (k == 0 || width + extra < remaining - safe) {
                    breakChars = k;
                    breakWidth = width;
                    breakExtra = extra;
                    breakShaped = false;
                } else {
                    // Near the end of the line the piece is shaped to see what it really takes.
                    const bool hyphen = k < n ? NeedsHyphen(start + k) : head.needHyphen;
                    const long long shaped = Width(head, start + k, hyphen, nullptr);
                    long long e = 0;
                    if (k > 0 && (k < n || !lastItem) && attrs_[start + k - 1].is_white)
                        e = -logWidths_[size_t(start + k - 1)];
                    else if (k == n && !lastItem && NeedsHyphen(start + k)) {
                        ++hyphenUses_;
                        e = hyphenWidth_;
                    }
                    if (breakChars == n || shaped + e <= remaining || shaped + e < breakWidth + breakExtra) {
                        breakChars = k;
                        breakWidth = shaped;
                        breakExtra = e;
                        breakHyphen = hyphen;
                        breakShaped = true;
                    }
                }
            }
            if (k < n)
                width += logWidths_[size_t(start + k)];
        }
        if (!charBreaks && forceFit && breakWidth + breakExtra > remaining) {
            // No break between words fits a line of its own: break between characters.
            charBreaks = true;
            breakChars = n;
            breakWidth = origWidth;
            breakExtra = origExtra;
            breakShaped = false;
            continue;
        }
        break;
    }

    if (forceFit || breakWidth + breakExtra <= remaining) {
        remaining_ = int(std::clamp<long long>(remaining - (breakWidth + breakExtra), 0, INT_MAX));
        if (breakChars == n) {
            if (CanBreakAt(start + n, charBreaks) && NeedsHyphen(start + n))
                head.needHyphen = true;
            Insert(head, it.charEnd, head.needHyphen);
            headShaped_ = false;
            return Fit::All;
        }
        if (breakChars == 0)
            return Fit::Empty;
        Pending piece = head;
        piece.needHyphen = breakShaped ? breakHyphen : head.needHyphen;
        Insert(piece, start + breakChars, piece.needHyphen);
        head.charStart = start + breakChars;
        return Fit::Some;
    }
    headShaped_ = false;
    return Fit::None;
}

bool Breaker::ProcessLine(const Paragraph& par, const std::function<void(const WrappedLine&)>& sink)
{
    const int lineStart = startOffset_;
    line_.clear();
    remaining_ = width_;
    tabIndex_ = 0;
    bool haveBreak = false, wrapped = false;
    int breakRemaining = 0, breakStart = 0;
    size_t breakPieces = 0;
    while (!queue_.empty()) {
        const Pending head = queue_.back();
        const Item& it = items_[size_t(head.item)];
        const int oldChars = it.charEnd - head.charStart;
        const int oldRemaining = remaining_;
        const bool firstItem = line_.empty();
        const Fit fit = ProcessItem(!haveBreak, false, queue_.size() == 1);
        if (fit == Fit::All) {
            bool canBreakIn = false;
            if (!it.tab)
                for (int i = firstItem ? 1 : 0; i < oldChars && !canBreakIn; ++i)
                    canBreakIn = CanBreakAt(head.charStart + i, false);
            if (canBreakIn) {
                haveBreak = true;
                breakRemaining = oldRemaining;
                breakStart = startOffset_;
                breakPieces = line_.size() - 1;
            }
            queue_.pop_back();
            startOffset_ += oldChars;
            continue;
        }
        if (fit == Fit::Empty) {
            wrapped = true;
        } else if (fit == Fit::Some) {
            startOffset_ += oldChars - (it.charEnd - queue_.back().charStart);
            wrapped = true;
        } else if (fit == Fit::Separator) {
            queue_.pop_back();
            startOffset_ += oldChars;
            wrapped = true;
        } else {
            // Nothing fits: take back the items after the last break and break there.
            while (line_.size() > breakPieces) {
                if (items_[size_t(line_.back().pending.item)].tab)
                    tabIndex_ = 0;
                queue_.push_back(line_.back().pending);
                line_.pop_back();
            }
            headShaped_ = false;
            startOffset_ = breakStart;
            remaining_ = breakRemaining;
            const Pending again = queue_.back();
            const int againChars = items_[size_t(again.item)].charEnd - again.charStart;
            const Fit retry = ProcessItem(true, true, queue_.size() == 1);
            if (retry == Fit::All) {
                queue_.pop_back();
                startOffset_ += againChars;
            } else if (retry == Fit::Empty) {
                wrapped = true;
            } else if (retry == Fit::Some) {
                startOffset_ += againChars - (items_[size_t(again.item)].charEnd - queue_.back().charStart);
                wrapped = true;
            }
        }
        break;
    }

    WrappedLine out;
    out.startIndex = offsets_[size_t(lineStart)];
    out.length = offsets_[size_t(startOffset_)] - out.startIndex;
    out.rtl = par.rtl;
    out.wordStart = lineStart > items_[size_t(par.firstItem)].charStart && attrs_[lineStart].is_line_break;
    if (!line_.empty()) {
        // A hyphen where the line ends inside a word, and no width for a final blank.
        PlacedRun& last = line_.back();
        if (attrs_[startOffset_].break_inserts_hyphen && !last.pending.needHyphen) {
            last.pending.needHyphen = true;
            last.width = Width(last.pending, last.charEnd, true, &last);
        }
        if (wrapped && startOffset_ > 0 && attrs_[startOffset_ - 1].is_white) {
            last.width -= last.lastGlyph;
            last.lastGlyph = 0;
        }
        long long width = 0;
        int top = 0, bottom = 0;
        for (size_t i = 0; i < line_.size(); ++i) {
            const PlacedRun& run = line_[i];
            width += run.width;
            const int from = run.pending.charStart;
            int seen = -1;
            for (int c = from; c < run.charEnd; ++c) {
                const int e = extent_[size_t(c)];
                if (e == seen)
                    continue;
                seen = e;
                top = i == 0 && c == from ? extents_[size_t(e)].first : std::min(top, extents_[size_t(e)].first);
                bottom =
                    i == 0 && c == from ? extents_[size_t(e)].second : std::max(bottom, extents_[size_t(e)].second);
            }
            if (run.reshaped) {
                top = std::min(top, run.top);
                bottom = std::max(bottom, run.bottom);
            }
        }
        out.width = int(std::min<long long>(width, 1 << 30));
        out.height = bottom - top;
    }
    if (line_.empty())
        return false;
    sink(out);
    return true;
}

bool Breaker::Break(const std::function<void(const WrappedLine&)>& sink)
{
    for (const Paragraph& par : paragraphs_) {
        if (par.firstItem == par.endItem) {
            WrappedLine empty;
            empty.startIndex = par.startIndex;
            empty.rtl = par.rtl;
            empty.height = par.emptyHeight;
            sink(empty);
            continue;
        }
        queue_.clear();
        for (int i = par.endItem - 1; i >= par.firstItem; --i)
            queue_.push_back(Pending{i, items_[size_t(i)].charStart, false});
        startOffset_ = items_[size_t(par.firstItem)].charStart;
        headShaped_ = false;
        hyphenWidth_ = &par == &paragraphs_.front() ? firstHyphen_ : -1;
        while (!queue_.empty())
            if (!ProcessLine(par, sink))
                return false;
    }
    return true;
}

} // namespace

WrapEngine SetWrapEngine(WrapEngine engine)
{
    const WrapEngine was = tEngine;
    tEngine = engine;
    return was;
}

WrapEngine CurrentWrapEngine()
{
    return tEngine;
}

namespace {

// The direction of the first strong character, as pango's layout finds a paragraph's.
PangoDirection BaseDirection(const char* text, int length)
{
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    return pango_find_base_dir(text, length);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

} // namespace

namespace {

constexpr char kLineSeparatorBytes[] = "\xE2\x80\xA8";
constexpr size_t kLineSeparatorLength = sizeof kLineSeparatorBytes - 1;

// Lines of at most this many distinct pieces are kept for use again, and a group ends before a
// run of pieces known so long.
constexpr size_t kMaxKeptPieces = 1 << 16;
constexpr size_t kKnownRun = 16;

} // namespace

bool StandsAlone(gunichar c)
{
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    const PangoBidiType type = pango_bidi_type_for_unichar(c);
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (type != PANGO_BIDI_TYPE_L && type != PANGO_BIDI_TYPE_R && type != PANGO_BIDI_TYPE_AL)
        return false;
    const GUnicodeScript script = g_unichar_get_script(c);
    return script != G_UNICODE_SCRIPT_COMMON && script != G_UNICODE_SCRIPT_INHERITED &&
           script != G_UNICODE_SCRIPT_UNKNOWN;
}

namespace {

// Whether [from, to) holds an explicit bidi embedding, override or isolate, whose reach a part
// of its paragraph laid out alone would not see.
bool HasBidiControls(const char* from, const char* to)
{
    for (const char* p = from; (p = static_cast<const char*>(memchr(p, 0xE2, size_t(to - p)))) && to - p >= 3; ++p) {
        const auto second = static_cast<unsigned char>(p[1]), third = static_cast<unsigned char>(p[2]);
        if ((second == 0x80 && third >= 0xAA && third <= 0xAE) || (second == 0x81 && third >= 0xA6 && third <= 0xA9))
            return true;
    }
    return false;
}

// A piece of a paragraph between two line separators, [start, end) with the second separator:
// letters that stand alone, after a separator that follows one and before one such letter. Its
// lines start after the first separator and end at the second whatever the text around it, and
// depend on nothing but its own characters and its paragraph's direction: the separators end
// bidi runs of neutrals, items, scripts, words and line-break rules, and stop the joining of
// letters, which is all that shaping sees of the text around a run. Such pieces met again take
// the lines found for the first.
struct SeparatedPiece {
    size_t start = 0, end = 0;
    bool rtl = false;
};

struct PieceKey {
    std::string_view bytes;
    bool rtl = false;
    bool operator==(const PieceKey& other) const { return bytes == other.bytes && rtl == other.rtl; }
};

struct PieceKeyHash {
    size_t operator()(const PieceKey& key) const { return std::hash<std::string_view>()(key.bytes) ^ size_t(key.rtl); }
};

// The pieces of text in order; none in a paragraph with explicit bidi controls.
std::vector<SeparatedPiece> FindPieces(const std::string& text)
{
    std::vector<SeparatedPiece> pieces;
    const char* data = text.data();
    const size_t size = text.size();
    auto before = [&](size_t at) { return g_utf8_get_char(g_utf8_prev_char(data + at)); };
    auto standsAloneAt = [&](size_t at) { return at < size && StandsAlone(g_utf8_get_char(data + at)); };
    for (size_t at = 0; at < size;) {
        int delimiter = 0, next = 0;
        pango_find_paragraph_boundary(data + at, int(size - at), &delimiter, &next);
        const size_t paragraphEnd = at + size_t(delimiter);
        const std::string_view paragraph(data + at, size_t(delimiter));
        size_t separator = paragraph.find(kLineSeparatorBytes);
        if (separator != std::string_view::npos && !HasBidiControls(data + at, data + paragraphEnd)) {
            const bool rtl = BaseDirection(data + at, delimiter) == PANGO_DIRECTION_RTL;
            for (;;) {
                const size_t first = at + separator;
                const size_t following = paragraph.find(kLineSeparatorBytes, separator + kLineSeparatorLength);
                if (following == std::string_view::npos)
                    break;
                const size_t start = first + kLineSeparatorLength, stop = at + following;
                const size_t pieceEnd = stop + kLineSeparatorLength;
                bool alone = first > at && start < stop && StandsAlone(before(first)) && pieceEnd < paragraphEnd &&
                             standsAloneAt(pieceEnd);
                for (const char* p = data + start; alone && p < data + stop; p = g_utf8_next_char(p))
                    alone = StandsAlone(g_utf8_get_char(p));
                if (alone)
                    pieces.push_back(SeparatedPiece{start, pieceEnd, rtl});
                separator = following;
            }
        }
        if (next <= 0 || at + size_t(next) >= size)
            break;
        at += size_t(next);
    }
    return pieces;
}

// Puts back the layout's width and tab stops as they were when made (no tab stops of its own).
class WidthGuard {
public:
    explicit WidthGuard(PangoLayout* layout) : layout_(layout), width_(pango_layout_get_width(layout)) {}
    ~WidthGuard()
    {
        pango_layout_set_tabs(layout_, nullptr);
        pango_layout_set_width(layout_, width_);
        if (tabs_)
            pango_tab_array_free(tabs_);
    }
    WidthGuard(const WidthGuard&) = delete;
    WidthGuard& operator=(const WidthGuard&) = delete;
    // Half the widest width pango takes, whose tab stops stay within what it counts in.
    void Wide()
    {
        if (!tabs_)
            tabs_ = pango_tab_array_new_with_positions(1, TRUE, PANGO_TAB_LEFT, 1);
        pango_layout_set_tabs(layout_, tabs_);
        pango_layout_set_width(layout_, INT_MAX / 2);
    }
    void Unwrapped()
    {
        pango_layout_set_tabs(layout_, nullptr);
        pango_layout_set_width(layout_, -1);
    }

private:
    PangoLayout* layout_;
    int width_;
    PangoTabArray* tabs_ = nullptr;
};

// Puts back the layout's direction as it was when made.
class DirectionGuard {
public:
    explicit DirectionGuard(PangoLayout* layout)
        : layout_(layout), context_(pango_layout_get_context(layout)), base_(pango_context_get_base_dir(context_)),
          auto_(pango_layout_get_auto_dir(layout))
    {
    }
    ~DirectionGuard() { Set(auto_, base_); }
    DirectionGuard(const DirectionGuard&) = delete;
    DirectionGuard& operator=(const DirectionGuard&) = delete;
    // Paragraphs take their direction from their text (neutral ones from those before them), or
    // all the given one.
    void Automatic() { Set(auto_, base_); }
    void Fixed(bool rtl) { Set(FALSE, rtl ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR); }

private:
    void Set(gboolean automatic, PangoDirection base)
    {
        if (pango_layout_get_auto_dir(layout_) == automatic && pango_context_get_base_dir(context_) == base)
            return;
        pango_context_set_base_dir(context_, base);
        pango_layout_set_auto_dir(layout_, automatic);
        pango_layout_context_changed(layout_);
    }
    PangoLayout* layout_;
    PangoContext* context_;
    PangoDirection base_;
    gboolean auto_;
};

} // namespace

namespace {

// The breaking of a whole text a group of paragraphs at a time (WrapParagraphs). Pango's layout of
// many paragraphs takes time that grows with the square of their number, and the paragraphs break
// into lines each on its own: they are laid out in groups. A group ends before a paragraph with a
// direction of its own, which does not take its direction from the paragraphs before it.
//
// A paragraph of pieces (a long word cut to fit a narrow box) is also laid out a group at a time,
// a group ending before a piece: after some kilobytes, or before a piece whose lines are known
// (pango lays out each piece as a line of its own, some microseconds each). A group that starts
// inside a paragraph runs in the paragraph's direction, over the neutral paragraphs after it, to
// the next paragraph with a direction of its own.
class GroupBreaker {
public:
    GroupBreaker(PangoLayout* layout, const std::string& text, PangoAttrList* attrs, int width,
                 const std::function<void(const WrappedLine&)>& line)
        : layout_(layout), data_(text.data()), size_(text.size()), attrs_(attrs), width_(width), line_(line),
          pieces_(FindPieces(text)), direction_(layout), widthGuard_(layout)
    {
    }
    bool Run();

private:
    static constexpr int kGroupParagraphs = 32;
    static constexpr size_t kGroupBytes = 4096;

    PieceKey KeyOf(const SeparatedPiece& piece) const
    {
        return PieceKey{std::string_view(data_ + piece.start, piece.end - piece.start), piece.rtl};
    }
    const std::vector<WrappedLine>* LinesOf(const SeparatedPiece& piece) const
    {
        if (known_.empty())
            return nullptr;
        auto found = known_.find(KeyOf(piece));
        return found == known_.end() ? nullptr : &found->second;
    }
    void Boundary(size_t at, int* delimiter, int* next);
    void LayOutUnwrapped();
    void FindGroupEnd();
    void CutBeforePieces();
    bool BreakGroup();
    void ReplayKnownPieces();

    PangoLayout* layout_;
    const char* data_;
    size_t size_;
    PangoAttrList* attrs_;
    int width_;
    const std::function<void(const WrappedLine&)>& line_;
    const std::vector<SeparatedPiece> pieces_;
    std::unordered_map<PieceKey, std::vector<WrappedLine>, PieceKeyHash> known_;
    DirectionGuard direction_;
    WidthGuard widthGuard_;

    // The bounds of the last paragraph found from a point in it: a group may start inside a long
    // paragraph many times.
    size_t foundStart_ = 0, foundDelimiter_ = 0, foundNext_ = 0;
    bool found_ = false;

    // The group: from start_ to end_, the paragraph after it at at_; whether it ends before a
    // neutral paragraph, before a piece (cut_, the first piece from which lines are known, when
    // cutInside_), and is the text's last.
    size_t start_ = 0, end_ = 0, at_ = 0;
    size_t nextPiece_ = 0; // the first piece at or after start_
    size_t cut_ = 0;
    bool neutralNext_ = false, cutInside_ = false, last_ = false;
    // Whether the group runs in one direction (starting inside a paragraph, or at a neutral one
    // after such a group), which, and the hyphen width its first paragraph has found.
    bool fixed_ = false, fixedRtl_ = false;
    int firstHyphen_ = -1;
};

// Lays out the group a line a paragraph (and a line after each line separator). Pango places each
// tab of a line laid out without a width from the sum of the widths of all that is before it on the
// line, in time quadratic in a paragraph's tabs; in a line of some width it keeps what is left of
// it. So a group with tabs is laid out in a width wider than any line should need, with a tab stop
// every pixel (the breaker places tabs itself and reads only the other characters' widths), and
// again without a width if a line wraps even so.
void GroupBreaker::LayOutUnwrapped()
{
    const char* text = pango_layout_get_text(layout_);
    if (!strchr(text, '\t')) {
        widthGuard_.Unwrapped();
        return;
    }
    widthGuard_.Wide();
    const PangoLayoutLine* before = nullptr;
    for (GSList* l = pango_layout_get_lines_readonly(layout_); l; l = l->next) {
        const auto* line = static_cast<const PangoLayoutLine*>(l->data);
        const bool separated = before && before->length >= int(kLineSeparatorLength) &&
                               std::string_view(text + before->start_index + before->length - kLineSeparatorLength,
                                                kLineSeparatorLength) == kLineSeparatorBytes;
        if (!line->is_paragraph_start && !separated) {
            widthGuard_.Unwrapped();
            return;
        }
        before = line;
    }
}

void GroupBreaker::Boundary(size_t at, int* delimiter, int* next)
{
    if (!found_ || at < foundStart_ || at > foundDelimiter_) {
        pango_find_paragraph_boundary(data_ + at, int(size_ - at), delimiter, next);
        foundStart_ = at;
        foundDelimiter_ = at + size_t(*delimiter);
        foundNext_ = at + size_t(*next);
        found_ = true;
        return;
    }
    *delimiter = int(foundDelimiter_ - at);
    *next = int(foundNext_ - at);
}

// The group's end by its paragraphs: after kGroupParagraphs or kGroupBytes, before a paragraph
// with a direction of its own (or, in a group of one direction, before a neutral one once full).
void GroupBreaker::FindGroupEnd()
{
    end_ = size_;
    at_ = start_;
    neutralNext_ = false;
    for (int count = 1;; ++count) {
        int delimiter = 0, next = 0;
        Boundary(at_, &delimiter, &next);
        if (at_ + size_t(next) >= size_) {
            end_ = size_; // the last paragraph, or an empty one after a final separator
            return;
        }
        const size_t after = at_ + size_t(next);
        const bool full = count >= kGroupParagraphs || after - start_ >= kGroupBytes;
        if (fixed_ || full) {
            int nextDelimiter = 0, nextNext = 0;
            Boundary(after, &nextDelimiter, &nextNext);
            const bool own = BaseDirection(data_ + after, nextDelimiter) != PANGO_DIRECTION_NEUTRAL;
            if (own || (fixed_ && full)) {
                end_ = at_ + size_t(delimiter);
                at_ = after;
                neutralNext_ = !own;
                return;
            }
        }
        at_ = after;
    }
}

// The group ends sooner before a piece some way on, or before a run of pieces whose lines are
// known, long enough to be worth the end of a group and the start of another.
void GroupBreaker::CutBeforePieces()
{
    cut_ = nextPiece_;
    while (cut_ < pieces_.size() && pieces_[cut_].start < end_ && pieces_[cut_].start < start_ + kGroupBytes) {
        size_t k = cut_;
        while (k < pieces_.size() && k - cut_ < kKnownRun && (k == cut_ || pieces_[k].start == pieces_[k - 1].end) &&
               LinesOf(pieces_[k]))
            ++k;
        if (k - cut_ == kKnownRun)
            break;
        // A run from any piece up to k would stop where this one did.
        cut_ = std::max(k, cut_ + 1);
    }
    cutInside_ = cut_ < pieces_.size() && pieces_[cut_].start < end_;
    if (cutInside_)
        end_ = pieces_[cut_].start;
    last_ = end_ == size_;
}

// Lays out the group unwrapped in its direction and hands on its lines, keeping those of the
// pieces inside it.
bool GroupBreaker::BreakGroup()
{
    // A paragraph that starts with a mark follows text that the shaper sees before it, and alone
    // at the start of a layout it would be shaped on a dotted circle: the group is laid out from
    // the separator before it, whose empty paragraph gives no line.
    size_t from = start_;
    if (start_ > 0 && g_unichar_ismark(g_utf8_get_char(data_ + start_))) {
        if (data_[start_ - 1] == '\n' || data_[start_ - 1] == '\r')
            from = start_ - 1;
        else if (start_ >= 3 && std::string_view(data_ + start_ - 3, 3) == "\xE2\x80\xA9")
            from = start_ - 3;
    }
    bool skipLine = from < start_;
    pango_layout_set_attributes(layout_, attrs_);
    if (fixed_) {
        direction_.Fixed(fixedRtl_);
    } else if (start_ == 0 && end_ < size_ && BaseDirection(data_, int(end_)) == PANGO_DIRECTION_NEUTRAL) {
        // Neutral paragraphs at the start of the text take the direction of its first strong
        // character, which lies past this group.
        const PangoDirection first = BaseDirection(data_ + end_, int(std::min<size_t>(size_ - end_, INT_MAX)));
        if (first == PANGO_DIRECTION_NEUTRAL)
            direction_.Automatic();
        else
            direction_.Fixed(first == PANGO_DIRECTION_RTL);
    } else {
        direction_.Automatic();
    }
    pango_layout_set_text(layout_, data_ + from, int(end_ - from));
    LayOutUnwrapped();
    Breaker breaker(layout_, width_, !last_, firstHyphen_);
    if (!breaker.Gather())
        return false;
    // The lines of the pieces inside the group are kept, when their breaking did not ask for the
    // paragraph's hyphen width.
    size_t piece = nextPiece_;
    std::vector<WrappedLine> pieceLines;
    bool inPiece = false;
    long long usesBefore = 0, usesAtPiece = 0;
    const bool done = breaker.Break([&](const WrappedLine& part) {
        if (skipLine) {
            skipLine = false;
            return;
        }
        WrappedLine moved = part;
        moved.startIndex += int(from);
        line_(moved);
        const size_t lineStart = size_t(moved.startIndex), lineEnd = lineStart + size_t(moved.length);
        const long long uses = breaker.HyphenUses();
        while (piece < cut_ && pieces_[piece].end <= lineStart)
            ++piece;
        if (!inPiece && piece < cut_ && pieces_[piece].start == lineStart) {
            inPiece = true;
            pieceLines.clear();
            usesAtPiece = usesBefore;
        }
        if (inPiece) {
            const SeparatedPiece& p = pieces_[piece];
            WrappedLine relative = moved;
            relative.startIndex -= int(p.start);
            pieceLines.push_back(relative);
            inPiece = lineEnd < p.end && moved.rtl == p.rtl;
            if (lineEnd == p.end && moved.rtl == p.rtl && uses == usesAtPiece && known_.size() < kMaxKeptPieces)
                known_.emplace(KeyOf(p), pieceLines);
        }
        usesBefore = uses;
    });
    if (!done)
        return false;
    firstHyphen_ = breaker.ParagraphHyphen();
    return true;
}

// The known pieces from the cut on give their lines again; the next group starts after them, in
// their paragraph's direction.
void GroupBreaker::ReplayKnownPieces()
{
    fixedRtl_ = pieces_[cut_].rtl;
    size_t pos = pieces_[cut_].start;
    while (cut_ < pieces_.size() && pieces_[cut_].start == pos) {
        const std::vector<WrappedLine>* lines = LinesOf(pieces_[cut_]);
        if (!lines)
            break;
        for (const WrappedLine& relative : *lines) {
            WrappedLine moved = relative;
            moved.startIndex += int(pos);
            line_(moved);
        }
        pos = pieces_[cut_].end;
        ++cut_;
    }
    start_ = pos;
    nextPiece_ = cut_;
    fixed_ = true;
}

bool GroupBreaker::Run()
{
    for (;;) {
        FindGroupEnd();
        CutBeforePieces();
        if (!(cutInside_ && end_ == start_) && !BreakGroup())
            return false;
        if (last_)
            return true;
        if (cutInside_) {
            ReplayKnownPieces();
            continue;
        }
        // A neutral paragraph after a group of one direction takes that direction.
        start_ = at_;
        firstHyphen_ = -1;
        fixed_ = neutralNext_;
        while (nextPiece_ < pieces_.size() && pieces_[nextPiece_].start < start_)
            ++nextPiece_;
    }
}

} // namespace

bool WrapParagraphs(PangoLayout* layout, const std::string& text, PangoAttrList* attrs, int width,
                    const std::function<void(const WrappedLine&)>& line)
{
    GroupBreaker groups(layout, text, attrs, width, line);
    return groups.Run();
}

} // namespace vistrel::Gdiplus::text
