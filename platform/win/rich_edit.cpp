/*
 * Implements a rich text edit control over a document held in memory. The text is a string of
 * UTF-16 units with "\r" as paragraph end, beside a list of equal length that gives each unit's
 * index into a table of formats, whose entry 0 is the default. Typing, pasting, streaming in and
 * WM_SETTEXT all end in Insert, which replaces the selection in both lists and calls Changed to
 * refresh the window text and tell the parent. An undoable edit calls RememberForUndo first, while
 * the old state is still there. DefWindowProc maps window messages onto the same methods.
 */
#include "platform/win/rich_edit.h"

#include "platform/base/text_encoding.h"
#include "platform/win/clipboard.h"
#include "platform/win/cursor.h"
#include "platform/win/dc.h"
#include "platform/win/window_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Each step is a copy of the whole document, so this count also limits how much memory the history
// takes.
constexpr size_t kUndoSteps = 100;
constexpr LONG kChunk = 4096;

const char* kRtfFormatName = "Rich Text Format";

// cf's masked fields laid over into.
CHARFORMAT Merge(CHARFORMAT into, const CHARFORMAT& cf)
{
    const DWORD effects = CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT | CFE_PROTECTED;
    // The CFE_ and CFM_ values of these effects are the same bits, so the mask picks the effects
    // directly. With only CFM_BOLD in the mask, an italic format gains or loses bold and stays
    // italic.
    DWORD bits = cf.dwMask & effects;
    into.dwEffects = (into.dwEffects & ~bits) | (cf.dwEffects & bits);
    if (cf.dwMask & CFM_COLOR) {
        into.crTextColor = cf.crTextColor;
        into.dwEffects = (into.dwEffects & ~CFE_AUTOCOLOR) | (cf.dwEffects & CFE_AUTOCOLOR);
    }
    if ((cf.dwMask & CFM_SIZE) && cf.yHeight > 0)
        into.yHeight = cf.yHeight;
    if (cf.dwMask & CFM_OFFSET)
        into.yOffset = cf.yOffset;
    if (cf.dwMask & CFM_CHARSET)
        into.bCharSet = cf.bCharSet;
    if (cf.dwMask & CFM_FACE) {
        std::memset(into.szFaceName, 0, sizeof into.szFaceName);
        // One byte less than the field is copied after clearing it, so the name ends in a zero
        // even when the caller's fills the array.
        std::memcpy(into.szFaceName, cf.szFaceName, sizeof into.szFaceName - 1);
    }
    into.dwMask = CFM_ALL;
    into.cbSize = sizeof(CHARFORMAT);
    return into;
}

bool Same(const CHARFORMAT& a, const CHARFORMAT& b)
{
    return a.dwEffects == b.dwEffects && a.yHeight == b.yHeight && a.yOffset == b.yOffset &&
           a.crTextColor == b.crTextColor && a.bCharSet == b.bCharSet &&
           std::strncmp(a.szFaceName, b.szFaceName, sizeof a.szFaceName) == 0;
}

// Plain text bytes (UTF-8, else a legacy code page) with any line end turned into "\r".
std::u16string PlainUnits(const std::string& bytes)
{
    std::string utf8 = vistrel::IsValidUtf8(bytes) ? bytes : vistrel::LegacyBytesToUtf8(bytes);
    std::u16string u = vistrel::Utf8ToUtf16(utf8), out;
    out.reserve(u.size());
    for (size_t i = 0; i < u.size(); ++i) {
        if (u[i] == u'\r' && i + 1 < u.size() && u[i + 1] == u'\n')
            continue; // the "\n" that follows gives the paragraph end
        out.push_back(u[i] == u'\n' ? u'\r' : u[i]);
    }
    return out;
}

// Reverses the line ends of PlainUnits: "a\rb" is three units in the document but four bytes here,
// so document positions are not byte offsets.
std::string PlainBytes(const std::u16string& units)
{
    std::string out;
    std::u16string piece;
    for (char16_t u : units) {
        if (u == u'\r')
            piece += u"\r\n";
        else
            piece.push_back(u);
    }
    out = vistrel::Utf16ToUtf8(reinterpret_cast<const uint16_t*>(piece.data()), piece.size());
    return out;
}

} // namespace

