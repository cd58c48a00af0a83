// One bound for every number a drawing holds: what the readers accept, the writers write, the undo
// snapshots read back, and no edit carries a shape past it.

#include "automation_fixture.h"

#include "support/doc_snapshot_support.h"
#include "support/doc_test_support.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

using doc_test::TempDir;

namespace {

const std::string kFixtures = std::string(VISTREL_FIXTURES_DIR) + "/bounds/";

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// One rectangle at the given centre, 80 wide and 50 high.
std::string RectangleAt(const char* centreX)
{
    return std::string("<KanvoDocument><Page><Objects><object type=\"Rectangle\" guid=\"901\"><Content>"
                       "<Position CenterX=\"") +
           centreX +
           "\" CenterY=\"250.00\" Width=\"80.00\" Height=\"50.00\" Angle=\"0.00\"/>"
           "</Content></object></Objects></Page></KanvoDocument>";
}

} // namespace

class DrawingBoundsTest : public AutomationTest {
protected:
    // Saves the drawing in both formats; each save succeeds and its file opens in a reader of its
    // own with as many shapes (a multiple selection is counted as its members).
    void ExpectSavesAndOpensInBothFormats(const std::string& stem)
    {
        View()->DeselectAll();
        ExpectSavesAndOpensAsSelected(stem, Doc()->GetObjects().GetCount());
    }
    // Saves the drawing, selection and all, in both formats; each save succeeds and its file opens in
    // a reader of its own with the given number of shapes.
    void ExpectSavesAndOpensAsSelected(const std::string& stem, int shapes)
    {
        for (const char* extension : {".kvd", ".xml"}) {
            SCOPED_TRACE(extension);
            const std::string path = dir.File(stem + extension);
            ASSERT_EQ(Call("SaveDocument", {Str(path)}), B(true));
            CKanvoDoc reader;
            EXPECT_TRUE(reader.OnOpenDocument(path.c_str()));
            EXPECT_EQ(reader.GetObjects().GetCount(), shapes);
        }
    }
    // Saves the drawing in both formats; a save may be refused, but one that answers TRUE leaves a
    // file that opens.
    void ExpectEverySaveThatAnswersTrueOpens(const std::string& stem)
    {
        for (const char* extension : {".kvd", ".xml"}) {
            SCOPED_TRACE(extension);
            const std::string path = dir.File(stem + extension);
            if (Call("SaveDocument", {Str(path)}) != B(true))
                continue;
            CKanvoDoc reader;
            EXPECT_TRUE(reader.OnOpenDocument(path.c_str()));
        }
    }
    // Undoes every step, then redoes them; none fails.
    void ExpectEveryStepUndoesAndRedoes()
    {
        CUndoStack& undo = Doc()->GetUndoStack();
        while (undo.CanUndo())
            ASSERT_EQ(CallError("Undo", {S(1)}), "");
        while (undo.CanRedo())
            ASSERT_EQ(CallError("Redo", {S(1)}), "");
    }
    TempDir dir;
};

// A rectangle whose centre is read at the bound (268435455 is held as the float 2^28) reaches past
// it with its frame: the XML reader refuses it as the archive reader refuses the archive such a
// shape would give. A centre that keeps the whole frame within the bound opens, and the drawing
// then saves, opens, moves, undoes and redoes as any other.
TEST_F(DrawingBoundsTest, XmlReaderRefusesAShapeWhoseFrameReachesPastTheBound)
{
    const struct {
        const char* centreX;
        bool opens;
    } cases[] = {
        {"268435455.00", false}, // the right edge 2^28 + 40
        {"268435000.00", true},  // the right edge 2^28 - 416
        {"-268435000.00", true},
        {"-268435455.00", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.centreX);
        backend->Reset();
        const std::string path = dir.File("far.xml");
        WriteText(path, RectangleAt(c.centreX));
        EXPECT_EQ(Call("OpenDocument", {Str(path)}), B(c.opens));
        if (!c.opens) {
            ASSERT_EQ(backend->MessageBoxLog().size(), 1u);
            EXPECT_EQ(backend->MessageBoxLog()[0].text, "Bad XML File for Rostavel!");
            continue;
        }
        ASSERT_EQ(Doc()->GetObjects().GetCount(), 1);
        ExpectSavesAndOpensInBothFormats("opened");
        // The moves of the session: nudges, a move by automation, steps, five undos.
        View()->Select(Doc()->GetShapeList().front(), FALSE);
        for (const char* nudge : {"NudgeRight", "NudgeLeft", "NudgeDown"}) {
            Call(nudge);
            Call("AddAction", {Str(nudge)});
        }
        Call("MoveOffset", {L(901), F(10), F(10)});
        Call("AddAction", {Str("MoveOffset")});
        EXPECT_EQ(CallError("Undo", {S(5)}), "");
        ExpectEveryStepUndoesAndRedoes();
        ExpectSavesAndOpensInBothFormats("edited");
    }
}

