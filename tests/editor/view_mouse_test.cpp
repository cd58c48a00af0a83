// Pressing, dragging and releasing on shapes and guidelines, through the window layer's mouse
// and key input on a control made as a container makes it.

#include "view_input_fixture.h"

#include "document/guideline_obj.h"
#include "document/undo_stack.h"
#include "lines/con_vector_obj.h"
#include "lines/connect_line.h"
#include "shapes/mul_sel_obj.h"
#include "support/doc_snapshot_support.h"
#include "support/glue_target.h"
#include "support/tool_state_print.h"

#include <functional>

namespace {

// A shape whose Clone makes nothing, as the root class's does.
class NoCloneRect : public CVectorRect {
public:
    CBaseObj* Clone(IKanvoDoc*) override { return nullptr; }
};

} // namespace

using ViewMouseTest = ViewInputTest;

// Selection by click, Ctrl+click, band and drag, as press-move-release scripts.
TEST_F(ViewMouseTest, ClicksBandsAndDragsSelect)
{
    struct Case {
        const char* name;
        std::function<void(ViewMouseTest&)> script;
        // Expected: whether a alone is selected (otherwise none or a multiple selection), the
        // members of a multiple selection, the centre of a.
        bool aSelected;
        size_t members;
        Gdiplus::PointF centreOfA;
    };
    const Case cases[] = {
        {"click",
         [](ViewMouseTest& t) {
             t.Click({300, 300});
         },
         true,
         0,
         {300, 300}},
        {"click twice unselects",
         [](ViewMouseTest& t) {
             t.Click({300, 300});
             t.Click({300, 300});
         },
         false,
         0,
         {300, 300}},
        {"ctrl+click joins",
         [](ViewMouseTest& t) {
             t.Click({300, 300});
             t.Click({500, 300}, true);
         },
         false,
         2,
         {300, 300}},
        // The multiple selection that a click ends is gone for good (a leak under ASan otherwise).
        {"click on a multiple selection ends it",
         [](ViewMouseTest& t) {
             t.Click({300, 300});
             t.Click({500, 300}, true);
             t.Click({300, 300});
         },
         false,
         0,
         {300, 300}},
        {"ctrl+click on a member of two takes it out",
         [](ViewMouseTest& t) {
             t.Click({300, 300});
             t.Click({500, 300}, true);
             t.Click({500, 300}, true);
         },
         true,
         0,
         {300, 300}},
        {"click on empty page",
         [](ViewMouseTest& t) {
             t.Click({300, 300});
             t.Click({100, 100});
         },
         false,
         0,
         {300, 300}},
        {"band round both",
         [](ViewMouseTest& t) {
             t.Drag({200, 200}, {650, 400});
         },
         false,
         2,
         {300, 300}},
        {"band round one",
         [](ViewMouseTest& t) {
             t.Drag({200, 200}, {420, 400});
         },
         true,
         0,
         {300, 300}},
        {"drag an unselected shape",
         [](ViewMouseTest& t) {
             t.Click({500, 300});
             t.Drag({300, 300}, {330, 320});
         },
         true,
         0,
         {330, 320}},
        {"ctrl-drag by (8, 3) moves",
         [](ViewMouseTest& t) {
             t.Click({300, 300});
             t.Drag({280, 290}, {288, 293}, true);
         },
         true,
         0,
         {308, 303}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View()->DeselectAll();
        a->SetPosition(Gdiplus::PointF(300, 300), 100, 60, 0);
        c.script(*this);
        CBaseObj* one = c.aSelected ? a : nullptr;
        const auto sel = View()->GetSelection();
        if (c.members) {
            EXPECT_EQ(Members().size(), c.members);
        } else if (one) {
            EXPECT_EQ(sel, std::vector<CBaseObj*>{one});
        } else {
            EXPECT_TRUE(sel.empty());
        }
        EXPECT_FLOAT_EQ(a->CenterX, c.centreOfA.X);
        EXPECT_FLOAT_EQ(a->CenterY, c.centreOfA.Y);
        EXPECT_EQ(View()->ActionState, ToolState::Idle);
        // A multiple selection holds its members in place of the document's list.
        EXPECT_EQ(Shapes().size(), c.members ? 1u : 2u);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
    }
}

TEST_F(ViewMouseTest, CtrlDragBeyondTenPixelsDropsACopy)
{
    Click({300, 300});
    const size_t steps = Steps();
    // Off the centre, where the selected shape's pivot handle is.
    Drag({280, 290}, {291, 290}, true);
    const auto shapes = Shapes();
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_FLOAT_EQ(a->CenterX, 300);
    CBaseObj* copy = nullptr;
    for (CBaseObj* s : shapes)
        if (s != a && s != b)
            copy = s;
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->CenterX, 311);
    EXPECT_FLOAT_EQ(copy->CenterY, 300);
    EXPECT_EQ(View()->GetSelection(), std::vector<CBaseObj*>{copy});
    EXPECT_EQ(Steps(), steps); // the copy records no step

    // A shape that cannot be copied is moved instead.
    auto* plain = new NoCloneRect;
    Doc()->AddObject(plain);
    plain->SetPosition(Gdiplus::PointF(120, 380), 60, 40, 0);
    Click({120, 380});
    Drag({105, 372}, {125, 372}, true);
    EXPECT_EQ(Shapes().size(), 4u);
    EXPECT_FLOAT_EQ(plain->CenterX, 140);
    EXPECT_EQ(View()->GetSelection(), std::vector<CBaseObj*>{plain});
}

