// Keys, double and right clicks, the view's timers and the region frame, through the window
// layer's input on a shown control; dialogs and menus answered by the hooks.

#include "view_input_fixture.h"

#include "document/guideline_obj.h"
#include "platform/win/clipboard.h"
#include "shapes/clip_obj.h"
#include "support/doc_test_support.h"
#include "support/picture_readers.h"
#include "support/tool_state_print.h"

#include <functional>

using doc_test::TempDir;

using ViewKeysTest = ViewInputTest;

// The arrow keys nudge, turn or scroll by state; each edit leaves its step.
TEST_F(ViewKeysTest, ArrowKeysNudgeTurnAndScroll)
{
    struct Case {
        const char* name;
        bool select;
        UINT tool; // a tool command first, or 0
        std::vector<UINT> mods;
        UINT key;
        Gdiplus::PointF centre; // of a afterwards
        float angle;
        const char* step; // the step recorded, or null for none
        CPoint scrolled;  // the scroll position's change
    };
    const Case cases[] = {
        {"shift+right moves 5", true, 0, {VK_SHIFT}, VK_RIGHT, {305, 300}, 0, "Move", {0, 0}},
        {"left moves 1", true, 0, {}, VK_LEFT, {299, 300}, 0, "Move", {0, 0}},
        {"up with the line tool", true, 32781, {}, VK_UP, {300, 299}, 0, "Move", {0, 0}},
        {"shift+down", true, 0, {VK_SHIFT}, VK_DOWN, {300, 305}, 0, "Move", {0, 0}},
        {"ctrl+left turns", true, 0, {VK_CONTROL}, VK_LEFT, {300, 300}, -1, "Rotate", {0, 0}},
        {"ctrl+right turns", true, 0, {VK_CONTROL}, VK_RIGHT, {300, 300}, 1, "Rotate", {0, 0}},
        {"ctrl+up only moves", true, 0, {VK_CONTROL}, VK_UP, {300, 299}, 0, "Move", {0, 0}},
        {"the connector tool keeps them", true, 32815, {}, VK_RIGHT, {300, 300}, 0, nullptr, {0, 0}},
        {"right without a selection scrolls", false, 0, {}, VK_RIGHT, {300, 300}, 0, nullptr, {1, 0}},
        {"down without a selection scrolls", false, 0, {}, VK_DOWN, {300, 300}, 0, nullptr, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View()->OnCmdMsg(32780, CN_COMMAND, nullptr, nullptr);
        View()->DeselectAll();
        View()->ScrollToPosition(CPoint(0, 0));
        a->SetPosition(Gdiplus::PointF(300, 300), 100, 60, 0);
        a->Angle = 0;
        if (c.select)
            View()->Select(a, FALSE);
        if (c.tool)
            View()->OnCmdMsg(c.tool, CN_COMMAND, nullptr, nullptr);
        const size_t steps = Steps();
        const CPoint scroll = View()->GetScrollPosition();
        Key(c.mods, c.key);
        EXPECT_FLOAT_EQ(a->CenterX, c.centre.X);
        EXPECT_FLOAT_EQ(a->CenterY, c.centre.Y);
        EXPECT_NEAR(a->Angle, c.angle, 1e-4);
        if (c.step) {
            ASSERT_EQ(Steps(), steps + 1);
            EXPECT_EQ(LastStep(), c.step);
        } else {
            EXPECT_EQ(Steps(), steps);
        }
        const CPoint now = View()->GetScrollPosition();
        EXPECT_EQ(CPoint(now.x - scroll.x, now.y - scroll.y) != CPoint(0, 0), c.scrolled != CPoint(0, 0));
    }
}

// A rectangle turned by the keys keeps its frame up to date: a band round it selects it.
TEST_F(ViewKeysTest, ABandFindsARectangleTurnedByTheKeys)
{
    View()->Select(a, FALSE);
    for (int i = 0; i < 30; ++i)
        Key({VK_CONTROL}, VK_LEFT);
    View()->DeselectAll();
    // Turned by 30 degrees the outline reaches past its unturned frame's top, 270.
    Drag({220, 230}, {380, 370});
    EXPECT_EQ(View()->GetSelection(), std::vector<CBaseObj*>{a});
}

TEST_F(ViewKeysTest, DeleteTakesShapesAndGuidelinesWhileTheCommandTakesShapesOnly)
{
    Doc()->m_PageInfo.bShowGuideline = TRUE;
    auto* g = new CGuidelineObj(TRUE, View()->GetViewClientRect(), View()->GetDeviceScrollPosition(), Doc());
    Doc()->AddGuideline(g);
    g->SetPositionFromView(150);
    // The command: the shape goes, the guideline stays.
    Click({100, 150});
    View()->Select(a, TRUE);
    ASSERT_EQ(View()->SelectedGuidelines.GetCount(), 1);
    View()->SendMessage(WM_COMMAND, MAKEWPARAM(32887, 0), 0);
    EXPECT_EQ(Shapes(), std::vector<CBaseObj*>{b});
    EXPECT_EQ(Doc()->GetGuidelines().GetCount(), 1);
    // The key: both go, each with its step.
    View()->Select(b, FALSE);
    const size_t steps = Steps();
    Key({}, VK_DELETE);
    EXPECT_TRUE(Shapes().empty());
    EXPECT_EQ(Doc()->GetGuidelines().GetCount(), 0);
    EXPECT_EQ(Steps(), steps + 2);
}

// A new or opened drawing takes the page's guidelines away: the view lets go of the ones selected,
// and the next press, which unselects them, touches none that went.
class ViewGuidelineTest : public ViewInputTest {
protected:
    void ExpectNoGuidelineSelectedAfter(const std::function<BOOL()>& replace)
    {
        Doc()->m_PageInfo.bShowGuideline = TRUE;
        auto* g = new CGuidelineObj(TRUE, View()->GetViewClientRect(), View()->GetDeviceScrollPosition(), Doc());
        Doc()->AddGuideline(g);
        g->SetPositionFromView(150);
        Click({100, 150});
        ASSERT_EQ(View()->SelectedGuidelines.GetCount(), 1);
        ASSERT_TRUE(replace());
        EXPECT_TRUE(View()->SelectedGuidelines.IsEmpty());
        EXPECT_TRUE(View()->DragGuidelines.IsEmpty());
        Click({100, 400});
        EXPECT_TRUE(View()->SelectedGuidelines.IsEmpty());
    }
};

TEST_F(ViewGuidelineTest, ANewDrawingLeavesNoGuidelineSelected)
{
    ExpectNoGuidelineSelectedAfter([&] { return Doc()->OnNewDocument(); });
}

TEST_F(ViewGuidelineTest, AnOpenedFileLeavesNoGuidelineSelected)
{
    TempDir dir;
    const std::string saved = dir.File("saved.xml");
    ASSERT_TRUE(Doc()->SaveDocument(saved.c_str()));
    ExpectNoGuidelineSelectedAfter([&] { return Doc()->OnOpenDocument(saved.c_str()); });
}

TEST_F(ViewKeysTest, DoubleClickEditsTextInPlaceUntilTheNextPress)
{
    Click({300, 300});
    // A double click: two presses close in time and place.
    Move({300, 300});
    for (int i = 0; i < 2; ++i) {
        Down({300, 300});
        Up({300, 300});
    }
    vistrel::PumpMessages();
    EXPECT_EQ(View()->GetSelection(), std::vector<CBaseObj*>{a});
    EXPECT_EQ(View()->EditMode, ViewEditMode::Text);
    // Ctrl+C goes to the editor: the shapes and the clipboard's shape data stay as they were.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    Key({VK_CONTROL}, 'C');
    EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormat("Lumaplan")));
    EXPECT_EQ(Shapes().size(), 2u);
    // Arrows and Delete reach the view from the editor, but edit only the text.
    Key({VK_CONTROL}, VK_LEFT);
    Key({}, VK_DELETE);
    EXPECT_FLOAT_EQ(a->Angle, 0);
    EXPECT_EQ(Shapes().size(), 2u);
    backend->AdvanceClock(1000);
    const size_t steps = Steps();
    Click({100, 100});
    EXPECT_EQ(View()->EditMode, ViewEditMode::None);
    ASSERT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastStep(), "Edit Text");
}