// A drawing whose built shape breaks the rule for numbers of files is refused by both XML readers
// (a file and the text a view reads in) with the bad-file message, and the drawing it would have
// replaced stays as it was, with its steps.
TEST_F(DrawingBoundsTest, ARefusedXmlDrawingLeavesTheOpenDrawingAndItsSteps)
{
    const std::string good = dir.File("good.xml");
    WriteText(good, RectangleAt("300.00"));
    ASSERT_EQ(Call("OpenDocument", {Str(good)}), B(true));
    Call("MoveOffset", {L(901), F(10), F(10)});
    Call("AddAction", {Str("MoveOffset")});
    const std::vector<BYTE> before = doc_test::FullSnapshot(*Doc());
    const std::string far = dir.File("far.xml");
    WriteText(far, RectangleAt("268435455.00"));
    const struct {
        const char* name;
        std::function<BOOL()> read;
    } readers[] = {
        {"file", [&] { return Doc()->OnOpenDocument(far.c_str()); }},
        {"text", [&] { return Doc()->ReadXmlAsNewDocument(RectangleAt("268435455.00").c_str()); }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.name);
        backend->Reset();
        EXPECT_FALSE(r.read());
        ASSERT_EQ(backend->MessageBoxLog().size(), 1u);
        EXPECT_EQ(backend->MessageBoxLog()[0].text, "Bad XML File for Rostavel!");
        EXPECT_EQ(doc_test::FullSnapshot(*Doc()), before);
        EXPECT_EQ(Doc()->GetUndoStack().GetUndoName(), CString("MoveOffset"));
    }
    ASSERT_EQ(CallError("Undo", {S(1)}), "");
    EXPECT_EQ(Doc()->GetShapeList().front()->CenterX, 300.0f);
}

// An archive whose one handle carries a scale of -1.7e38 (one field overwritten with FFFFFFFF)
// opens: the handle itself lies on the page. A zoom would place the handle from that scale, past
// the bound; it is refused before anything changes, and the drawing still saves and opens.
TEST_F(DrawingBoundsTest, ZoomThatWouldCarryAShapePastTheBoundIsRefused)
{
    ASSERT_EQ(Call("OpenDocument", {Str(kFixtures + "handle_scale_ffffffff.kvd")}), B(true));
    const std::vector<BYTE> before = doc_test::DocumentArchive(*Doc());
    for (float factor : {2.0f, 1.5f, 4.0f, 0.5f}) {
        SCOPED_TRACE(factor);
        Call("ZoomView", {F(factor)});
        EXPECT_EQ(Doc()->m_PageInfo.Zoom, 1.0f);
        EXPECT_EQ(doc_test::DocumentArchive(*Doc()), before);
    }
    ExpectSavesAndOpensInBothFormats("zoomed");
}

// Same width on a selection that holds a 240,020 wide shape and groups of no width: a group made
// that wide would stretch its members past the bound (a member 960,079,936 wide at zoom 1.0, as the
// drawing's XML holds it). The command is refused and the drawing stays as it was; it saves and
// opens in both formats and every step undoes.
TEST_F(DrawingBoundsTest, ArrangementThatWouldCarryAMemberPastTheBoundIsRefused)
{
    ASSERT_EQ(Call("OpenDocument", {Str(kFixtures + "same_width_zero_width_groups.kvd")}), B(true));
    Call("SelectAll");
    Call("AddAction", {Str("Select")});
    const std::vector<BYTE> before = doc_test::FullSnapshot(*Doc());
    EXPECT_EQ(CallError("AdjustSameWidth"), "exception: the shape would leave the drawing's range");
    EXPECT_EQ(doc_test::FullSnapshot(*Doc()), before);
    // The view's command (same size) changes nothing either and records no step.
    const size_t steps = Doc()->GetUndoStack().GetUndoList().size();
    View()->SendMessage(WM_COMMAND, CKanvoView::kAlignSameSizeCommand);
    EXPECT_EQ(doc_test::FullSnapshot(*Doc()), before);
    EXPECT_EQ(Doc()->GetUndoStack().GetUndoList().size(), steps);
    // Same height stays well inside the bound and goes ahead.
    EXPECT_EQ(CallError("AdjustSameHeight"), "");
    EXPECT_NE(doc_test::FullSnapshot(*Doc()), before);
    Call("AddAction", {Str("Same height")});
    ExpectSavesAndOpensInBothFormats("arranged");
    ExpectEveryStepUndoesAndRedoes();
}

