/*
 * Drives a rich edit control from outside: text and RTF streamed in and out, character formats,
 * typing, undo and the clipboard. Editor creates a live host window with the control as its child,
 * and its helpers wrap the streaming: In feeds a string through CALLBACK_Read, Out collects one
 * through CALLBACK_Write. A key sent to the control goes first to the host, which logs it, and
 * then on to the control's own processing; change notices travel back to the host as WM_COMMAND.
 * Results are judged by what the control writes out and by the formats it reports.
 */
#include "platform/win/clipboard.h"
#include "platform/win/cursor.h"
#include "platform/win/rich_edit.h"

#include "win_test_support.h"

#include <cstring>

namespace {

// The cookie of a text being streamed in, as the editor's reader keeps it.
struct Source {
    std::string text;
    size_t pos = 0;
    LONG chunk = 4096; // the most the callback hands over at once
    DWORD failAt = 0;  // a nonzero error once this many calls have been made
    int calls = 0;
};

// Hands over the smallest of the editor's request, the chunk size and what is left. Once the text
// is used up the count is 0, which together with a return of 0 tells the editor that the stream
// has ended.
DWORD CALLBACK_Read(DWORD_PTR cookie, BYTE* buf, LONG cb, LONG* pcb)
{
    auto* s = reinterpret_cast<Source*>(cookie);
    // The count includes the present call, so failAt 1 would fail at once. While failAt is 0 the
    // calls are not counted at all.
    if (s->failAt && DWORD(++s->calls) >= s->failAt)
        return 5;
    size_t n = std::min({size_t(cb), size_t(s->chunk), s->text.size() - s->pos});
    std::memcpy(buf, s->text.data() + s->pos, n);
    s->pos += n;
    *pcb = LONG(n);
    return 0;
}

DWORD CALLBACK_Write(DWORD_PTR cookie, BYTE* buf, LONG cb, LONG* pcb)
{
    // Appending makes the result independent of how the control cuts its output into pieces.
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buf), size_t(cb));
    *pcb = cb;
    return 0;
}

// A parent that counts change notifications and records relayed keys.
class Host : public CWnd {
public:
    int changes = 0;
    std::vector<std::string> keys;
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        // The high word carries the notification code and the low word the control id; 202 is the
        // id Editor gives its control.
        if (HIWORD(wParam) == EN_CHANGE && LOWORD(wParam) == 202)
            ++changes;
        return TRUE;
    }
    void OnChar(UINT c, UINT, UINT) { keys.push_back("char " + std::to_string(c)); }
    void OnKeyDown(UINT c, UINT, UINT) { keys.push_back("down " + std::to_string(c)); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Host, CWnd)
ON_WM_CHAR()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

// A control that first tells its parent of each key, then lets the control process it.
class RelayEdit : public CRichEditCtrl {
public:
    void OnChar(UINT c, UINT, UINT)
    {
        GetParent()->SendMessage(WM_CHAR, c, 0);
        // Passes on the message being handled, so the control acts on the key after the parent has
        // seen it. Without this call the key would be logged but would not edit the text.
        Default();
    }
    void OnKeyDown(UINT c, UINT, UINT)
    {
        GetParent()->SendMessage(WM_KEYDOWN, c, 0);
        Default();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RelayEdit, CRichEditCtrl)
ON_WM_CHAR()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

struct Editor {
    Host host;
    RelayEdit edit;
    Editor()
    {
        // The host has to exist first, as the control is created as its child.
        host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
        edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_CENTER, CRect(0, 0, 200, 100), &host, 202);
    }
    ~Editor()
    {
        // The windows are destroyed here, child before parent, while both member objects are still
        // alive.
        edit.DestroyWindow();
        host.DestroyWindow();
    }
    long In(const std::string& text, int format, DWORD* error = nullptr, LONG chunk = 4096)
    {
        // The cookie is only the address of this local. That is enough because the callback is
        // done with it by the time StreamIn returns.
        Source s{text, 0, chunk};
        EDITSTREAM es;
        es.dwCookie = DWORD_PTR(&s);
        es.pfnCallback = CALLBACK_Read;
        long n = edit.StreamIn(format, es);
        if (error)
            *error = es.dwError;
        return n;
    }
    std::string Out(int format)
    {
        std::string out;
        EDITSTREAM es;
        es.dwCookie = DWORD_PTR(&out);
        es.pfnCallback = CALLBACK_Write;
        edit.StreamOut(format, es);
        return out;
    }
    CHARFORMAT FormatAt(long pos)
    {
        // This moves the selection, so a test that depends on the selection or caret must set it
        // again after calling FormatAt.
        edit.SetSel(pos, pos + 1);
        CHARFORMAT cf;
        edit.GetSelectionCharFormat(cf);
        return cf;
    }
};

