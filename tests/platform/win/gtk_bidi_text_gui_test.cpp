// Text whose explicit bidi controls nest past the bidi algorithm's limit, shown by each kind of
// native control that shows label or document text: the controls draw it without crashing the
// layout, and what the user did not edit reads back as it was set.

#include "platform/gfx/text_bidi.h"
#include "platform/win/controls.h"
#include "platform/win/list_box.h"
#include "platform/win/list_ctrl.h"
#include "platform/win/rich_edit.h"

#include "gtk_test_support.h"

namespace {

// 63 embeddings reach the limit; the isolate after them overflows, which some fribidi releases
// cannot follow. Letters around it give the layout something to draw.
std::string Overflowing()
{
    std::string text = "ab ";
    for (int i = 0; i < 63; ++i)
        text += "\u202A";
    return text + "\u2067x\u2069 cd";
}

} // namespace

TEST_F(GtkTest, EditsShowOverflowingBidiControlsAndKeepTheTextTheyWereGiven)
{
    const std::string text = Overflowing();
    TestFrame frame(CRect(60, 60, 460, 360));
    CEdit edit, multi;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 390, 40), frame.wnd, 601));
    ASSERT_TRUE(multi.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 50, 390, 150), frame.wnd, 602));
    CRichEditCtrl rich;
    ASSERT_TRUE(rich.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 160, 390, 260), frame.wnd, 603));
    edit.SetWindowText(text.c_str());
    multi.SetWindowText((text + "\r\n" + text).c_str());
    rich.SetWindowText(text.c_str());
    backend->RunUntilIdle();
    backend->CaptureWindow(frame.wnd);

    EXPECT_EQ(edit.GetWindowText(), text);
    EXPECT_EQ(multi.GetWindowText(), text + "\r\n" + text);
    EXPECT_EQ(rich.GetPlainText(), text);

    // Typing edits the widget's text, so the edit then reads back the overflowing controls as the
    // widget showed them: U+200C, which the bidi algorithm ignores as it ignored them.
    edit.SetFocus();
    backend->SimulateKeyStroke(VK_END);
    ASSERT_TRUE(backend->SimulateTyping("z"));
    backend->CaptureWindow(frame.wnd);
    std::string shown = text;
    vistrel::Gdiplus::text::NeutraliseBidiOverflow(shown);
    ASSERT_NE(shown, text);
    EXPECT_EQ(shown.find("\u2067"), std::string::npos);
    EXPECT_EQ(edit.GetWindowText(), shown + "z");
    // The untouched ones still read back what they were given.
    EXPECT_EQ(multi.GetWindowText(), text + "\r\n" + text);
    EXPECT_EQ(rich.GetPlainText(), text);
}

TEST_F(GtkTest, LabelsAndListsShowOverflowingBidiControls)
{
    const std::string text = Overflowing();
    TestFrame frame(CRect(60, 60, 460, 460));
    frame.wnd->SetWindowText(text.c_str());
    CStatic label;
    ASSERT_TRUE(label.Create(text.c_str(), WS_CHILD | WS_VISIBLE, CRect(10, 10, 390, 40), frame.wnd, 611));
    CButton check, group;
    ASSERT_TRUE(
        check.Create(text.c_str(), WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 50, 390, 75), frame.wnd, 612));
    ASSERT_TRUE(
        group.Create(text.c_str(), WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 80, 390, 120), frame.wnd, 613));
    CComboBox list, editable;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 130, 390, 160), frame.wnd, 614));
    ASSERT_TRUE(editable.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 170, 390, 200), frame.wnd, 615));
    for (CComboBox* combo : {&list, &editable}) {
        combo->AddString("plain");
        combo->AddString(text.c_str());
        combo->SetCurSel(1);
    }
    CListBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE, CRect(10, 210, 390, 270), frame.wnd, 616));
    box.AddString(text.c_str());
    CListCtrl items;
    ASSERT_TRUE(items.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 280, 390, 380), frame.wnd, 617));
    items.InsertItem(0, text.c_str());
    backend->RunUntilIdle();
    backend->CaptureWindow(frame.wnd);

    EXPECT_EQ(frame.wnd->GetWindowText(), text);
    EXPECT_EQ(label.GetWindowText(), text);
    EXPECT_EQ(check.GetWindowText(), text);
    CString s;
    list.GetLBText(1, s);
    EXPECT_EQ(s.str(), text);
    EXPECT_EQ(editable.GetWindowText(), text);
    box.GetText(0, s);
    EXPECT_EQ(s.str(), text);
    EXPECT_EQ(items.GetItemText(0).str(), text);
}