CRichEditCtrl::CRichEditCtrl()
{
    // Entry 0 must exist from the start, as TypingFormat, FormatIndex and painting read it without
    // a check. A yHeight of 200 twips is 10 points.
    CHARFORMAT cf;
    cf.dwMask = CFM_ALL;
    cf.dwEffects = CFE_AUTOCOLOR;
    cf.yHeight = 200;
    std::strncpy(cf.szFaceName, "Arial", sizeof cf.szFaceName - 1);
    m_formats.push_back(cf);
}

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("RichEdit20A", "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// Returns the index of an equal entry, adding one when there is none. Entries must not be removed
// or moved, because m_charFormats and the undo snapshots hold indices into the table.
uint16_t CRichEditCtrl::FormatIndex(const CHARFORMAT& cf)
{
    for (size_t k = 0; k < m_formats.size(); ++k)
        if (Same(m_formats[k], cf))
            return uint16_t(k);
    if (m_formats.size() >= 0xFFFF)
        return 0; // out of distinct formats: the default one
    m_formats.push_back(Merge(m_formats[0], [&] {
        CHARFORMAT all = cf;
        all.dwMask = CFM_ALL;
        return all;
    }()));
    return uint16_t(m_formats.size() - 1);
}

// A format chosen at the caret wins; otherwise new text continues the format of the unit before
// the selection. For a selection from 5 to 8 that is unit 4; at position 0 it is the default.
CHARFORMAT CRichEditCtrl::TypingFormat() const
{
    if (m_typingSet)
        return m_typing;
    long at = std::min(m_selStart, m_selEnd);
    if (at > 0 && size_t(at) <= m_charFormats.size())
        return m_formats[m_charFormats[size_t(at - 1)]];
    return m_formats[0];
}

// Call this before changing the document, since it copies the state as it stands. A new edit
// clears the redo list, whose snapshots would otherwise overwrite that edit.
void CRichEditCtrl::RememberForUndo()
{
    m_undo.push_back(Snapshot{m_units, m_charFormats, m_selStart, m_selEnd});
    if (m_undo.size() > kUndoSteps)
        m_undo.erase(m_undo.begin());
    m_redo.clear();
}

// SendMessage runs the parent's handler before this returns, so the text and format lists must
// already agree when Changed is called.
void CRichEditCtrl::Changed()
{
    m_text = PlainBytes(m_units); // the window text
    Invalidate();
    vistrel::Backend().WindowChanged(this);
    if ((m_eventMask & ENM_CHANGE) && GetParent())
        GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID()), WORD(EN_CHANGE)), LPARAM(m_hWnd));
}

// formats needs one index for each unit of text, or the two lists drift apart and later lookups go
// wrong. Replacing positions 1 to 3 of "abcd" by "X" gives "aXd" with the caret at 2. No undo
// state is saved here; that is the caller's part.
void CRichEditCtrl::Insert(const std::u16string& text, const std::vector<uint16_t>& formats)
{
    long a = std::min(m_selStart, m_selEnd), b = std::max(m_selStart, m_selEnd);
    m_units.replace(size_t(a), size_t(b - a), text);
    m_charFormats.erase(m_charFormats.begin() + a, m_charFormats.begin() + b);
    m_charFormats.insert(m_charFormats.begin() + a, formats.begin(), formats.end());
    m_selStart = m_selEnd = a + long(text.size());
    m_typingSet = false;
    Changed();
}

void CRichEditCtrl::InsertTyped(const std::u16string& text)
{
    long a = std::min(m_selStart, m_selEnd), b = std::max(m_selStart, m_selEnd);
    // The selected units are about to go, so they do not count: with a limit of 10 and 10 units, 2
    // of them selected, one typed unit passes as 9. Text over the limit is refused whole, without
    // an undo step.
    if (m_units.size() - size_t(b - a) + text.size() > m_limit)
        return;
    RememberForUndo();
    uint16_t f = FormatIndex(TypingFormat());
    Insert(text, std::vector<uint16_t>(text.size(), f));
}