TEST_F(ViewKeysTest, RightClicksShowTheShapeMenuOrThePageMenu)
{
    std::vector<vistrel::PopupMenuItem> shown;
    CPoint shownAt;
    backend->onPopupMenu = [&](const std::vector<vistrel::PopupMenuItem>& items, POINT at) {
        shown = items;
        shownAt = at;
        return UINT(0);
    };
    auto rightClick = [&](CPoint p) {
        Move(p);
        vistrel::InputMouseDown(vistrel::MouseButton::Right, Screen(p));
        vistrel::InputMouseUp(vistrel::MouseButton::Right, Screen(p));
        vistrel::PumpMessages();
        backend->AdvanceClock(1000);
    };
    // On an unselected shape: it is selected alone, then its menu opens.
    View()->Select(b, FALSE);
    rightClick({300, 300});
    EXPECT_EQ(View()->GetSelection(), std::vector<CBaseObj*>{a});
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].text, "Cu&t\tCtrl+X");
    EXPECT_EQ(shown.back().text, "Export Shape...");
    EXPECT_EQ(View()->RightClickPoint, CPoint(300, 300));
    EXPECT_EQ(shownAt, Screen({300, 300}));
    // Scrolled, the shape's menu still opens under the pointer.
    View()->ScrollToPosition(CPoint(40, 30));
    rightClick({300, 300});
    EXPECT_EQ(View()->RightClickPoint, CPoint(300, 300));
    EXPECT_EQ(shownAt, Screen({300, 300}));
    View()->ScrollToPosition(CPoint(0, 0));

    // On the empty page: menu 245 with the display checks.
    auto find = [&](UINT id) {
        for (const auto& item : shown)
            if (item.id == id)
                return item;
        return vistrel::PopupMenuItem{};
    };
    struct Case {
        BOOL grid;
        const char* snap;
        DWORD flags;
        bool gridChecked, snapGrayed, snapChecked, pointsChecked;
    } cases[] = {
        {FALSE, "", 5, false, true, false, false},
        {TRUE, "snapgrid", 7, true, false, true, true},
        {TRUE, "", 7, true, false, false, true},
    };
    for (const Case& c : cases) {
        Doc()->m_PageInfo.bShowGrid = c.grid;
        Doc()->m_PageInfo.SnapMode = c.snap;
        View()->ViewFlags = c.flags;
        shown.clear();
        rightClick({150, 420});
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown[0].text, "&Paste");
        EXPECT_EQ(find(32821).checked, c.gridChecked);
        EXPECT_EQ(find(32888).grayed, c.snapGrayed);
        EXPECT_EQ(find(32888).checked, c.snapChecked);
        EXPECT_EQ(find(32824).checked, c.pointsChecked);
    }
}