// A Ctrl-drag pressed on the middle of a connector not selected, where its segment handle answers
// the press: the connector stays as it was and the copy is it moved by the drag, both with handles
// and saved route that fit their routes, and the step recorded next reads back whole to its own
// bytes (the drag's route was left in the connector and its copy, their handles from before).
TEST_F(ViewMouseTest, CtrlDragOfAConnectorsSegmentDropsACopyOfTheConnectorAsItWas)
{
    View()->OnCmdMsg(32815, CN_COMMAND, nullptr, nullptr);
    Drag({100, 150}, {250, 150});
    View()->ArmSelectTool();
    auto* line = dynamic_cast<CConnectLine*>(Shapes().back());
    ASSERT_NE(line, nullptr);
    const std::vector<Gdiplus::PointF> route = line->TempPT;
    ASSERT_EQ(route.size(), 2u);
    View()->DeselectAll();
    Drag({175, 150}, {205, 190}, true);
    ASSERT_EQ(Shapes().size(), 4u);
    auto* copy = dynamic_cast<CConnectLine*>(Shapes().back());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, line);
    const auto points = [](const std::vector<Gdiplus::PointF>& r, float dx, float dy) {
        std::vector<std::pair<float, float>> out;
        for (const Gdiplus::PointF& p : r)
            out.emplace_back(p.X + dx, p.Y + dy);
        return out;
    };
    EXPECT_EQ(points(line->TempPT, 0, 0), points(route, 0, 0));
    EXPECT_EQ(points(copy->TempPT, 0, 0), points(route, 30, 40));
    EXPECT_TRUE(line->RouteHandlesFitRoute());
    EXPECT_TRUE(copy->RouteHandlesFitRoute());
    Doc()->GetUndoStack().AddAction("Edit");
    CUndoAction& step = *Doc()->GetUndoStack().GetUndoList().front();
    step.RestoreSnapshot(Doc());
    EXPECT_TRUE(doc_test::FullSnapshot(*Doc()) == step.GetSnapshotBytes())
        << "the step does not read back to its own bytes";
}

// A Ctrl-drag from a line's glued end drops a copy and leaves the line glued as it was, and each
// shape's glue records agree with the lines they name: for the connector and the straight, arc
// and bezier lines.
TEST_F(ViewMouseTest, CtrlDragFromAGluedEndLeavesTheLineGlued)
{
    // Two shapes with connection points, the middles of their facing edges at (350, 150) and
    // (450, 150).
    for (const float x : {300.0f, 500.0f}) {
        auto* target = new glue_test::Target;
        Doc()->AddObject(target);
        target->SetPosition(Gdiplus::PointF(x, 150), 100, 50, 0);
    }
    const struct {
        const char* name;
        UINT tool;
    } cases[] = {{"connector", 32815}, {"line", 32781}, {"arc", 32847}, {"bezier", 32849}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        View()->OnCmdMsg(c.tool, CN_COMMAND, nullptr, nullptr);
        Drag({350, 150}, {450, 150});
        View()->ArmSelectTool();
        auto* line = dynamic_cast<CConVectorObj*>(Shapes().back());
        ASSERT_NE(line, nullptr);
        ASSERT_TRUE(line->IsEndGlued(1));
        ASSERT_TRUE(line->IsEndGlued(2));
        View()->DeselectAll();
        const std::vector<BYTE> before = doc_test::FullSnapshot(*Doc());
        const size_t shapes = Shapes().size();
        Drag({350, 150}, {380, 190}, true);
        ASSERT_EQ(Shapes().size(), shapes + 1);
        auto* copy = dynamic_cast<CConVectorObj*>(Shapes().back());
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy, line);
        EXPECT_TRUE(line->IsEndGlued(1));
        EXPECT_TRUE(line->IsEndGlued(2));
        EXPECT_FALSE(copy->IsEndGlued(1));
        EXPECT_FALSE(copy->IsEndGlued(2));
        // Every glue record a shape holds names a line whose end is glued to it.
        for (CBaseObj* shape : Shapes()) {
            auto* target = dynamic_cast<CExtendObj*>(shape);
            if (!target)
                continue;
            for (const ConnectionRecord& rec : target->ConnectInfo) {
                auto* glued = dynamic_cast<CConVectorObj*>(Doc()->FindObjectByIdDeep(rec.ObjID));
                ASSERT_NE(glued, nullptr);
                ASSERT_NE(glued->GetEndRecord(rec.Port), nullptr);
                EXPECT_EQ(glued->GetEndRecord(rec.Port)->ObjID, target->ObjectId);
                EXPECT_EQ(glued->GetEndRecord(rec.Port)->Index, rec.Index);
            }
        }
        // Without the copy the drawing is as it was before the drag.
        Doc()->RemoveObject(copy);
        delete copy;
        EXPECT_TRUE(doc_test::FullSnapshot(*Doc()) == before) << "the line or its shapes changed";
        // The line goes before the next case, its shapes told.
        View()->Select(line, FALSE);
        View()->DeleteSelection();
    }
}

