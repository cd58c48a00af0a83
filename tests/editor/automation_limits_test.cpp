/*
 * Calls automation methods by name with floats and shorts beyond what a drawing file or a 16-bit
 * field can hold, and expects each call to be turned down with an exact error text. Both tests
 * keep their calls in a table of refusals, and one loop runs the rows in order against the same
 * shape and document. The first test compares the fields once after its loop, the second compares
 * a full snapshot after each row. Each then passes the extreme values that are still accepted, and
 * the first also saves them and opens the result.
 */
#include "automation_fixture.h"

#include "support/doc_snapshot_support.h"
#include "support/doc_test_support.h"

#include <cmath>
#include <fstream>
#include <limits>

namespace {

// Finite but far above the bound of 1 << 28 (268,435,456), so rows using it expect "out of range"
// and not "not a finite number".
constexpr float kBeyond = 1e30f;

// One call that must fail. The parameter number in the error counts from 1 and includes the id:
// the first value after an id is parameter 2, while a page method's first value is parameter 1.
struct Refusal {
    const char* method;
    std::vector<VARIANT> args; // the shape's id goes first where the method takes one
    bool takesId;
    const char* error;
};

} // namespace

// Numbers a file could not hold are refused at the boundary: the shape and the page keep their
// values, and the drawing saved afterwards reads back in both formats.
TEST_F(AutomationTest, NumbersPastTheFileBoundAreRefusedAndTheDrawingReadsBack)
{
    CVectorRect* a = AddRect(300, 300, 100, 60);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // 402,653,184, half as much again as the bound, so a limit set only somewhat too high is
    // noticed as well.
    const float past = float(1 << 28) * 1.5f;
    // Where several arguments are bad, the first one in parameter order is named: MoveTo with two
    // values out of range reports parameter 2.
    const Refusal cases[] = {
        {"SetLineWidth", {F(kBeyond)}, true, "exception: parameter 2 is out of range"},
        {"SetLineWidth", {F(-kBeyond)}, true, "exception: parameter 2 is out of range"},
        {"SetLineWidth", {F(nan)}, true, "exception: parameter 2 is not a finite number"},
        {"SetShadowAngle", {F(kBeyond)}, true, "exception: parameter 2 is out of range"},
        {"SetShadowScale", {F(inf)}, true, "exception: parameter 2 is not a finite number"},
        {"SetShadowScale", {F(kBeyond)}, true, "exception: parameter 2 is out of range"},
        {"SetShadowOffset", {F(5), F(-kBeyond)}, true, "exception: parameter 3 is out of range"},
        {"ScaleItem", {F(kBeyond), F(10)}, true, "exception: parameter 2 is out of range"},
        {"ScaleItem", {F(10), F(nan)}, true, "exception: parameter 3 is not a finite number"},
        {"ScaleItem2", {F(past), F(0)}, true, "exception: parameter 2 is out of range"},
        {"ScaleItem3", {F(1), F(kBeyond)}, true, "exception: parameter 3 is out of range"},
        {"MoveOffset", {F(kBeyond), F(0)}, true, "exception: parameter 2 is out of range"},
        {"MoveTo", {F(kBeyond), F(-kBeyond)}, true, "exception: parameter 2 is out of range"},
        {"RotateAt", {F(kBeyond), F(kBeyond), F(kBeyond)}, true, "exception: parameter 2 is out of range"},
        {"RotateAt", {F(90), F(kBeyond), F(0)}, true, "exception: parameter 3 is out of range"},
        {"Rotate", {F(-inf)}, true, "exception: parameter 2 is not a finite number"},
        // Numbers within the bound whose result would not be.
        {"ScaleItem2", {F(float(1 << 28)), F(0)}, true, "exception: the shape would leave the drawing's range"},
        {"ScaleItem3", {F(1e7f), F(1)}, true, "exception: the shape would leave the drawing's range"},
        {"MoveOffset", {F(float(1 << 28)), F(0)}, true, "exception: the shape would leave the drawing's range"},
        {"MoveTo", {F(float(1 << 28)), F(0)}, true, "exception: the shape would leave the drawing's range"},
        {"RotateAt",
         {F(180), F(float(1 << 28) - 1), F(0)},
         true,
         "exception: the shape would leave the drawing's range"},
        // The page.
        {"SetPageMargin", {F(1), F(kBeyond), F(3), F(4)}, false, "exception: parameter 2 is out of range"},
        {"SetPagePaperSize", {F(past), F(400)}, false, "exception: parameter 1 is out of range"},
        {"SetGridSpace", {F(-kBeyond)}, false, "exception: parameter 1 is out of range"},
        // Numbers a file holds that its readers would replace: the value read back would differ.
        {"SetGridSpace", {F(0)}, false, "exception: parameter 1 is not above zero"},
        {"SetGridSpace", {F(-5)}, false, "exception: parameter 1 is not above zero"},
        {"SetPagePaperSize", {F(500), F(0)}, false, "exception: parameter 2 is not above zero"},
        {"SetPagePaperSize", {F(-1), F(400)}, false, "exception: parameter 1 is not above zero"},
    };
    // Read before the loop, because the page is compared with what it held and not with fixed
    // numbers.
    const float margin = Doc()->m_PageInfo.LeftMargin, topMargin = Doc()->m_PageInfo.TopMargin,
                paper = Doc()->m_PageInfo.PageWidth, grid = Doc()->m_PageInfo.GridSpace;
    for (const Refusal& c : cases) {
        // A copy, since the row is const and the id has to be put in front of its values.
        std::vector<VARIANT> args = c.args;
        if (c.takesId)
            args.insert(args.begin(), L(a->ObjectId));
        EXPECT_EQ(CallError(c.method, args), c.error) << c.method;
    }
    // Newly made records supply the defaults, which the rectangle still has if no row got through.
    EXPECT_FLOAT_EQ(a->LineInfo.Width, LINEINFO().Width);
    EXPECT_EQ(a->ShadowInfo.Angle, SHADOWINFO().Angle);
    EXPECT_FLOAT_EQ(a->ShadowInfo.ShadowScale, SHADOWINFO().ShadowScale);
    // The refused SetShadowOffset row starts with a valid 5. Finding the default here shows that
    // the good argument was not stored before the bad one was noticed.
    EXPECT_EQ(a->ShadowInfo.OffsetX, SHADOWINFO().OffsetX);
    EXPECT_FLOAT_EQ(a->CenterX, 300);
    EXPECT_FLOAT_EQ(a->CenterY, 300);
    // Also covers the ScaleItem row with a valid width of 10 and a height that is not a number:
    // the width must stay 100.
    EXPECT_FLOAT_EQ(a->Width, 100);
    EXPECT_FLOAT_EQ(a->Height, 60);
    EXPECT_FLOAT_EQ(a->Angle, 0);
    // The refused margin row has a valid left margin of 1 in front of the bad top margin, so a
    // partly applied call would show here.
    EXPECT_EQ(Doc()->m_PageInfo.LeftMargin, margin);
    EXPECT_EQ(Doc()->m_PageInfo.TopMargin, topMargin);
    EXPECT_EQ(Doc()->m_PageInfo.PageWidth, paper);
    EXPECT_EQ(Doc()->m_PageInfo.GridSpace, grid);

    // The largest numbers the file holds are taken, and what they make reads back.
    Call("SetLineWidth", {L(a->ObjectId), F(float(1 << 28))});
    // Both ends of the range are included. 1 << 28 is a power of two, so a float holds it exactly
    // and no rounding pushes it past the bound.
    Call("SetShadowOffset", {L(a->ObjectId), F(-float(1 << 28)), F(float(1 << 28))});
    Call("SetShadowScale", {L(a->ObjectId), F(float(1 << 28))});
    Call("SetShadowMode", {L(a->ObjectId), S(1)});
    Call("Rotate", {L(a->ObjectId), F(0)}); // the repaint rectangle taken again with them
    EXPECT_FLOAT_EQ(a->LineInfo.Width, float(1 << 28));
    // The smallest page numbers taken are kept by a save and an open.
    Call("SetGridSpace", {F(0.25f)});
    // Zero is accepted as a margin, although grid space and paper size have to be above zero.
    Call("SetPageMargin", {F(0), F(0), F(0), F(0)});
    doc_test::TempDir dir;
    for (const char* name : {"limits.kvd", "limits.xml"}) {
        const std::string path = dir.File(name);
        ASSERT_EQ(Call("SaveDocument", {Str(path)}), B(true)) << name;
        // A new document for each format, so nothing read from the first file can stand in for a
        // value lost in the second.
        CKanvoDoc back;
        EXPECT_TRUE(back.OnOpenDocument(path.c_str())) << name;
        EXPECT_EQ(back.GetObjects().GetCount(), 1) << name;
        EXPECT_EQ(back.m_PageInfo.GridSpace, 0.25f) << name;
        EXPECT_EQ(back.m_PageInfo.LeftMargin, 0.0f) << name;
    }
}