void CRichEditCtrl::InsertRtfOrText(const std::string& bytes, bool rtf)
{
    if (rtf) {
        std::u16string text;
        std::vector<CHARFORMAT> formats;
        if (!vistrel::ReadRtf(bytes, m_formats[0], text, formats))
            return;
        std::vector<uint16_t> idx;
        idx.reserve(formats.size());
        for (const CHARFORMAT& cf : formats)
            idx.push_back(FormatIndex(cf));
        Insert(text, idx);
    } else {
        std::u16string text = PlainUnits(bytes);
        Insert(text, std::vector<uint16_t>(text.size(), FormatIndex(TypingFormat())));
    }
}

// Reads the whole stream and parses it before touching the document, so malformed RTF or too much
// data leaves the text and the undo history as they were. Without SFF_SELECTION everything is
// replaced, the history is dropped and the caret goes to the start.
long CRichEditCtrl::StreamIn(int nFormat, EDITSTREAM& es)
{
    es.dwError = 0;
    if (!es.pfnCallback)
        return 0;
    std::string bytes;
    BYTE buf[kChunk];
    for (;;) {
        LONG got = 0;
        DWORD err = es.pfnCallback(es.dwCookie, buf, kChunk, &got);
        // An error ends the reading, but the bytes received before it are still processed.
        if (err) {
            es.dwError = err;
            break;
        }
        if (got <= 0)
            break;
        got = std::min(got, kChunk); // a callback claiming more than it was given is not believed
        if (bytes.size() + size_t(got) > kMaxStreamBytes) {
            es.dwError = kStreamMalformed;
            return 0;
        }
        bytes.append(reinterpret_cast<const char*>(buf), size_t(got));
    }
    const bool rtf = (nFormat & SF_RTF) != 0;
    std::u16string text;
    std::vector<CHARFORMAT> formats;
    if (rtf && !vistrel::ReadRtf(bytes, m_formats[0], text, formats)) {
        es.dwError = kStreamMalformed;
        return 0;
    }
    if (nFormat & SFF_SELECTION) {
        RememberForUndo();
    } else {
        EmptyUndoBuffer();
        m_selStart = 0;
        // Selecting everything makes Insert replace the whole document.
        m_selEnd = long(m_units.size());
    }
    if (rtf) {
        std::vector<uint16_t> idx;
        idx.reserve(formats.size());
        for (const CHARFORMAT& cf : formats)
            idx.push_back(FormatIndex(cf));
        Insert(text, idx);
    } else {
        text = PlainUnits(bytes);
        CHARFORMAT cf = (nFormat & SFF_SELECTION) ? TypingFormat() : m_formats[0];
        Insert(text, std::vector<uint16_t>(text.size(), FormatIndex(cf)));
    }
    if (!(nFormat & SFF_SELECTION))
        m_selStart = m_selEnd = 0;
    return long(text.size());
}

std::string CRichEditCtrl::RtfOf(long from, long to) const
{
    // WriteRtf gets one pointer per unit. They point into m_formats, so they are good only until
    // that table grows.
    std::vector<const CHARFORMAT*> formats;
    for (long k = from; k < to; ++k)
        formats.push_back(&m_formats[m_charFormats[size_t(k)]]);
    if (formats.empty())
        return vistrel::WriteRtf(u"", {});
    return vistrel::WriteRtf(m_units.substr(size_t(from), size_t(to - from)), formats);
}