TEST_F(ViewMouseTest, HandlePressWithAToolArmedResizesAndReturnsToTheTool)
{
    Click({300, 300});
    View()->OnCmdMsg(32782, CN_COMMAND, nullptr, nullptr);
    // The bottom-right corner handle of a (100 x 60 about (300, 300)).
    Move({350, 330});
    ASSERT_NE(View()->CursorIndex, ViewCursor::Arrow);
    Drag({350, 330}, {370, 350});
    EXPECT_EQ(View()->ActionState, ToolState::RectangleArmed);
    EXPECT_EQ(View()->ToolId, 2);
    EXPECT_GT(a->Width, 110);
    EXPECT_NEAR(a->Height, 80, 1.0);
    EXPECT_EQ(Shapes().size(), 2u);
}

// Keys and automation between a press and its release: the drag goes on with no other shape.
TEST_F(ViewMouseTest, ShapesThatGoDuringADragAreLeftAlone)
{
    // Delete during a move.
    Click({300, 300});
    Move({280, 290});
    Down({280, 290});
    Move({300, 290});
    View()->DeleteSelection();
    Move({320, 290});
    Up({320, 290});
    vistrel::PumpMessages();
    backend->AdvanceClock(1000);
    EXPECT_EQ(Shapes(), std::vector<CBaseObj*>{b});
    EXPECT_FLOAT_EQ(b->CenterX, 500);

    // Undo during a handle drag: the shape brought back is a new one and is not dragged on.
    Doc()->GetUndoStack().AddAction("One");
    Doc()->GetUndoStack().AddAction("Two");
    Click({500, 300});
    Move({550, 330});
    Down({550, 330});
    Move({560, 340});
    View()->OnEditUndo();
    const auto restored = Shapes();
    ASSERT_EQ(restored.size(), 1u);
    Move({580, 360});
    Up({580, 360});
    vistrel::PumpMessages();
    backend->AdvanceClock(1000);
    for (CBaseObj* s : Shapes())
        EXPECT_FLOAT_EQ(s->Width, 100.0f);
    EXPECT_EQ(Shapes(), restored);

    // A press under a stale handle cursor after an automation deselect touches nothing.
    ASSERT_FALSE(Shapes().empty());
    CBaseObj* any = Shapes().front();
    const int cx = int(any->CenterX), cy = int(any->CenterY);
    View()->Select(any, FALSE);
    Move({cx + 50, cy + 30});
    const ViewCursor cursor = View()->CursorIndex;
    View()->DeselectAll();
    ASSERT_TRUE(View()->GetSelection().empty());
    View()->CursorIndex = cursor == ViewCursor::Arrow ? ViewCursor::SizeNwse : cursor;
    Down({cx + 50, cy + 30});
    Move({cx + 80, cy + 60});
    Up({cx + 80, cy + 60});
    vistrel::PumpMessages();
    EXPECT_FLOAT_EQ(any->Width, 100.0f);
    EXPECT_EQ(View()->ActionState, ToolState::Idle);
}

TEST_F(ViewMouseTest, ConnectionPointToolBandReturnsToTheTool)
{
    View()->OnCmdMsg(32854, CN_COMMAND, nullptr, nullptr);
    Drag({200, 200}, {650, 400});
    EXPECT_EQ(View()->ActionState, ToolState::ConnectPointArmed);
    EXPECT_EQ(Members().size(), 2u);
}