// A short whose value the 16 bits do not hold (a caller may fill a short's whole field) is refused
// by number, and nothing changes; cut to 16 bits, 70,000 would be 4,464 and -40,000 would be 25,536.
TEST_F(AutomationTest, ShortsPastSixteenBitsAreRefusedAndChangeNothing)
{
    CVectorRect* a = AddRect(300, 300, 100, 60);
    // A base step, then a move recorded as a step of its own, give Undo something to take back. An
    // Undo that ran in spite of its bad count would therefore alter the snapshot.
    Doc()->GetUndoStack().ResetAction();
    Doc()->GetUndoStack().AddAction("Open File");
    Call("MoveOffset", {L(a->ObjectId), F(10), F(0)});
    Call("AddAction", {Str("Move")});
    // Builds a variant still typed as a short and then writes the full 32-bit field, which is how
    // a value such as 70,000 gets into it.
    auto wide = [](int32_t v) {
        VARIANT s = VARIANT::Short(0);
        s.lVal = v;
        return s;
    };
    doc_test::TempDir dir;
    const std::string picture = dir.File("page.png");
    // Several values would turn into ordinary ones if cut to 16 bits: 65536 + 2 becomes 2, 65536 +
    // 5 becomes 5, and -32769 becomes 32767. Only a check of the full field can tell them apart.
    const Refusal cases[] = {
        {"Undo", {wide(70000)}, false, "exception: parameter 1 is out of range"},
        {"Redo", {wide(-40000)}, false, "exception: parameter 1 is out of range"},
        {"SetLineStyle", {wide(65536 + 2)}, true, "exception: parameter 2 is out of range"},
        {"SetLineStartCap", {S(1), wide(1 << 20)}, true, "exception: parameter 3 is out of range"},
        {"SetShadowMode", {wide(65536 + 1)}, true, "exception: parameter 2 is out of range"},
        {"SetSubGridNum", {wide(32768)}, false, "exception: parameter 1 is out of range"},
        {"SetPageOrient", {wide(-32769)}, false, "exception: parameter 1 is out of range"},
        {"ExportDocAsImage", {wide(65536 + 5), Str(picture)}, false, "exception: parameter 1 is out of range"},
    };
    const std::vector<BYTE> before = doc_test::FullSnapshot(*Doc());
    const size_t steps = Doc()->GetUndoStack().GetUndoList().size();
    for (const Refusal& c : cases) {
        std::vector<VARIANT> args = c.args;
        if (c.takesId)
            args.insert(args.begin(), L(a->ObjectId));
        EXPECT_EQ(CallError(c.method, args), c.error) << c.method;
        // Compared inside the loop, so a change is reported against the row that caused it.
        EXPECT_EQ(doc_test::FullSnapshot(*Doc()), before) << c.method;
        EXPECT_EQ(Doc()->GetUndoStack().GetUndoList().size(), steps) << c.method;
    }
    // The refused export must not even have created its file.
    EXPECT_FALSE(std::ifstream(picture).good());
    // The ends of the range are taken.
    Call("SetSubGridNum", {wide(32767)});
    EXPECT_EQ(Call("GetSubGridNum").lVal, 32767);
    Call("SetSubGridNum", {wide(-32768)});
    // lVal is the whole 32-bit field, so the getter has to extend the sign: with the upper half
    // left at zero this would read 32768.
    EXPECT_EQ(Call("GetSubGridNum").lVal, -32768);
}