long CRichEditCtrl::StreamOut(int nFormat, EDITSTREAM& es)
{
    es.dwError = 0;
    if (!es.pfnCallback)
        return 0;
    long from = 0, to = long(m_units.size());
    if (nFormat & SFF_SELECTION) {
        from = std::min(m_selStart, m_selEnd);
        to = std::max(m_selStart, m_selEnd);
    }
    std::string out =
        (nFormat & SF_RTF) ? RtfOf(from, to) : PlainBytes(m_units.substr(size_t(from), size_t(to - from)));
    // The callback may take less than it is offered: after 1000 of 4096 bytes the next call starts
    // at byte 1000. A count of zero stops the output, and a count above n is cut to n so that pos
    // cannot pass the end.
    size_t pos = 0;
    while (pos < out.size()) {
        LONG n = LONG(std::min<size_t>(out.size() - pos, size_t(kChunk)));
        LONG written = 0;
        DWORD err = es.pfnCallback(es.dwCookie, reinterpret_cast<BYTE*>(out.data() + pos), n, &written);
        if (err) {
            es.dwError = err;
            break;
        }
        if (written <= 0)
            break;
        pos += size_t(std::min(written, n));
    }
    return to - from;
}

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& cf)
{
    CHARFORMAT old = m_formats[0];
    // Text carrying index 0 takes on the new default at once, because the entry itself changes. A
    // typing format still equal to the old default moves along with it; any other choice is kept.
    m_formats[0] = Merge(m_formats[0], cf);
    if (m_typingSet && Same(m_typing, old))
        m_typing = m_formats[0];
    Invalidate();
    return TRUE;
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& cf) const
{
    cf = m_formats[0];
    cf.dwMask = CFM_ALL;
    return cf.dwMask;
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& cf)
{
    long a = std::min(m_selStart, m_selEnd), b = std::max(m_selStart, m_selEnd);
    // With nothing selected no text changes and no undo step is made; the format waits in m_typing
    // until an Insert uses it or SetSel drops it.
    if (a == b) {
        m_typing = Merge(TypingFormat(), cf);
        m_typingSet = true;
        return TRUE;
    }
    RememberForUndo();
    for (long k = a; k < b; ++k) {
        // Merging unit by unit keeps what the mask leaves out: bold applied over an italic and a
        // plain letter gives bold italic and bold.
        CHARFORMAT merged = Merge(m_formats[m_charFormats[size_t(k)]], cf);
        m_charFormats[size_t(k)] = FormatIndex(merged);
    }
    Changed();
    return TRUE;
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& cf) const
{
    long a = std::min(m_selStart, m_selEnd), b = std::max(m_selStart, m_selEnd);
    if (a == b) {
        cf = TypingFormat();
        cf.dwMask = CFM_ALL;
        return cf.dwMask;
    }
    cf = m_formats[m_charFormats[size_t(a)]];
    // Starts with all bits and clears the one for each attribute below that differs from the first
    // selected unit. For a bold and a plain letter CFM_BOLD goes, while cf still holds the first
    // unit's value, so callers must look at the mask.
    DWORD mask = CFM_ALL;
    for (long k = a + 1; k < b; ++k) {
        const CHARFORMAT& o = m_formats[m_charFormats[size_t(k)]];
        for (DWORD e : {CFE_BOLD, CFE_ITALIC, CFE_UNDERLINE, CFE_STRIKEOUT, CFE_PROTECTED})
            if ((o.dwEffects & e) != (cf.dwEffects & e))
                mask &= ~e;
        if (o.yHeight != cf.yHeight)
            mask &= ~CFM_SIZE;
        if (o.crTextColor != cf.crTextColor || (o.dwEffects & CFE_AUTOCOLOR) != (cf.dwEffects & CFE_AUTOCOLOR))
            mask &= ~CFM_COLOR;
        if (std::strncmp(o.szFaceName, cf.szFaceName, sizeof cf.szFaceName) != 0)
            mask &= ~CFM_FACE;
    }
    cf.dwMask = mask;
    return mask;
}

// Positions past the text are cut to its length, and a negative end means the end of the text: in
// 10 units, (4, -1) selects 4 to 10. The ends may be stored in reverse order, which is why other
// methods take their min and max. A pending typing format is dropped.
void CRichEditCtrl::SetSel(long nStartChar, long nEndChar)
{
    const long len = long(m_units.size());
    if (nStartChar < 0) {
        // (-1, any): no selection, the caret at the end of the old one.
        long caret = std::max(m_selStart, m_selEnd);
        m_selStart = m_selEnd = caret;
    } else {
        m_selStart = std::min(nStartChar, len);
        m_selEnd = nEndChar < 0 ? len : std::min(nEndChar, len);
    }
    m_typingSet = false;
    vistrel::Backend().WindowChanged(this);
}