// A rectangle whose right edge lies at the bound, alone: a zoom and a zoom back leave a drawing that
// both formats save and open. A zoom whose round trip would carry the edge past the bound (rounding
// of the rescale) is refused before anything changes; any other comes back to zoom 1.0.
TEST_F(DrawingBoundsTest, ZoomAndBackNearTheBoundKeepsTheDrawingSaveable)
{
    for (float factor : {0.1f, 0.25f, 0.5f, 2.0f, 5.0f}) {
        SCOPED_TRACE(factor);
        backend->Reset();
        ASSERT_EQ(Call("OpenDocument", {Str(kFixtures + "edge_zoom.xml")}), B(true));
        Call("ZoomView", {F(factor)});
        ExpectEverySaveThatAnswersTrueOpens("zoomed");
        Call("ZoomView", {F(1.0f)});
        EXPECT_EQ(Doc()->m_PageInfo.Zoom, 1.0f);
        ExpectSavesAndOpensInBothFormats("back");
        EXPECT_TRUE(backend->MessageBoxLog().empty());
    }
}

// The same rectangle beside an ordinary one: the multiple selection round both reaches no further
// than a record can hold, so the selected drawing saves in both formats and every step records.
TEST_F(DrawingBoundsTest, MultipleSelectionBesideAShapeAtTheBoundBlocksNoSaveOrStep)
{
    ASSERT_EQ(Call("OpenDocument", {Str(kFixtures + "edge_pair.xml")}), B(true));
    Call("SelectAll");
    ExpectSavesAndOpensAsSelected("selected", 2);
    for (const char* command : {"NudgeRight", "NudgeLeft", "NudgeDown", "AlignLeft", "AlignRight"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(CallError(command), "");
        EXPECT_EQ(CallError("AddAction", {Str(command)}), "");
    }
    ExpectEveryStepUndoesAndRedoes();
    ExpectSavesAndOpensInBothFormats("edited");
}

// The pair at zoom 0.5, the ordinary shape carried far off, then both selected: the
// zoom carries every shape on its own, and so must the rescale that the saves, the zoom's check and
// the readers make of the drawing with its multiple selection. Carried through the selection's
// frame instead, so wide a frame rounds the member at the bound one float step further right, and
// its label's handle past the bound.
TEST_F(DrawingBoundsTest, MultipleSelectionAtAnotherZoomRescalesItsMembersAsTheZoomDoes)
{
    const struct {
        float dx, dy;
    } moves[] = {{8.0e7f, 6.5e7f}, {1.3e8f, 1.3e8f}, {-8.0e7f, 6.5e7f}};
    for (const auto& c : moves) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy);
        backend->Reset();
        ASSERT_EQ(Call("OpenDocument", {Str(kFixtures + "edge_pair.xml")}), B(true));
        ASSERT_EQ(CallError("ZoomView", {F(0.5f)}), "");
        ASSERT_EQ(Doc()->m_PageInfo.Zoom, 0.5f);
        ASSERT_EQ(CallError("MoveOffset", {L(30), F(c.dx), F(c.dy)}), "");
        ASSERT_TRUE(Doc()->DrawingKeepsNumberRule());
        Call("SelectAll");
        EXPECT_TRUE(Doc()->DrawingKeepsNumberRule());
        ExpectSavesAndOpensAsSelected("selected", 2);
        EXPECT_EQ(CallError("ZoomView", {F(1.0f)}), "");
        EXPECT_EQ(Doc()->m_PageInfo.Zoom, 1.0f);
        ExpectSavesAndOpensInBothFormats("back");
        EXPECT_TRUE(backend->MessageBoxLog().empty());
    }
}