const char kRtf[] = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fswiss Courier "
                    "New;}}{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Writer 1.0;}\\viewkind4\\uc1\\pard"
                    "\\f0\\fs24 Plain \\b bold\\b0  \\cf1 red\\cf0\\par\n\\f1\\fs40\\i caf\\'e9 \\u8364?\\i0\\tab "
                    "\\{x\\}}";

} // namespace

TEST_F(WinTest, RichTextStreamsInWithFormatsAndOutAsPlainTextOrRtf)
{
    Editor e;
    // 14 characters in the first line, 1 for the paragraph break and 10 in the second line, where
    // the escapes, the tab and each brace count as one.
    EXPECT_EQ(e.In(kRtf, SF_RTF), 25);
    EXPECT_EQ(e.Out(SF_TEXT), "Plain bold red\r\ncaf\xC3\xA9 \xE2\x82\xAC\t{x}");
    struct Case {
        long pos;
        const char* face;
        LONG twips;
        DWORD effects; // bold, italic, auto colour
        COLORREF colour;
    };
    // The positions fall inside the runs: 6 starts "bold", 11 starts "red", 15 is the first
    // character after the break, 20 is the euro sign, and 21 is the tab that follows \i0.
    for (const Case& c : std::vector<Case>{
             {0, "Arial", 240, CFE_AUTOCOLOR, 0},
             {6, "Arial", 240, CFE_BOLD | CFE_AUTOCOLOR, 0},
             {11, "Arial", 240, 0, RGB(255, 0, 0)},
             {15, "Courier New", 400, CFE_ITALIC | CFE_AUTOCOLOR, 0},
             {20, "Courier New", 400, CFE_ITALIC | CFE_AUTOCOLOR, 0},
             {21, "Courier New", 400, CFE_AUTOCOLOR, 0},
         }) {
        CHARFORMAT cf = e.FormatAt(c.pos);
        EXPECT_STREQ(cf.szFaceName, c.face) << c.pos;
        EXPECT_EQ(cf.yHeight, c.twips) << c.pos;
        EXPECT_EQ(cf.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_AUTOCOLOR), c.effects) << c.pos;
        // The colour value has a meaning only when the automatic colour bit is off.
        if (!(c.effects & CFE_AUTOCOLOR)) {
            EXPECT_EQ(cf.crTextColor, c.colour) << c.pos;
        }
    }

    // What goes out as RTF comes back the same, in chunks of any size.
    std::string rtf = e.Out(SF_RTF);
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    Editor f;
    // One byte per call splits every control word and escape between calls, so the result must not
    // depend on where a chunk ends.
    EXPECT_EQ(f.In(rtf, SF_RTF, nullptr, 1), 25);
    EXPECT_EQ(f.Out(SF_TEXT), e.Out(SF_TEXT));
    EXPECT_EQ(f.Out(SF_RTF), rtf);

    // Plain text keeps every character, the RTF header too; line ends of any kind become paragraphs.
    EXPECT_EQ(e.In("{\\rtf", SF_TEXT), 5);
    EXPECT_EQ(e.Out(SF_TEXT), "{\\rtf");
    e.In("a\r\nb\nc\xE9", SF_TEXT); // not UTF-8: the legacy code page
    EXPECT_EQ(e.Out(SF_TEXT), "a\r\nb\r\nc\xC3\xA9");
    // a, break, b, break, c, é: a break counts as one character here although SF_TEXT writes it as
    // two.
    EXPECT_EQ(e.edit.GetTextLength(), 6);
}