TEST_F(ViewMouseTest, GuidelinesAreSelectedAndDragged)
{
    Doc()->m_PageInfo.bShowGuideline = TRUE;
    auto add = [&](float y) {
        auto* g = new CGuidelineObj(TRUE, View()->GetViewClientRect(), View()->GetDeviceScrollPosition(), Doc());
        Doc()->AddGuideline(g);
        g->SetPositionFromView(y);
        return g;
    };
    add(150);
    add(200);
    const size_t steps = Steps();
    // Click one, Ctrl+click the other: both selected.
    Click({100, 150});
    Click({100, 200}, true);
    ASSERT_EQ(View()->SelectedGuidelines.GetCount(), 2);
    // Ctrl-dragging the first moves it; the second stays where it is, still selected.
    Drag({100, 150}, {100, 170}, true);
    std::vector<float> positions;
    for (POSITION pos = Doc()->GetGuidelines().GetHeadPosition(); pos;) {
        auto* g = static_cast<CGuidelineObj*>(Doc()->GetGuidelines().GetNext(pos));
        positions.push_back(g->ViewCoordinate());
        EXPECT_TRUE(g->IsSelected());
    }
    std::sort(positions.begin(), positions.end());
    EXPECT_EQ(positions, (std::vector<float>{170, 200}));
    EXPECT_EQ(View()->SelectedGuidelines.GetCount(), 2);
    EXPECT_EQ(Steps(), steps);
    // A press on a guideline over a shape selects no guideline.
    add(300);
    Click({300, 300});
    EXPECT_EQ(View()->SelectedGuidelines.GetCount(), 0);
}

// Pulled out of the top ruler into the view: a horizontal guideline where the button is let go,
// selected, with no step recorded.
TEST_F(ViewMouseTest, AGuidelinePulledFromTheRulerLandsSelected)
{
    Doc()->m_PageInfo.bShowGuideline = TRUE;
    CRulerView* ruler = Frame()->GetRulerSplitter().HorizontalRuler();
    ASSERT_NE(ruler, nullptr);
    CRect r;
    ruler->GetWindowRect(&r);
    const CPoint onRuler(r.left + 100, r.CenterPoint().y);
    const size_t steps = Steps();
    const int count = Doc()->GetGuidelines().GetCount();
    vistrel::InputMouseMove(onRuler);
    vistrel::InputMouseDown(vistrel::MouseButton::Left, onRuler);
    Move({100, 120});
    Move({100, 150});
    Up({100, 150});
    vistrel::PumpMessages();
    ASSERT_EQ(Doc()->GetGuidelines().GetCount(), count + 1);
    auto* g = static_cast<CGuidelineObj*>(Doc()->GetGuidelines().GetTail());
    EXPECT_TRUE(g->IsHorizontal());
    EXPECT_FLOAT_EQ(g->ViewCoordinate(), 150);
    EXPECT_TRUE(g->IsSelected());
    ASSERT_EQ(View()->SelectedGuidelines.GetCount(), 1);
    EXPECT_EQ(View()->SelectedGuidelines.GetHead(), g);
    EXPECT_EQ(Steps(), steps);
    EXPECT_FALSE(Frame()->GetRulerSplitter().IsRulerPressed());
    // The shapes are left as they were.
    EXPECT_FLOAT_EQ(a->CenterX, 300);
    EXPECT_TRUE(View()->GetSelection().empty());
}

// Pulling a guideline selects no shape: not those between the last press in the view and the
// release (no rubber band runs), nor the one it is let go over; Delete then takes the guideline
// alone.
TEST_F(ViewMouseTest, PullingAGuidelineSelectsNoShape)
{
    Doc()->m_PageInfo.bShowGuideline = TRUE;
    CRulerView* ruler = Frame()->GetRulerSplitter().HorizontalRuler();
    ASSERT_NE(ruler, nullptr);
    CRect r;
    ruler->GetWindowRect(&r);
    const CPoint onRuler(r.left + 100, r.CenterPoint().y);
    struct Case {
        const char* name;
        CPoint release;
    } cases[] = {
        {"a band's worth from the last press round both shapes", {200, 250}},
        {"let go over a shape", {300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last press in the view lies beyond both shapes (the view is 580 x 437).
        Click({570, 420});
        const int count = Doc()->GetGuidelines().GetCount();
        vistrel::InputMouseMove(onRuler);
        vistrel::InputMouseDown(vistrel::MouseButton::Left, onRuler);
        Move({c.release.x, c.release.y - 30});
        Move(c.release);
        Up(c.release);
        vistrel::PumpMessages();
        backend->AdvanceClock(1000);
        ASSERT_EQ(Doc()->GetGuidelines().GetCount(), count + 1);
        EXPECT_TRUE(View()->GetSelection().empty());
        EXPECT_EQ(View()->SelectedGuidelines.GetCount(), 1);
        EXPECT_EQ(View()->ActionState, ToolState::Idle);
        Key({}, VK_DELETE);
        EXPECT_EQ(Doc()->GetGuidelines().GetCount(), count);
        EXPECT_EQ(Shapes(), (std::vector<CBaseObj*>{a, b}));
    }
}
