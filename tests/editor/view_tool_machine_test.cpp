// The tool machine on a control made as a container makes it: tool commands from the command
// route, automation and keys, the cursor they show, the grid snap of the tracked point and the
// region-save toggle.

#include "automation_fixture.h"

#include "platform/win/clipboard.h"
#include "shapes/clip_obj.h"
#include "support/tool_state_print.h"

#include <set>

namespace {

// What an update handler said of one command.
class CheckProbe : public CCmdUI {
public:
    int check = -1;
    void SetCheck(int c) override { check = c; }
    void Enable(BOOL) override { m_bEnableChanged = TRUE; }
};

int CheckOf(CKanvoView* view, UINT command)
{
    CheckProbe probe;
    probe.m_nID = command;
    probe.DoUpdate(view, FALSE);
    return probe.check;
}

// The commands whose toolbar buttons show a check state.
constexpr UINT kCheckedButtons[] = {32780, 32782, 32783, 32781, 32815, 32784};

struct ToolCase {
    UINT command;
    const char* method; // the automation method that reaches it, or null
    int toolId;
    ToolState state;
    ViewCursor cursor; // None: left as it was
    std::set<UINT> checked;
};

const ToolCase kToolCases[] = {
    {32780, "SetStateNone", 1, ToolState::Idle, ViewCursor::None, {32780}},
    {32782, "SetAddRectangleState", 2, ToolState::RectangleArmed, ViewCursor::RectangleTool, {32782}},
    {32783, "SetAddEllipseState", 3, ToolState::EllipseArmed, ViewCursor::EllipseTool, {32783}},
    {32781, "SetAddLineState", 4, ToolState::LineArmed, ViewCursor::LineTool, {32781}},
    {32847, "SetAddArcState", 5, ToolState::ArcArmed, ViewCursor::ArcTool, {}},
    {32849, "SetAddBezierState", 6, ToolState::BezierArmed, ViewCursor::BezierTool, {}},
    {32848, nullptr, 7, ToolState::CurveArmed, ViewCursor::CurveTool, {}},
    {32815, "SetAddConnectLineState", 8, ToolState::ConnectorArmed, ViewCursor::ConnectorTool, {32815}},
    {32854, "SetAddConnectDotState", 9, ToolState::ConnectPointArmed, ViewCursor::ConnectPointTool, {32815}},
    {33018, nullptr, 11, ToolState::RegionArmed, ViewCursor::RegionTool, {}},
    {32784, "SetAddTextState", 12, ToolState::TextArmed, ViewCursor::TextTool, {32784}},
};

} // namespace