// The save-region tool: a frame of at least 10 px a side, its 800 ms phase, saved through Return
// or a double click inside it, kept when the save is cancelled.
TEST_F(ViewKeysTest, RegionFrameIsOpenedAnimatedAndSaved)
{
    TempDir dir;
    View()->Select(b, FALSE);
    View()->OnCmdMsg(33018, CN_COMMAND, nullptr, nullptr);
    Drag({100, 100}, {104, 103});
    ASSERT_EQ(View()->ActionState, ToolState::RegionShown);
    auto* small = dynamic_cast<CClipObj*>(View()->GetSelection().at(0));
    ASSERT_NE(small, nullptr);
    EXPECT_FLOAT_EQ(small->Width, 10);
    EXPECT_FLOAT_EQ(small->Height, 10);
    // Toggled off, the frame goes.
    View()->OnCmdMsg(33018, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(Shapes().size(), 2u);

    View()->OnCmdMsg(33018, CN_COMMAND, nullptr, nullptr);
    Drag({100, 100}, {300, 200});
    auto* frame = dynamic_cast<CClipObj*>(View()->GetSelection().at(0));
    ASSERT_NE(frame, nullptr);
    const int phase = frame->FramePhase;
    backend->AdvanceClock(800);
    vistrel::FireDueTimers();
    EXPECT_NE(frame->FramePhase, phase);

    // Cancelled: the frame, its state and its timer stay.
    backend->onFileDialog = [](vistrel::FileDialogRequest&) { return false; };
    Key({}, VK_RETURN);
    EXPECT_EQ(View()->ActionState, ToolState::RegionShown);
    EXPECT_EQ(Shapes().size(), 3u);
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Return" : "double click");
        if (!byKey) {
            View()->OnCmdMsg(33018, CN_COMMAND, nullptr, nullptr);
            View()->OnCmdMsg(33018, CN_COMMAND, nullptr, nullptr);
            Drag({100, 100}, {300, 200});
        }
        const std::string path = dir.File(byKey ? "key.png" : "click.png");
        backend->onFileDialog = [path](vistrel::FileDialogRequest& r) {
            r.fileName = path;
            r.filterIndex = 5;
            return true;
        };
        if (byKey) {
            Key({}, VK_RETURN);
        } else {
            Move({200, 150});
            Down({200, 150});
            Up({200, 150});
            Down({200, 150});
            Up({200, 150});
            vistrel::PumpMessages();
        }
        picture_test::Picture picture;
        ASSERT_TRUE(picture_test::ReadPng(path, &picture));
        EXPECT_EQ(picture.width, 192);
        EXPECT_EQ(picture.height, 92);
        EXPECT_EQ(View()->ActionState, ToolState::Idle);
        EXPECT_EQ(Shapes().size(), 2u);
        backend->AdvanceClock(1000);
    }
}

// A band held near the left edge of a scrolled view: at 7 px the timer runs without scrolling, at
// 3 px it scrolls a line every 50 ms until the view is at its left end, then stops.
TEST_F(ViewKeysTest, BandNearTheEdgeScrollsTheView)
{
    View()->ScrollToPosition(CPoint(12, 0));
    const int x0 = View()->GetScrollPosition().x;
    ASSERT_GT(x0, 0);
    auto client = [&](CPoint c) {
        return CPoint(c.x + View()->GetScrollPosition().x, c.y + View()->GetScrollPosition().y);
    };
    Move(client({200, 420}));
    Down(client({200, 420}));
    Move(client({100, 420}));
    Move(client({7, 420}));
    ASSERT_EQ(View()->ActionState, ToolState::RubberBand);
    for (int i = 0; i < 3; ++i) {
        backend->AdvanceClock(50);
        vistrel::FireDueTimers();
    }
    EXPECT_EQ(View()->GetScrollPosition().x, x0);
    Move(client({3, 420}));
    for (int i = 0; i < 200 && View()->GetScrollPosition().x > 0; ++i) {
        backend->AdvanceClock(50);
        vistrel::FireDueTimers();
    }
    EXPECT_EQ(View()->GetScrollPosition().x, 0);
    Up(client({3, 420}));
    vistrel::PumpMessages();
}