// A group left by a long session with a frame and handles far inside what its members reach: the
// wider member's right handle lies 327,000 short of the bound, the group's own handles 57,000,000.
// A move by 30,000,000 would carry the member past the bound, so the move is refused before
// anything changes; a move the other way goes ahead, and either way the drawing saves and opens.
TEST_F(DrawingBoundsTest, MoveThatWouldCarryAGroupMemberPastTheBoundIsRefused)
{
    const struct {
        float dx;
        bool moves;
    } cases[] = {{3.0e7f, false}, {-3.0e7f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        ASSERT_EQ(Call("OpenDocument", {Str(kFixtures + "group_members_past_frame.kvd")}), B(true));
        ASSERT_EQ(Doc()->GetObjects().GetCount(), 1);
        const long group = Doc()->GetShapeList().front()->ObjectId;
        const std::vector<BYTE> before = doc_test::DocumentArchive(*Doc());
        const std::string error = CallError("MoveOffset", {L(group), F(c.dx), F(10)});
        if (c.moves) {
            EXPECT_EQ(error, "");
            EXPECT_NE(doc_test::DocumentArchive(*Doc()), before);
        } else {
            EXPECT_EQ(error, "exception: the shape would leave the drawing's range");
            EXPECT_EQ(doc_test::DocumentArchive(*Doc()), before);
        }
        EXPECT_TRUE(Doc()->DrawingKeepsNumberRule());
        ExpectSavesAndOpensInBothFormats(c.moves ? "moved" : "kept");
    }
}

// Random statements on the pair of shapes, one at the bound: zooms, nudges, far moves, resizes,
// arrangements, groups, steps, undos and redos. Every statement either goes ahead or is refused as
// leaving the drawing's range; every save answers TRUE and its file opens with the drawing's
// shapes. VISTREL_BOUND_SOAK_STATEMENTS sets a longer run than CI's, VISTREL_BOUND_SOAK_SEED
// another seed.
TEST_F(DrawingBoundsTest, RandomSessionNearTheBoundSavesAndOpensEveryTime)
{
    const char* env = std::getenv("VISTREL_BOUND_SOAK_STATEMENTS");
    const int statements = env ? std::atoi(env) : 1500;
    ASSERT_EQ(Call("OpenDocument", {Str(kFixtures + "edge_pair.xml")}), B(true));
    const char* seed = std::getenv("VISTREL_BOUND_SOAK_SEED");
    std::mt19937 random(seed ? unsigned(std::strtoul(seed, nullptr, 10)) : 20261217u);
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    const float zooms[] = {0.1f, 0.25f, 0.5f, 1.0f, 1.0f, 2.0f, 5.0f};
    const float offsets[] = {10.0f, -10.0f, 5000.0f, -5000.0f, 3.0e7f, -3.0e7f, 1.3e8f, -1.3e8f, 2.6e8f};
    const float rates[] = {0.5f, 2.0f, 10.0f};
    const char* commands[] = {"NudgeRight",   "NudgeLeft",       "NudgeUp",          "NudgeDown",    "AlignLeft",
                              "AlignRight",   "AlignTop",        "AlignBottom",      "AlignHCenter", "EvenlyHSpace",
                              "EvenlyVSpace", "AdjustSameWidth", "AdjustSameHeight", "Group",        "UnGroup"};
    const std::string refused = "exception: the shape would leave the drawing's range";
    int saves = 0;
    for (int i = 0; i < statements; ++i) {
        SCOPED_TRACE(i);
        const std::vector<CBaseObj*> shapes = Doc()->GetShapeList();
        const long id = shapes.empty() ? 0 : shapes[size_t(pick(int(shapes.size())))]->ObjectId;
        std::string error, what;
        switch (pick(10)) {
        case 0:
            what = "ZoomView";
            error = CallError(what, {F(zooms[pick(7)])});
            break;
        case 1:
            what = "SelectAll";
            error = CallError(what);
            break;
        case 2:
            what = "Select";
            // Deselecting dissolves a multiple selection: the list is taken again after it.
            View()->DeselectAll();
            if (const std::vector<CBaseObj*> now = Doc()->GetShapeList(); !now.empty())
                View()->Select(now[size_t(pick(int(now.size())))], FALSE);
            break;
        case 3:
            what = "MoveOffset";
            error = CallError(what, {L(id), F(offsets[pick(9)]), F(offsets[pick(9)])});
            break;
        case 4:
            what = "ScaleItem3";
            error = CallError(what, {L(id), F(rates[pick(3)]), F(rates[pick(3)])});
            break;
        case 5:
        case 6:
            what = commands[pick(15)];
            error = CallError(what);
            break;
        case 7:
            what = "AddAction";
            error = CallError(what, {Str("step")});
            break;
        case 8:
            what = pick(2) ? "Undo" : "Redo";
            error = CallError(what, {S(1)});
            break;
        default: {
            what = "SaveDocument";
            const std::string path = dir.File(pick(2) ? "soak.kvd" : "soak.xml");
            ASSERT_EQ(Call("SaveDocument", {Str(path)}), B(true));
            CKanvoDoc reader;
            ASSERT_TRUE(reader.OnOpenDocument(path.c_str()));
            ++saves;
            break;
        }
        }
        SCOPED_TRACE(what);
        if (!error.empty()) {
            ASSERT_EQ(error, refused);
        }
        // Whatever went ahead left a drawing that both readers take.
        ASSERT_TRUE(Doc()->DrawingKeepsNumberRule());
    }
    EXPECT_GT(saves, statements / 20);
    EXPECT_TRUE(backend->MessageBoxLog().empty());
}
