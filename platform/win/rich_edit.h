#pragma once
// A rich-text edit control kept in our own objects: a UTF-16 text buffer with a character format per
// character, streamed in and out as plain text or as the RTF subset the editor writes (fonts, sizes,
// bold, italic, underline, strike-out, colours, paragraphs, tabs and Unicode characters). Positions
// count UTF-16 units; paragraphs end with "\r" inside and "\r\n" in plain text.

#include "platform/win/controls.h"

#include <string>
#include <vector>

constexpr unsigned EM_EXGETSEL = WM_USER + 52;
constexpr unsigned EM_EXSETSEL = WM_USER + 55;
constexpr unsigned EM_CANPASTE = WM_USER + 50;
constexpr unsigned EM_CANREDO = WM_USER + 85;
constexpr unsigned EM_SETREADONLY = 0x00CF;
constexpr unsigned EM_GETTEXTLENGTHEX = WM_USER + 95;

// Character formats.
constexpr DWORD CFM_BOLD = 0x00000001;
constexpr DWORD CFM_ITALIC = 0x00000002;
constexpr DWORD CFM_UNDERLINE = 0x00000004;
constexpr DWORD CFM_STRIKEOUT = 0x00000008;
constexpr DWORD CFM_PROTECTED = 0x00000010;
constexpr DWORD CFM_CHARSET = 0x08000000;
constexpr DWORD CFM_OFFSET = 0x10000000;
constexpr DWORD CFM_FACE = 0x20000000;
constexpr DWORD CFM_COLOR = 0x40000000;
constexpr DWORD CFM_SIZE = 0x80000000;
constexpr DWORD CFM_ALL = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_CHARSET |
                          CFM_OFFSET | CFM_FACE | CFM_COLOR | CFM_SIZE;
constexpr DWORD CFE_BOLD = 0x0001;
constexpr DWORD CFE_ITALIC = 0x0002;
constexpr DWORD CFE_UNDERLINE = 0x0004;
constexpr DWORD CFE_STRIKEOUT = 0x0008;
constexpr DWORD CFE_PROTECTED = 0x0010;
constexpr DWORD CFE_AUTOCOLOR = 0x40000000;

struct CHARFORMAT {
    UINT cbSize = sizeof(CHARFORMAT);
    DWORD dwMask = 0;
    DWORD dwEffects = 0;
    LONG yHeight = 0; // twips
    LONG yOffset = 0;
    COLORREF crTextColor = 0;
    BYTE bCharSet = 0;
    BYTE bPitchAndFamily = 0;
    char szFaceName[32] = {};
};

// Stream formats.
constexpr int SF_TEXT = 0x0001;
constexpr int SF_RTF = 0x0002;
constexpr int SFF_SELECTION = 0x8000;

using EDITSTREAMCALLBACK = DWORD (*)(DWORD_PTR dwCookie, BYTE* pbBuff, LONG cb, LONG* pcb);
struct EDITSTREAM {
    DWORD_PTR dwCookie = 0;
    DWORD dwError = 0; // the callback's nonzero answer, or kStreamMalformed for RTF that does not read
    EDITSTREAMCALLBACK pfnCallback = nullptr;
};

// Event mask and options.
constexpr DWORD ENM_NONE = 0x00000000;
constexpr DWORD ENM_CHANGE = 0x00000001;
constexpr DWORD ENM_SELCHANGE = 0x00080000;
constexpr WORD ECOOP_SET = 1;
constexpr WORD ECOOP_OR = 2;
constexpr WORD ECOOP_AND = 3;
constexpr WORD ECOOP_XOR = 4;
constexpr DWORD ECO_AUTOWORDSELECTION = 0x00000001;
constexpr DWORD ECO_AUTOVSCROLL = 0x00000040;
constexpr DWORD ECO_READONLY = 0x00000800;

struct CHARRANGE {
    LONG cpMin = 0;
    LONG cpMax = 0;
};

class CRichEditCtrl : public CWnd {
public:
    // The most bytes one StreamIn reads, and the deepest group nesting of RTF that is accepted.
    static constexpr size_t kMaxStreamBytes = size_t(64) << 20;
    static constexpr int kMaxRtfDepth = 100;
    static constexpr DWORD kStreamMalformed = 0xE0000001u;