std::vector<CRichEditCtrl::FormatRun> CRichEditCtrl::FormatRuns() const
{
    std::vector<FormatRun> runs;
    for (size_t k = 0; k < m_units.size(); ++k) {
        uint16_t f = m_charFormats[k];
        // A run ends where the index changes: indices 0 0 2 0 give three runs.
        if (runs.empty() || k == 0 || m_charFormats[k - 1] != f)
            runs.push_back(FormatRun{u"", m_formats[f]});
        runs.back().text.push_back(m_units[k]);
    }
    return runs;
}

void CRichEditCtrl::GetSel(long& nStartChar, long& nEndChar) const
{
    nStartChar = std::min(m_selStart, m_selEnd);
    nEndChar = std::max(m_selStart, m_selEnd);
}

CString CRichEditCtrl::GetSelText() const
{
    long a, b;
    GetSel(a, b);
    return CString(PlainBytes(m_units.substr(size_t(a), size_t(b - a))));
}

std::string CRichEditCtrl::GetPlainText() const
{
    return PlainBytes(m_units);
}

void CRichEditCtrl::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo)
{
    // Snapshots hold whole documents, so undoing past an unrecorded replacement would wipe it out;
    // without bCanUndo the history is dropped instead.
    if (bCanUndo)
        RememberForUndo();
    else
        EmptyUndoBuffer();
    std::u16string text = PlainUnits(lpszNewText ? lpszNewText : "");
    Insert(text, std::vector<uint16_t>(text.size(), FormatIndex(TypingFormat())));
}

BOOL CRichEditCtrl::SetReadOnly(BOOL bReadOnly)
{
    // The read-only state is held twice, as a window style and as an option bit, and both change
    // here so that they agree. SetOptions relies on this after altering the bits.
    ModifyStyle(bReadOnly ? 0 : ES_READONLY, bReadOnly ? ES_READONLY : 0);
    m_options = bReadOnly ? (m_options | ECO_READONLY) : (m_options & ~ECO_READONLY);
    return TRUE;
}

COLORREF CRichEditCtrl::SetBackgroundColor(BOOL bSysColor, COLORREF cr)
{
    COLORREF old = m_background;
    m_background = bSysColor ? GetSysColor(COLOR_WINDOW) : cr;
    Invalidate();
    return old;
}

DWORD CRichEditCtrl::SetEventMask(DWORD dwEventMask)
{
    DWORD old = m_eventMask;
    m_eventMask = dwEventMask;
    return old;
}

UINT CRichEditCtrl::SetOptions(WORD wOp, DWORD dwFlags)
{
    switch (wOp) {
    case ECOOP_SET:
        m_options = dwFlags;
        break;
    case ECOOP_OR:
        m_options |= dwFlags;
        break;
    case ECOOP_AND:
        m_options &= dwFlags;
        break;
    case ECOOP_XOR:
        m_options ^= dwFlags;
        break;
    default:
        break;
    }
    SetReadOnly((m_options & ECO_READONLY) != 0);
    return m_options;
}

BOOL CRichEditCtrl::CanPaste(UINT nFormat) const
{
    UINT rtf = RegisterClipboardFormat(kRtfFormatName);
    if (nFormat)
        return (nFormat == rtf || nFormat == CF_TEXT) && IsClipboardFormatAvailable(nFormat);
    return IsClipboardFormatAvailable(rtf) || IsClipboardFormatAvailable(CF_TEXT);
}

void CRichEditCtrl::Undo()
{
    if (m_undo.empty())
        return;
    // The present state goes to the redo list before the snapshot replaces it, so Redo can bring
    // it back, selection included.
    m_redo.push_back(Snapshot{m_units, m_charFormats, m_selStart, m_selEnd});
    Snapshot s = std::move(m_undo.back());
    m_undo.pop_back();
    m_units = std::move(s.text);
    m_charFormats = std::move(s.formats);
    m_selStart = s.selStart;
    m_selEnd = s.selEnd;
    Changed();
}