TEST_F(WinTest, MalformedRtfLeavesTheTextAsItWas)
{
    std::string deep = "{\\rtf1 ";
    // One group more than the limit, inside the outer one. The braces balance, so depth is the
    // only reason to refuse this text.
    for (int i = 0; i < CRichEditCtrl::kMaxRtfDepth + 1; ++i)
        deep += "{";
    deep += "x";
    for (int i = 0; i < CRichEditCtrl::kMaxRtfDepth + 1; ++i)
        deep += "}";
    deep += "}";
    struct Case {
        const char* what;
        std::string rtf;
    };
    for (const Case& c : std::vector<Case>{
             {"unclosed group", "{\\rtf1 text"},
             {"too deep", deep},
             {"overlong word", "{\\rtf1 \\" + std::string(40, 'a') + " x}"},
             {"overlong number", "{\\rtf1 \\fs12345678901 x}"},
             {"number out of range", "{\\rtf1 \\fs9999999999 x}"},
             {"cut escape", "{\\rtf1 \\'4"},
             {"bad escape", "{\\rtf1 \\'zz}"},
             {"trailing backslash", "{\\rtf1 \\"},
             {"no header", "{\\rtx1 a}"},
         }) {
        Editor e;
        e.In("kept", SF_TEXT);
        DWORD error = 0;
        // The callback reports no error in these cases; the control itself sets dwError. Nothing
        // read before the fault is used, unlike after the callback error tested below.
        EXPECT_EQ(e.In(c.rtf, SF_RTF, &error), 0) << c.what;
        EXPECT_EQ(error, CRichEditCtrl::kStreamMalformed) << c.what;
        EXPECT_EQ(e.Out(SF_TEXT), "kept") << c.what;
    }
    // A callback error ends reading; what came before it is used.
    Editor e;
    // Chunk 2 and failAt 3: the first two calls deliver "ab" and "cd", and the third returns 5
    // before "ef" is read.
    Source s{"abcdef", 0, 2, 3};
    EDITSTREAM es;
    es.dwCookie = DWORD_PTR(&s);
    es.pfnCallback = CALLBACK_Read;
    EXPECT_EQ(e.edit.StreamIn(SF_TEXT, es), 4);
    EXPECT_EQ(es.dwError, 5u);
    EXPECT_EQ(e.Out(SF_TEXT), "abcd");
}

TEST_F(WinTest, DefaultAndSelectionFormatsFollowTheirMasks)
{
    Editor e;
    CHARFORMAT red;
    red.dwMask = CFM_COLOR | CFM_ITALIC;
    red.crTextColor = RGB(255, 0, 0);
    red.dwEffects = CFE_ITALIC;
    e.edit.SetDefaultCharFormat(red);
    CHARFORMAT def;
    // The mask names the fields that count. CFM_BOLD without CFE_BOLD asks for bold off, while
    // italic and colour are not named here and so keep what the first call set.
    def.dwMask = CFM_BOLD | CFM_SIZE | CFM_FACE;
    def.yHeight = 240;
    std::strcpy(def.szFaceName, "Times New Roman");
    e.edit.SetDefaultCharFormat(def);
    CHARFORMAT got;
    e.edit.GetDefaultCharFormat(got);
    EXPECT_STREQ(got.szFaceName, "Times New Roman");
    EXPECT_EQ(got.yHeight, 240);
    EXPECT_EQ(got.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_AUTOCOLOR), DWORD(CFE_ITALIC)); // the rest stays
    EXPECT_EQ(got.crTextColor, RGB(255, 0, 0));

    // Typed text takes the default; a format set on an empty selection applies to what is typed next.
    e.edit.SendMessage(WM_CHAR, 'a');
    CHARFORMAT bold;
    bold.dwMask = CFM_BOLD;
    bold.dwEffects = CFE_BOLD;
    // Places the caret after the "a" with nothing selected, so the bold below has no text to
    // change and waits for the next key.
    e.edit.SetSel(1, 1);
    e.edit.SetSelectionCharFormat(bold);
    e.edit.SendMessage(WM_CHAR, 'b');
    EXPECT_EQ(e.FormatAt(0).dwEffects & CFE_BOLD, 0u);
    EXPECT_EQ(e.FormatAt(1).dwEffects & CFE_BOLD, DWORD(CFE_BOLD));
    EXPECT_STREQ(e.FormatAt(1).szFaceName, "Times New Roman");
    // Over a mixed selection the mask leaves out what differs.
    e.edit.SetSel(0, 2);
    CHARFORMAT mixed;
    e.edit.GetSelectionCharFormat(mixed);
    // "a" is plain and "b" is bold, so bold has no single answer; both share the face, so that bit
    // stays set.
    EXPECT_EQ(mixed.dwMask & CFM_BOLD, 0u);
    EXPECT_EQ(mixed.dwMask & CFM_FACE, CFM_FACE);
}