class ViewToolsTest : public AutomationTest {
protected:
    void Command(UINT id) { View()->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // From a known state: the select tool, a stale previous state and the rotation cursor.
    void Reset()
    {
        Command(32780);
        if (View()->ToolId == 11)
            Command(33018);
        View()->PrevActionState = ToolState::PressOnShape;
        View()->CursorIndex = ViewCursor::Rotate;
    }
    void Check(const ToolCase& c, const std::string& how, CBaseObj* selected)
    {
        CKanvoView* v = View();
        SCOPED_TRACE(how + " " + std::to_string(c.command));
        EXPECT_EQ(v->ToolId, c.toolId);
        EXPECT_EQ(v->ActionState, c.state);
        // The connection-point tool keeps the state to return to; the others start afresh.
        EXPECT_EQ(v->PrevActionState, c.command == 32854 ? ToolState::PressOnShape : ToolState::Idle);
        const ViewCursor cursor = c.cursor == ViewCursor::None ? ViewCursor::Rotate : c.cursor;
        EXPECT_EQ(v->CursorIndex, cursor);
        if (c.cursor != ViewCursor::None) {
            EXPECT_EQ(v->ShownCursorIndex, int(c.cursor));
            EXPECT_EQ(::GetCursor(), v->Cursors[int(c.cursor)]);
        }
        for (UINT b : kCheckedButtons)
            EXPECT_EQ(CheckOf(v, b), c.checked.count(b) ? 1 : 0) << "button " << b;
        EXPECT_EQ(v->GetSelection(), std::vector<CBaseObj*>{selected});
    }
};

TEST_F(ViewToolsTest, ToolCommandsArmTheirToolsAndKeepTheSelection)
{
    CVectorRect* r = AddRect(300, 300, 100, 60);
    View()->Select(r, FALSE);
    for (const ToolCase& c : kToolCases) {
        Reset();
        Command(c.command);
        Check(c, "command", r);
        if (!c.method)
            continue;
        Reset();
        EXPECT_EQ(CallError(c.method), "") << c.method;
        Check(c, c.method, r);
    }
}

TEST_F(ViewToolsTest, CursorForStateFollowsTheArmedTool)
{
    struct Case {
        UINT command;
        ViewCursor cursor;
    } cases[] = {{32781, ViewCursor::LineTool},        {32782, ViewCursor::RectangleTool},
                 {32783, ViewCursor::EllipseTool},     {32848, ViewCursor::CurveTool},
                 {32849, ViewCursor::BezierTool},      {32847, ViewCursor::ArcTool},
                 {32854, ViewCursor::ConnectPointTool}};
    for (const Case& c : cases) {
        Command(c.command);
        View()->CursorIndex = ViewCursor::Arrow;
        View()->UpdateCursorForState(5, 5);
        EXPECT_EQ(View()->CursorIndex, c.cursor) << c.command;
    }
    // Idle: over a shape the move cursor, elsewhere the arrow; other states leave it alone.
    AddRect(300, 300, 100, 60);
    Command(32780);
    View()->UpdateCursorForState(300, 300);
    EXPECT_EQ(View()->CursorIndex, ViewCursor::Move);
    View()->UpdateCursorForState(20, 20);
    EXPECT_EQ(View()->CursorIndex, ViewCursor::Arrow);
    View()->ActionState = ToolState::MoveSelection;
    View()->CursorIndex = ViewCursor::DragPoint;
    View()->UpdateCursorForState(300, 300);
    EXPECT_EQ(View()->CursorIndex, ViewCursor::DragPoint);
    // The armed connector keeps the cursor its last move set, as the states without a cursor do.
    Command(32815);
    View()->CursorIndex = ViewCursor::Arrow;
    View()->UpdateCursorForState(5, 5);
    EXPECT_EQ(View()->CursorIndex, ViewCursor::Arrow);
}

TEST_F(ViewToolsTest, SnapPointReducesToTheFivePixelGridTowardZero)
{
    CKanvoView* v = View();
    Doc()->m_PageInfo.bShowGrid = TRUE;
    Doc()->m_PageInfo.SnapMode = "snapgrid";
    struct Case {
        CPoint in;
        BOOL changed;
        CPoint track;
    } cases[] = {
        {{12, 12}, TRUE, {10, 10}}, {{14, 13}, FALSE, {10, 10}}, {{15, 13}, TRUE, {15, 10}},
        {{-7, -7}, TRUE, {-5, -5}}, {{-9, 4}, TRUE, {-5, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(v->SnapPoint(c.in.x, c.in.y), c.changed) << c.in.x << "," << c.in.y;
        EXPECT_EQ(v->TrackPoint, c.track) << c.in.x << "," << c.in.y;
    }
    // Without the grid shown, or without the snap mode, the point is taken as it is.
    for (int variant = 0; variant < 2; ++variant) {
        Doc()->m_PageInfo.bShowGrid = variant == 0 ? FALSE : TRUE;
        Doc()->m_PageInfo.SnapMode = variant == 0 ? "snapgrid" : "";
        EXPECT_EQ(v->SnapPoint(13, 14), TRUE);
        EXPECT_EQ(v->TrackPoint, CPoint(13, 14));
        EXPECT_EQ(v->SnapPoint(13, 14), TRUE);
    }
}

TEST_F(ViewToolsTest, SaveRegionToolToggleTakesTheShownFrameAway)
{
    CKanvoView* v = View();
    Command(33018);
    ASSERT_EQ(v->ToolId, 11);
    auto* frame = new CClipObj(CPoint(100, 100), CPoint(300, 200));
    Doc()->AddObject(frame);
    v->Select(frame, FALSE);
    v->ActionState = ToolState::RegionShown;
    Command(33018);
    EXPECT_EQ(v->ToolId, 1);
    EXPECT_EQ(v->ActionState, ToolState::Idle);
    EXPECT_EQ(v->PrevActionState, ToolState::Idle);
    EXPECT_EQ(Doc()->GetObjects().GetCount(), 0);
    EXPECT_TRUE(v->GetSelection().empty());

    // Any other selected shape stays where it is.
    CVectorRect* r = AddRect(300, 300, 100, 60);
    Command(33018);
    v->Select(r, FALSE);
    Command(33018);
    EXPECT_EQ(v->ToolId, 1);
    EXPECT_EQ(Doc()->GetObjects().GetCount(), 1);
    EXPECT_EQ(v->GetSelection(), std::vector<CBaseObj*>{r});
}

// Keys through the frame's table reach the view's commands; a disabled one runs nothing.
TEST_F(ViewToolsTest, FrameKeysRunTheViewsCommandsWhileEnabled)
{
    CKanvoView* v = View();
    v->SetFocus();
    auto key = [](std::vector<UINT> mods, UINT vk) {
        for (UINT m : mods)
            vistrel::InputKeyDown(m);
        vistrel::InputKeyDown(vk);
        vistrel::InputKeyUp(vk);
        for (UINT m : mods)
            vistrel::InputKeyUp(m);
        vistrel::PumpMessages();
    };
    key({VK_CONTROL}, '8');
    EXPECT_EQ(v->ToolId, 8);
    EXPECT_EQ(v->ActionState, ToolState::ConnectorArmed);

    // Select All is disabled outside the idle state: Ctrl+A in the connector tool selects nothing,
    // though the command's own handler would.
    CVectorRect* r = AddRect(300, 300, 100, 60);
    AddRect(500, 300, 100, 60);
    key({VK_CONTROL}, 'A');
    EXPECT_TRUE(v->GetSelection().empty());
    Command(32780);
    key({VK_CONTROL}, 'A');
    EXPECT_EQ(v->GetSelection().size(), 1u); // the multiple selection

    // Ctrl+C copies, Ctrl+V pastes.
    v->DeselectAll();
    v->Select(r, FALSE);
    key({VK_CONTROL}, 'C');
    EXPECT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormat("Lumaplan")));
    key({VK_CONTROL}, 'V');
    EXPECT_EQ(Doc()->GetObjects().GetCount(), 3);
}