BOOL CRichEditCtrl::Redo()
{
    if (m_redo.empty())
        return FALSE;
    // Pushed directly and not through RememberForUndo, which would clear the redo list being used.
    m_undo.push_back(Snapshot{m_units, m_charFormats, m_selStart, m_selEnd});
    Snapshot s = std::move(m_redo.back());
    m_redo.pop_back();
    m_units = std::move(s.text);
    m_charFormats = std::move(s.formats);
    m_selStart = s.selStart;
    m_selEnd = s.selEnd;
    Changed();
    return TRUE;
}

void CRichEditCtrl::EmptyUndoBuffer()
{
    m_undo.clear();
    m_redo.clear();
}

void CRichEditCtrl::Copy() const
{
    long a, b;
    GetSel(a, b);
    if (a == b || !OpenClipboard(m_hWnd))
        return;
    EmptyClipboard();
    auto put = [](UINT format, const std::string& bytes) {
        // GHND memory is zero-filled, so the extra byte ends the text. Once SetClipboardData has
        // taken the handle the clipboard owns it, so it is not freed here.
        HGLOBAL h = GlobalAlloc(GHND, bytes.size() + 1);
        if (!h)
            return;
        std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
        GlobalUnlock(h);
        SetClipboardData(format, h);
    };
    put(CF_TEXT, PlainBytes(m_units.substr(size_t(a), size_t(b - a))));
    put(RegisterClipboardFormat(kRtfFormatName), RtfOf(a, b));
    CloseClipboard();
}

void CRichEditCtrl::Cut()
{
    if (ReadOnly() || m_selStart == m_selEnd)
        return;
    Copy();
    Clear();
}

void CRichEditCtrl::Paste()
{
    if (ReadOnly() || !OpenClipboard(m_hWnd))
        return;
    UINT rtf = RegisterClipboardFormat(kRtfFormatName);
    bool asRtf = IsClipboardFormatAvailable(rtf);
    auto* h = static_cast<HGLOBAL>(GetClipboardData(asRtf ? rtf : CF_TEXT));
    std::string bytes;
    if (h) {
        const char* p = static_cast<const char*>(GlobalLock(h));
        // The block belongs to the clipboard, so its bytes are copied before CloseClipboard. It
        // may be larger than its text, so the copy stops at the terminator or at the block's size,
        // whichever comes first.
        bytes.assign(p, strnlen(p, GlobalSize(h)));
        GlobalUnlock(h);
    }
    CloseClipboard();
    if (!h)
        return;
    RememberForUndo();
    InsertRtfOrText(bytes, asRtf);
}

void CRichEditCtrl::Clear()
{
    if (ReadOnly() || m_selStart == m_selEnd)
        return;
    RememberForUndo();
    Insert(u"", {});
}

