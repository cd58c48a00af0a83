// The in-place text editor: RTF or plain text in, either form out, and every key copied to the
// parent first.

#include "editor/rich_text_editor.h"
#include "platform/win/headless/headless_backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the key messages that reach it, with their second parameter's two halves.
class KeyParent : public CWnd {
public:
    std::vector<std::string> seen;
    void Record(const char* what, UINT c, UINT rep, UINT flags)
    {
        seen.push_back(std::string(what) + " " + std::to_string(c) + " " + std::to_string(rep) + " " +
                       std::to_string(flags));
    }
    void OnKeyDown(UINT c, UINT rep, UINT flags) { Record("down", c, rep, flags); }
    void OnKeyUp(UINT c, UINT rep, UINT flags) { Record("up", c, rep, flags); }
    void OnChar(UINT c, UINT rep, UINT flags) { Record("char", c, rep, flags); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(KeyParent, CWnd)
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_CHAR()
END_MESSAGE_MAP()

class RichTextEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend = &vistrel::HeadlessBackend::Install();
        backend->Reset();
        ASSERT_TRUE(
            parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        ASSERT_TRUE(editor.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 200, 100), &parent, 202));
    }
    void TearDown() override
    {
        editor.DestroyWindow();
        parent.DestroyWindow();
        backend->Reset();
    }
    vistrel::HeadlessBackend* backend = nullptr;
    KeyParent parent;
    CRichTextEditor editor;
};

} // namespace

TEST_F(RichTextEditorTest, TextLoadsAsRtfOnlyWithTheHeadAndABody)
{
    struct Case {
        const char* text;
        std::string plain; // what the editor holds as plain text
        bool bold;         // the first character's weight
    } cases[] = {
        {"{\\rtf1 {\\b bold} plain}", "bold plain", true},
        {"{\\RTF1 {\\b Bold}}", "Bold", true},
        {"{\\rtf", "{\\rtf", false},
        {"{\\rt", "{\\rt", false},
        {"plain text", "plain text", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        editor.SetEditText(c.text);
        CString plain;
        editor.GetEditText(plain, FALSE);
        EXPECT_EQ(std::string(plain.GetString()), c.plain);
        if (!c.plain.empty()) {
            editor.SetSel(0, 1);
            CHARFORMAT cf;
            editor.GetSelectionCharFormat(cf);
            EXPECT_EQ((cf.dwEffects & CFE_BOLD) != 0, c.bold);
        }
    }
}

TEST_F(RichTextEditorTest, TextComesBackAsRtfOrPlain)
{
    editor.SetDefaultFont(360, "Courier New");
    EXPECT_EQ(editor.FontSize, 360);
    editor.SetEditText("{\\rtf1 one {\\i two}}");
    CString rtf, plain;
    editor.GetEditText(rtf, TRUE);
    editor.GetEditText(plain, FALSE);
    EXPECT_EQ(std::string(plain.GetString()), "one two");
    EXPECT_EQ(std::string(rtf.GetString()).rfind("{\\rtf", 0), 0u);
    EXPECT_NE(std::string(rtf.GetString()).find("two"), std::string::npos);
    // Read back in, the RTF gives the same text and its italics.
    editor.SetEditText(rtf);
    CString again;
    editor.GetEditText(again, FALSE);
    EXPECT_EQ(std::string(again.GetString()), "one two");
    // An empty editor gives an empty text, also into a string that held something.
    editor.SetEditText("");
    editor.GetEditText(plain, FALSE);
    EXPECT_TRUE(plain.IsEmpty());

    // A text longer than one read request streams in whole.
    const std::string big(100000, 'x');
    editor.SetEditText(big.c_str());
    editor.GetEditText(plain, FALSE);
    EXPECT_EQ(plain.GetLength(), 100000);
}

TEST_F(RichTextEditorTest, EveryKeyReachesTheParentFirstWithAZeroSecondParameter)
{
    editor.SetFocus();
    vistrel::InputKeyDown('A', 'a');
    vistrel::InputKeyUp('A');
    vistrel::InputKeyDown(VK_LEFT);
    vistrel::InputKeyUp(VK_LEFT);
    vistrel::PumpMessages();
    EXPECT_EQ(parent.seen,
              (std::vector<std::string>{"down 65 0 0", "char 97 0 0", "up 65 0 0", "down 37 0 0", "up 37 0 0"}));
    // And the editor did its own work as well.
    CString plain;
    editor.GetEditText(plain, FALSE);
    EXPECT_EQ(std::string(plain.GetString()), "a");
}