TEST_F(WinTest, RichEditHandlesTheEditingMessagesAndRelaysKeysThroughItsOwner)
{
    Editor e;
    e.edit.SetEventMask(ENM_CHANGE);
    for (UINT c : {UINT('a'), UINT('b'), UINT('c'), UINT(VK_BACK), UINT('d')})
        e.edit.SendMessage(WM_CHAR, c);
    e.edit.SendMessage(WM_KEYDOWN, VK_HOME);
    e.edit.SendMessage(WM_KEYDOWN, VK_DELETE);
    EXPECT_EQ(e.Out(SF_TEXT), "bd");
    // Four letters, the backspace and the delete each change the text, while Home only moves the
    // caret. The text goes from "abc" to "ab", "abd" and then "bd".
    EXPECT_EQ(e.host.changes, 6);
    EXPECT_EQ(e.host.keys,
              (std::vector<std::string>{"char 97", "char 98", "char 99", "char 8", "char 100", "down 36", "down 46"}));
    EXPECT_EQ(e.edit.GetWindowText(), "bd");

    // Undo and redo step through the edits.
    EXPECT_TRUE(e.edit.SendMessage(EM_CANUNDO));
    EXPECT_FALSE(e.edit.SendMessage(EM_CANREDO));
    e.edit.SendMessage(EM_UNDO);
    EXPECT_EQ(e.Out(SF_TEXT), "abd");
    EXPECT_TRUE(e.edit.SendMessage(EM_CANREDO));
    e.edit.SendMessage(EM_REDO);
    EXPECT_EQ(e.Out(SF_TEXT), "bd");

    // Copy keeps the formatting through the clipboard; cut and clear remove the selection.
    CHARFORMAT bold;
    bold.dwMask = CFM_BOLD;
    bold.dwEffects = CFE_BOLD;
    e.edit.SendMessage(EM_SETSEL, 0, -1);
    e.edit.SetSelectionCharFormat(bold);
    e.edit.SendMessage(WM_COPY);
    EXPECT_TRUE(e.edit.SendMessage(EM_CANPASTE));
    // Drops the selection and puts the caret at the end; with the text still selected, the paste
    // would replace it instead of adding to it.
    e.edit.SendMessage(EM_SETSEL, 2, 2);
    e.edit.SendMessage(WM_PASTE);
    EXPECT_EQ(e.Out(SF_TEXT), "bdbd");
    // Position 3 is the pasted "d", so its bold can only have come through the clipboard.
    EXPECT_EQ(e.FormatAt(3).dwEffects & CFE_BOLD, DWORD(CFE_BOLD));
    e.edit.SendMessage(EM_SETSEL, 0, 1);
    e.edit.SendMessage(WM_CUT);
    EXPECT_EQ(e.Out(SF_TEXT), "dbd");
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The clipboard owns this handle, so it is locked and unlocked but not freed, and it is read
    // before EmptyClipboard.
    auto* text = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(text)), "b");
    GlobalUnlock(text);
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(e.edit.SendMessage(EM_CANPASTE));
    e.edit.SendMessage(EM_SETSEL, 0, 1);
    e.edit.SendMessage(WM_CLEAR);
    EXPECT_EQ(e.Out(SF_TEXT), "bd");

    // Read-only: keys still reach the owner, the text does not change.
    e.edit.SetReadOnly(TRUE);
    e.edit.SendMessage(WM_CHAR, 'z');
    EXPECT_EQ(e.Out(SF_TEXT), "bd");
    EXPECT_EQ(e.host.keys.back(), "char 122");

    // The I-beam shows over the control.
    e.edit.SendMessage(WM_SETCURSOR, WPARAM(e.edit.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(backend->LastCursor(), LoadCursor(nullptr, IDC_IBEAM));
}