    CRichEditCtrl();
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Reads the stream until the callback delivers 0 bytes or fails; replaces the whole text (or the
    // selection with SFF_SELECTION). Returns the characters read; malformed RTF changes nothing.
    long StreamIn(int nFormat, EDITSTREAM& es);
    long StreamOut(int nFormat, EDITSTREAM& es);

    BOOL SetDefaultCharFormat(CHARFORMAT& cf);
    DWORD GetDefaultCharFormat(CHARFORMAT& cf) const;
    // Applies the masked fields to the selection (to the typing format when the selection is empty).
    BOOL SetSelectionCharFormat(CHARFORMAT& cf);
    // The selection's format; the mask keeps the fields that are the same over the whole selection.
    DWORD GetSelectionCharFormat(CHARFORMAT& cf) const;

    void SetSel(long nStartChar, long nEndChar);
    void SetSel(CHARRANGE& cr) { SetSel(cr.cpMin, cr.cpMax); }
    void GetSel(long& nStartChar, long& nEndChar) const;
    void GetSel(CHARRANGE& cr) const
    {
        long a = 0, b = 0;
        GetSel(a, b);
        cr.cpMin = LONG(a);
        cr.cpMax = LONG(b);
    }
    CString GetSelText() const;
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    long GetTextLength() const { return long(m_units.size()); }
    // The plain text, paragraphs ending in "\r\n".
    std::string GetPlainText() const;
    // The text in runs of one character format each, paragraphs ending in "\r" (what a native view shows).
    struct FormatRun {
        std::u16string text;
        CHARFORMAT format;
    };
    std::vector<FormatRun> FormatRuns() const;

    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr);
    COLORREF GetBackgroundColor() const { return m_background; }
    DWORD SetEventMask(DWORD dwEventMask);
    DWORD GetEventMask() const { return m_eventMask; }
    UINT SetOptions(WORD wOp, DWORD dwFlags);
    UINT GetOptions() const { return m_options; }
    void LimitText(long nChars = 0) { m_limit = nChars > 0 ? size_t(nChars) : size_t(64000); }

    BOOL CanUndo() const { return !m_undo.empty(); }
    BOOL CanRedo() const { return !m_redo.empty(); }
    BOOL CanPaste(UINT nFormat = 0) const;
    void Undo();
    BOOL Redo();
    void EmptyUndoBuffer();
    void Cut();
    void Copy() const;
    void Paste();
    void Clear();

    // The control's own processing, which handlers of derived classes reach through Default().
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Snapshot {
        std::u16string text;
        std::vector<uint16_t> formats;
        long selStart, selEnd;
    };
    uint16_t FormatIndex(const CHARFORMAT& cf);
    // Replaces the selection by text with those formats (one per unit) and puts the caret after it.
    void Insert(const std::u16string& text, const std::vector<uint16_t>& formats);
    void InsertTyped(const std::u16string& text);
    void InsertRtfOrText(const std::string& bytes, bool rtf);
    CHARFORMAT TypingFormat() const;
    void RememberForUndo();
    void Changed();
    bool ReadOnly() const { return (GetStyle() & ES_READONLY) != 0; }
    std::string RtfOf(long from, long to) const;
    std::u16string m_units;
    std::vector<uint16_t> m_charFormats; // index into m_formats, one per unit of m_units
    std::vector<CHARFORMAT> m_formats;   // m_formats[0] is the default format
    CHARFORMAT m_typing;                 // what typed characters get, when m_typingSet
    bool m_typingSet = false;
    long m_selStart = 0;
    long m_selEnd = 0;
    size_t m_limit = 64000;
    COLORREF m_background = RGB(255, 255, 255);
    DWORD m_eventMask = ENM_NONE;
    UINT m_options = 0;
    std::vector<Snapshot> m_undo;
    std::vector<Snapshot> m_redo;
};

namespace vistrel {
// The RTF subset: reads into text and per-character formats (based on the default format); false for
// RTF that does not hold together (unbalanced or too deep groups, overlong words or numbers, no
// "{\rtf" header).
bool ReadRtf(const std::string& rtf, const CHARFORMAT& base, std::u16string& text, std::vector<CHARFORMAT>& formats);
// Writes text with one format per unit as RTF.
std::string WriteRtf(const std::u16string& text, const std::vector<const CHARFORMAT*>& formats);
} // namespace vistrel
