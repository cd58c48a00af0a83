// One bound for every number a drawing holds: what the readers accept, the writers write, the undo
// snapshots read back, and no edit carries a shape past it.

#include "automation_fixture.h"

#include "support/doc_snapshot_support.h"
#include "support/doc_test_support.h"

#include <fstream>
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
        const int shapes = Doc()->GetObjects().GetCount();
        for (const char* extension : {".kvd", ".xml"}) {
            SCOPED_TRACE(extension);
            const std::string path = dir.File(stem + extension);
            ASSERT_EQ(Call("SaveDocument", {Str(path)}), B(true));
            CKanvoDoc reader;
            EXPECT_TRUE(reader.OnOpenDocument(path.c_str()));
            EXPECT_EQ(reader.GetObjects().GetCount(), shapes);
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
