// The drawing tools, the gallery-free inserts (Insert Picture) and what happens to a drawing drag
// whose shape goes away, through the window layer's input on a shown control.

#include "view_input_fixture.h"

#include "document/undo_stack.h"
#include "lines/con_vector_obj.h"
#include "lines/curve_line.h"
#include "platform/win/common_dialogs.h"
#include "shapes/ddb_obj.h"
#include "shapes/meta_obj.h"
#include "support/doc_snapshot_support.h"
#include "support/doc_test_support.h"
#include "support/glue_target.h"
#include "support/tool_state_print.h"

#include <cmath>
#include <functional>

using doc_test::TempDir;

namespace {

// A 24-bit bottom-up BMP file of w x h grey pixels, built from the layout.
std::vector<uint8_t> GreyBmp(int w, int h)
{
    const int row = (w * 3 + 3) / 4 * 4;
    doc_test::Bytes b;
    b.u16(0x4D42).u32(uint32_t(54 + row * h)).u16(0).u16(0).u32(54);
    b.u32(40).i32(w).i32(h).u16(1).u16(24).u32(0).u32(uint32_t(row * h)).i32(0).i32(0).u32(0).u32(0);
    for (int i = 0; i < row * h; ++i)
        b.u8(0x80);
    return b.b;
}

void ExpectNear(Gdiplus::PointF p, float x, float y)
{
    EXPECT_NEAR(p.X, x, 0.01f) << "at (" << p.X << ", " << p.Y << ")";
    EXPECT_NEAR(p.Y, y, 0.01f) << "at (" << p.X << ", " << p.Y << ")";
}

} // namespace

using ViewDrawingTest = ViewInputTest;