LRESULT CRichEditCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHAR: {
        if (ReadOnly())
            return 0;
        if (wParam == VK_BACK) {
            // With only a caret, the character before it is selected and then removed like any
            // selection. A character above U+FFFF takes two units that must go together: U+1F600
            // is D83D DE00, and removing one would leave half a character. VK_DELETE below does
            // the same forwards.
            if (m_selStart == m_selEnd && m_selStart > 0) {
                long p = m_selStart - 1;
                if (p > 0 && (m_units[size_t(p)] & 0xFC00) == 0xDC00 && (m_units[size_t(p - 1)] & 0xFC00) == 0xD800)
                    --p;
                m_selStart = p;
            }
            if (m_selStart != m_selEnd) {
                RememberForUndo();
                Insert(u"", {});
            }
        } else if (wParam == u'\r' || wParam == u'\t' || wParam >= 0x20) {
            // wParam is taken as a whole code point, so a character above U+FFFF becomes two
            // units. Control characters other than those tested above are ignored.
            std::u16string units = vistrel::Utf8ToUtf16([&] {
                std::string s;
                vistrel::AppendUtf8(s, uint32_t(wParam));
                return s;
            }());
            InsertTyped(units);
        }
        return 0;
    }
    case WM_KEYDOWN: {
        const long len = long(m_units.size());
        switch (wParam) {
        case VK_DELETE:
            if (!ReadOnly()) {
                if (m_selStart == m_selEnd && m_selEnd < len)
                    m_selEnd += (m_selEnd + 1 < len && (m_units[size_t(m_selEnd)] & 0xFC00) == 0xD800) ? 2 : 1;
                if (m_selStart != m_selEnd) {
                    RememberForUndo();
                    Insert(u"", {});
                }
            }
            return 0;
        case VK_LEFT:
            // A selection collapses to its start without a further step: from 3 to 7 gives 3,
            // while a caret at 5 goes to 4. SetSel reads the -2 as the end of the text, so the
            // next line has to bring the end back.
            SetSel(std::max(0L, std::min(m_selStart, m_selEnd) - (m_selStart == m_selEnd ? 1 : 0)), -2);
            m_selEnd = m_selStart;
            return 0;
        case VK_RIGHT: {
            long to = std::min(len, std::max(m_selStart, m_selEnd) + (m_selStart == m_selEnd ? 1 : 0));
            m_selStart = m_selEnd = to;
            return 0;
        }
        case VK_HOME:
            m_selStart = m_selEnd = 0;
            return 0;
        case VK_END:
            m_selStart = m_selEnd = len;
            return 0;
        default:
            return 0;
        }
    }
    case WM_KEYUP:
        return 0;
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
        return TRUE;
    case WM_SETTEXT:
        EmptyUndoBuffer();
        // This also clears the typing format and puts the selection start at 0, so TypingFormat
        // yields the default and the new text takes it.
        SetSel(0, -1);
        InsertRtfOrText(lParam ? reinterpret_cast<LPCTSTR>(lParam) : "", false);
        m_selStart = m_selEnd = 0;
        return TRUE;
    case WM_CUT:
        Cut();
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        Clear();
        return 0;
    case EM_UNDO:
    case WM_UNDO:
        if (!CanUndo())
            return FALSE;
        Undo();
        return TRUE;
    case EM_REDO:
        return Redo();
    case EM_CANUNDO:
        return CanUndo();
    case EM_CANREDO:
        return CanRedo();
    case EM_CANPASTE:
        return CanPaste(UINT(wParam));
    case EM_SETSEL:
        SetSel(long(int(wParam)), long(int(lParam)));
        return 0;
    case EM_GETSEL: {
        long a, b;
        GetSel(a, b);
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = DWORD(a);
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = DWORD(b);
        // The packed result has only 16 bits for each end, so 70000 comes back as 4464; the
        // pointers receive the full positions.
        return MAKELONG(WORD(a), WORD(b));
    }
    case EM_EXSETSEL:
        if (lParam)
            SetSel(*reinterpret_cast<CHARRANGE*>(lParam));
        return std::max(m_selStart, m_selEnd);
    case EM_EXGETSEL:
        if (lParam)
            GetSel(*reinterpret_cast<CHARRANGE*>(lParam));
        return 0;
    case EM_REPLACESEL:
        ReplaceSel(reinterpret_cast<LPCTSTR>(lParam), BOOL(wParam));
        return 0;
    case EM_SETREADONLY:
        return SetReadOnly(BOOL(wParam));
    case EM_SCROLLCARET:
        return 0;
    case WM_PAINT: {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, m_background);
        const CHARFORMAT& cf = m_formats[0];
        CFont font;
        // yHeight is in twips, 1440 to the inch, turned into pixels at 96 to the inch: 200 gives
        // 13.3, rounded to 13. The minus sign asks for character height and not cell height.
        font.CreateFont(-int(std::lround(cf.yHeight * 96.0 / 1440.0)), 0, 0, 0,
                        (cf.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL, BYTE((cf.dwEffects & CFE_ITALIC) != 0), 0, 0,
                        DEFAULT_CHARSET, 0, 0, 0, 0, cf.szFaceName);
        CFont* old = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor((cf.dwEffects & CFE_AUTOCOLOR) ? GetSysColor(COLOR_WINDOWTEXT) : cf.crTextColor);
        std::string text = GetPlainText();
        dc.DrawText(text.c_str(), int(text.size()), &r,
                    DT_WORDBREAK | DT_NOPREFIX | ((GetStyle() & ES_CENTER) ? DT_CENTER : 0));
        // font is declared after dc and so destroyed before it; it must be out of the device
        // context by then.
        dc.SelectObject(old);
        return 0;
    }
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