// Each tool draws its shape on the first drag (the curve on its press) and stays armed.
TEST_F(ViewDrawingTest, DrawingToolsDrawTheirShapesAndStayArmed)
{
    struct Case {
        const char* name;
        UINT tool;
        ToolState armed;
        CPoint from, to;
        std::vector<UINT> mods;
        DWORD typeCode;        // of the new shape; 0: nothing is made
        Gdiplus::RectF bounds; // expected frame of a new box (empty: not checked)
    };
    const Case cases[] = {
        {"rectangle", 32782, ToolState::RectangleArmed, {100, 100}, {160, 140}, {}, TYPE_RECTANGLE, {100, 100, 60, 40}},
        {"ellipse", 32783, ToolState::EllipseArmed, {100, 100}, {160, 140}, {}, TYPE_ELLIPSE, {100, 100, 60, 40}},
        {"line", 32781, ToolState::LineArmed, {100, 100}, {160, 130}, {}, TYPE_STRAIGHT_LINE, {}},
        {"click with the line tool", 32781, ToolState::LineArmed, {100, 100}, {100, 100}, {}, 0, {}},
        {"arc", 32847, ToolState::ArcArmed, {100, 100}, {160, 130}, {}, TYPE_ARC_LINE, {}},
        {"bezier", 32849, ToolState::BezierArmed, {100, 100}, {160, 130}, {}, TYPE_BEZIER_LINE, {}},
        {"connector by 8 px", 32815, ToolState::ConnectorArmed, {100, 100}, {108, 100}, {}, 0, {}},
        {"connector by 11 px", 32815, ToolState::ConnectorArmed, {100, 100}, {150, 140}, {}, TYPE_CONNECT_LINE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View()->DeselectAll();
        View()->OnCmdMsg(c.tool, CN_COMMAND, nullptr, nullptr);
        const auto before = Shapes();
        Drag(c.from, c.to);
        EXPECT_EQ(View()->ActionState, c.armed);
        EXPECT_EQ(View()->ShapeInMaking, nullptr);
        const auto after = Shapes();
        if (!c.typeCode) {
            EXPECT_EQ(after, before);
            continue;
        }
        ASSERT_EQ(after.size(), before.size() + 1);
        CBaseObj* made = after.back();
        EXPECT_EQ(made->TypeCode, c.typeCode);
        // The shape finished itself: its step, and a line from the press to the release.
        EXPECT_EQ(LastStep(), "Add Shape");
        if (auto* line = dynamic_cast<CConVectorObj*>(made)) {
            ExpectNear(line->GetStartPos(), c.from.x, c.from.y);
            ExpectNear(line->GetEndPos(), c.to.x, c.to.y);
        }
        if (c.bounds.Width > 0) {
            EXPECT_NEAR(made->CenterX, c.bounds.X + c.bounds.Width / 2, 1.0);
            EXPECT_NEAR(made->CenterY, c.bounds.Y + c.bounds.Height / 2, 1.0);
            EXPECT_NEAR(made->Width, c.bounds.Width, 1.0);
            EXPECT_NEAR(made->Height, c.bounds.Height, 1.0);
        }
        Doc()->RemoveObject(made);
        delete made;
    }
}

// The curve: made by the press, its end follows the mouse between clicks, each click adds a
// point, and a double or a right click finishes it with the tool still armed.
TEST_F(ViewDrawingTest, CurveToolAddsPointsUntilADoubleOrRightClick)
{
    for (bool rightClick : {false, true}) {
        SCOPED_TRACE(rightClick ? "right click" : "double click");
        View()->DeselectAll();
        View()->OnCmdMsg(32848, CN_COMMAND, nullptr, nullptr);
        const size_t shapes = Shapes().size(), steps = Steps();
        Move({100, 100});
        Down({100, 100});
        ASSERT_EQ(View()->ActionState, ToolState::CurveDrawing);
        ASSERT_EQ(Shapes().size(), shapes + 1);
        auto* curve = dynamic_cast<CCurveLine*>(Shapes().back());
        ASSERT_NE(curve, nullptr);
        Up({100, 100});
        backend->AdvanceClock(1000);
        EXPECT_EQ(curve->CurveCtlPts.GetCount(), 0); // a release on the start adds no point
        // The button up, the curve's end follows.
        Move({150, 140});
        ExpectNear(curve->GetEndPos(), 150, 140);
        Down({150, 140});
        Up({150, 140});
        backend->AdvanceClock(1000);
        EXPECT_EQ(View()->ActionState, ToolState::CurveDrawing);
        EXPECT_EQ(curve->CurveCtlPts.GetCount(), 1);
        Move({200, 100});
        if (rightClick) {
            vistrel::InputMouseDown(vistrel::MouseButton::Right, Screen({200, 100}));
            vistrel::InputMouseUp(vistrel::MouseButton::Right, Screen({200, 100}));
        } else {
            // The first click of the double click adds a point the double click takes back.
            for (int i = 0; i < 2; ++i) {
                Down({200, 100});
                Up({200, 100});
            }
        }
        vistrel::PumpMessages();
        backend->AdvanceClock(1000);
        EXPECT_EQ(View()->ActionState, ToolState::CurveArmed);
        EXPECT_EQ(View()->ShapeInMaking, nullptr);
        ASSERT_EQ(Shapes().size(), shapes + 1);
        ASSERT_EQ(Shapes().back(), curve);
        EXPECT_EQ(curve->CreationMode, LINE_MODE_DONE);
        ExpectNear(curve->GetStartPos(), 100, 100);
        ExpectNear(curve->GetEndPos(), 200, 100);
        // One clicked point between the ends: two Bezier segments, five inner points.
        EXPECT_EQ(curve->CurveCtlPts.GetCount(), 5);
        EXPECT_EQ(View()->GetSelection(), std::vector<CBaseObj*>{curve});
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_EQ(LastStep(), "Add Shape");
    }
}

// A curve whose start, clicked points and end all lie within a few pixels yields no extent: the
// finish takes it away with no step, as a click with the other tools leaves nothing. One that
// spreads along an axis stays.
TEST_F(ViewDrawingTest, CurveFinishedOnOneSpotIsDiscarded)
{
    struct Case {
        const char* name;
        std::vector<CPoint> clicks; // after the press at (100, 100)
        CPoint finish;
        bool doubleClick;
        bool kept;
    } cases[] = {
        {"right click back on the start", {{102, 102}}, {100, 100}, false, false},
        {"double click beside the start", {{103, 102}}, {101, 104}, true, false},
        {"two clicks about the start", {{101, 101}, {104, 103}}, {102, 100}, false, false},
        {"spread along x", {{104, 103}}, {130, 100}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View()->DeselectAll();
        View()->OnCmdMsg(32848, CN_COMMAND, nullptr, nullptr);
        const size_t shapes = Shapes().size(), steps = Steps();
        Click({100, 100});
        ASSERT_EQ(View()->ActionState, ToolState::CurveDrawing);
        auto* curve = dynamic_cast<CCurveLine*>(Shapes().back());
        ASSERT_NE(curve, nullptr);
        for (CPoint p : c.clicks)
            Click(p);
        ASSERT_EQ(curve->CurveCtlPts.GetCount(), int(c.clicks.size()));
        Move(c.finish);
        if (c.doubleClick) {
            for (int i = 0; i < 2; ++i) {
                Down(c.finish);
                Up(c.finish);
            }
        } else {
            vistrel::InputMouseDown(vistrel::MouseButton::Right, Screen(c.finish));
            vistrel::InputMouseUp(vistrel::MouseButton::Right, Screen(c.finish));
        }
        vistrel::PumpMessages();
        backend->AdvanceClock(1000);
        EXPECT_EQ(View()->ActionState, ToolState::CurveArmed);
        EXPECT_EQ(View()->ShapeInMaking, nullptr);
        if (!c.kept) {
            EXPECT_EQ(Shapes().size(), shapes);
            EXPECT_EQ(Steps(), steps);
            EXPECT_TRUE(View()->GetSelection().empty());
            continue;
        }
        ASSERT_EQ(Shapes().size(), shapes + 1);
        ASSERT_EQ(Shapes().back(), curve);
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_NEAR(curve->Width, 30.0f, 0.01f);
        EXPECT_NEAR(curve->CenterX, 115.0f, 0.01f);
        EXPECT_NEAR(curve->CenterY, 100.0f, 0.01f);
        Doc()->RemoveObject(curve);
        delete curve;
    }
}

// Hovering near a connection point of a shape that is not selected puts the line tools' track
// point on it (a red square marks it), so the line starts there and is glued; the rectangle tool
// and a selected shape's points do not snap.
TEST_F(ViewDrawingTest, LinesStartOnAConnectionPointOfAShapeThatIsNotSelected)
{
    auto* target = new glue_test::Target;
    Doc()->AddObject(target);
    target->SetPosition(Gdiplus::PointF(200, 150), 100, 50, 0); // right edge's middle: (250, 150)
    const CPoint near(253, 152), end(330, 60);
    struct Case {
        const char* name;
        UINT tool;
        bool targetSelected;
        bool snaps;
    } cases[] = {
        {"line", 32781, false, true},
        {"arc", 32847, false, true},
        {"bezier", 32849, false, true},
        {"connector", 32815, false, true},
        {"curve", 32848, false, true},
        {"rectangle", 32782, false, false},
        {"line, target selected", 32781, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View()->DeselectAll();
        if (c.targetSelected)
            View()->Select(target, FALSE);
        View()->OnCmdMsg(c.tool, CN_COMMAND, nullptr, nullptr);
        Move({near.x - 20, near.y});
        Move(near);
        EXPECT_EQ(View()->TrackPoint, c.snaps ? CPoint(250, 150) : near);
        EXPECT_EQ(View()->SnapPointHighlight.X, c.snaps ? 250.0f : -1.0f);
        if (c.targetSelected)
            continue;
        const size_t shapes = Shapes().size();
        if (c.tool == 32848) {
            Drag(near, near);
            Move(end);
            vistrel::InputMouseDown(vistrel::MouseButton::Right, Screen(end));
            vistrel::InputMouseUp(vistrel::MouseButton::Right, Screen(end));
            vistrel::PumpMessages();
            backend->AdvanceClock(1000);
        } else {
            Drag(near, end);
        }
        ASSERT_EQ(Shapes().size(), shapes + 1);
        CBaseObj* made = Shapes().back();
        if (auto* line = dynamic_cast<CConVectorObj*>(made)) {
            ExpectNear(line->GetStartPos(), 250, 150);
            EXPECT_TRUE(line->IsEndGlued(1));
        } else {
            EXPECT_NEAR(made->CenterX - made->Width / 2, near.x, 0.5);
            EXPECT_NEAR(made->CenterY + made->Height / 2, near.y, 0.5);
        }
        // Deleted as the user deletes it, let go of the target first.
        View()->DeselectAll();
        View()->Select(made, FALSE);
        View()->DeleteSelection();
    }
}

TEST_F(ViewDrawingTest, ShiftKeepsALineLevelAndTheGridSnapsItsStart)
{
    View()->OnCmdMsg(32781, CN_COMMAND, nullptr, nullptr);
    vistrel::InputKeyDown(VK_SHIFT);
    Drag({100, 100}, {160, 130});
    vistrel::InputKeyUp(VK_SHIFT);
    ASSERT_EQ(Shapes().size(), 3u);
    CBaseObj* line = Shapes().back();
    Gdiplus::PointF p[3] = {};
    line->GetTrackPoints(&p[0], &p[1], &p[2]);
    EXPECT_NEAR(line->Height, 0, 1.0); // level
    EXPECT_NEAR(line->Width, 60, 1.0);

    Doc()->m_PageInfo.bShowGrid = TRUE;
    Doc()->m_PageInfo.SnapMode = "snapgrid";
    View()->OnCmdMsg(32782, CN_COMMAND, nullptr, nullptr);
    Drag({12, 13}, {52, 43});
    CBaseObj* box = Shapes().back();
    EXPECT_EQ(box->TypeCode, DWORD(TYPE_RECTANGLE));
    EXPECT_NEAR(box->CenterX - box->Width / 2, 10, 0.5);
    EXPECT_NEAR(box->CenterY - box->Height / 2, 10, 0.5);
}

// Keys and automation during a rectangle drag: the shape that goes is not followed, no other shape
// is touched, and the tool is armed again.
TEST_F(ViewDrawingTest, ADrawingDragWhoseShapeGoesTouchesNoOtherShape)
{
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant == 0 ? "undo" : "delete");
        Doc()->GetUndoStack().AddAction("Ready");
        View()->OnCmdMsg(32782, CN_COMMAND, nullptr, nullptr);
        Move({100, 380});
        Down({100, 380});
        Move({120, 390});
        Move({140, 400});
        ASSERT_EQ(View()->ActionState, ToolState::RectangleDrawing);
        CBaseObj* drawn = Shapes().back();
        if (variant == 0) {
            View()->OnEditUndo();
        } else {
            View()->Select(drawn, FALSE);
            Key({}, VK_DELETE);
        }
        std::vector<std::pair<float, float>> sizes;
        for (CBaseObj* s : Shapes())
            sizes.emplace_back(s->Width, s->Height);
        Move({180, 420});
        Up({180, 420});
        vistrel::PumpMessages();
        backend->AdvanceClock(1000);
        std::vector<std::pair<float, float>> now;
        for (CBaseObj* s : Shapes())
            now.emplace_back(s->Width, s->Height);
        EXPECT_EQ(now, sizes);
        EXPECT_EQ(View()->ActionState, ToolState::RectangleArmed);
        EXPECT_EQ(View()->ShapeInMaking, nullptr);
    }
}

// A drag pressed and released below the view that crosses it with the button down: the view sees
// neither the press nor the release, so an armed tool draws nothing (a connector would start at the
// last tracked point and stay half made, its route without handles), stays armed, and the step
// recorded next reads back whole to its own bytes.
TEST_F(ViewDrawingTest, ADragPressedOutsideTheViewDrawsNothing)
{
    CRect client;
    View()->GetClientRect(&client);
    const CPoint below(300, client.bottom + 30), inside(300, client.bottom / 2), belowAgain(340, client.bottom + 30);
    const struct {
        const char* name;
        UINT tool;
        ToolState armed;
    } cases[] = {
        {"connector", 32815, ToolState::ConnectorArmed},
        {"rectangle", 32782, ToolState::RectangleArmed},
        {"line", 32781, ToolState::LineArmed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        View()->DeselectAll();
        View()->OnCmdMsg(c.tool, CN_COMMAND, nullptr, nullptr);
        // The last tracked point, where a drawing started by the crossing would begin.
        Move({120, 120});
        const auto before = Shapes();
        Move(below);
        Down(below);
        Move(inside);
        Move(belowAgain);
        Up(belowAgain);
        vistrel::PumpMessages();
        backend->AdvanceClock(1000);
        EXPECT_EQ(Shapes(), before);
        EXPECT_EQ(View()->ActionState, c.armed);
        EXPECT_EQ(View()->ShapeInMaking, nullptr);
        Doc()->GetUndoStack().AddAction("Edit");
        CUndoAction& step = *Doc()->GetUndoStack().GetUndoList().front();
        step.RestoreSnapshot(Doc());
        EXPECT_TRUE(doc_test::FullSnapshot(*Doc()) == step.GetSnapshotBytes())
            << "the step does not read back to its own bytes";
    }
}

TEST_F(ViewDrawingTest, InsertPictureFollowsTheFilterAndRefusesAFileThatDoesNotRead)
{
    TempDir dir;
    const std::string bmp = dir.File("grey.bmp");
    doc_test::WriteBytes(bmp, GreyBmp(30, 20));
    doc_test::WriteText(dir.File("broken.png"), "no picture here");
    struct Case {
        std::string path;
        int filter;
        bool added;
        bool picture; // a bitmap picture rather than a metafile
    } cases[] = {
        {bmp, 1, true, true},
        {dir.File("broken.png"), 5, false, false},
        {bmp, 7, false, false}, // the metafile filter reads the file as a metafile
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.filter));
        vistrel::FileDialogRequest seen;
        backend->onFileDialog = [&](vistrel::FileDialogRequest& r) {
            seen = r;
            r.fileName = c.path;
            r.filterIndex = c.filter;
            return true;
        };
        const size_t shapes = Shapes().size(), steps = Steps(), boxes = backend->MessageBoxLog().size();
        Call("SetAddImageState");
        EXPECT_TRUE(seen.open);
        EXPECT_EQ(seen.filterIndex, 1);
        EXPECT_TRUE(seen.flags & OFN_FILEMUSTEXIST);
        if (!c.added) {
            EXPECT_EQ(Shapes().size(), shapes);
            EXPECT_EQ(Steps(), steps);
            ASSERT_EQ(backend->MessageBoxLog().size(), boxes + 1);
            EXPECT_NE(backend->MessageBoxLog().back().text.find(c.path), std::string::npos);
            continue;
        }
        ASSERT_EQ(Shapes().size(), shapes + 1);
        CBaseObj* added = View()->GetSelection().at(0);
        EXPECT_EQ(added->TypeCode, DWORD(TYPE_IMAGE));
        EXPECT_EQ(LastStep(), "Insert Image");
        EXPECT_EQ(Steps(), steps + 1);
    }
    // Cancelled: nothing.
    backend->onFileDialog = [](vistrel::FileDialogRequest&) { return false; };
    const size_t shapes = Shapes().size(), steps = Steps();
    Call("SetAddImageState");
    EXPECT_EQ(Shapes().size(), shapes);
    EXPECT_EQ(Steps(), steps);
}
