// What every registered class keeps under undo, at each of its kinds: a drawing of a few shapes of
// it with labels, each edit of one of them (move, size, turn, style, text, each handle dragged)
// recorded as a step. Every step holds the drawing's whole snapshot, the same whether its chunks
// were written or taken from the step below, and reads back whole to its own bytes, and Undo to the
// bottom and Redo to the top give each step's drawing back byte for byte.

#include "common/shape_codes.h"
#include "contract/contract_support.h"
#include "document/kanvo_doc.h"
#include "document/undo_stack.h"
#include "lines/con_vector_obj.h"
#include "parametric/multi_path_vector.h"
#include "shapes/extend_obj.h"
#include "shapes/text_obj.h"
#include "support/doc_snapshot_support.h"
#include "support/stack_doc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Gdiplus::PointF;

using namespace contract;

namespace {

// Where two snapshots first differ and how long each is; empty when they are the same.
std::string Difference(const std::vector<BYTE>& got, const std::vector<BYTE>& want)
{
    if (got == want)
        return {};
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at])
        ++at;
    return "lengths " + std::to_string(got.size()) + " and " + std::to_string(want.size()) + ", first difference at " +
           std::to_string(at);
}

// Presses at p, drags to q and lets go, as the view passes a drag to a selected shape.
void Drag(CBaseObj& shape, PointF p, PointF q)
{
    shape.SetSelectBits(SELECT_SELECTED, TRUE);
    shape.BeginTrack(0, int(std::lround(p.X)), int(std::lround(p.Y)));
    shape.TrackMouse(0, int(std::lround((p.X + q.X) / 2)), int(std::lround((p.Y + q.Y) / 2)));
    shape.TrackMouse(0, int(std::lround(q.X)), int(std::lround(q.Y)));
    shape.EndTrack(0, int(std::lround(q.X)), int(std::lround(q.Y)));
    shape.SetSelectBits(SELECT_SELECTED, FALSE);
}

// The shape's text: its own for a text box, its first label's for a labelled shape; null for one
// without either.
CTextObj* TextOf(CBaseObj& shape)
{
    if (auto* text = dynamic_cast<CTextObj*>(&shape))
        return text;
    return shape.Labels.IsEmpty() ? nullptr : dynamic_cast<CTextObj*>(shape.Labels.GetHead());
}

std::string SubjectName(const ::testing::TestParamInfo<Subject>& info)
{
    const Subject& s = info.param;
    const std::string name = s.cls->runtimeClass->m_lpszClassName;
    return TestName(s.cls->traits.kinds.empty() ? name : name + " kind " + std::to_string(s.kind));
}

// Every write with chunks taken from the step below, a step's or the present drawing's that Undo
// and Redo make, compared with the whole write while it lives; a difference fails the test.
struct CheckedIncrementalWrites {
    explicit CheckedIncrementalWrites(const std::string& subject)
    {
        CUndoStack::SetIncrementalCheck([subject](const std::string& difference) {
            ADD_FAILURE() << subject
                          << ": the write with chunks taken from the step below differs from the whole write: "
                          << difference;
        });
    }
    ~CheckedIncrementalWrites() { CUndoStack::SetIncrementalCheck(nullptr); }
    CheckedIncrementalWrites(const CheckedIncrementalWrites&) = delete;
    CheckedIncrementalWrites& operator=(const CheckedIncrementalWrites&) = delete;
};

} // namespace

// Every class and kind a drawing holds as placed: a multiple selection lives only while the view
// selects, and a group is made of the shapes it gathers (placed, it has none).
std::vector<Subject> DrawingSubjects()
{
    std::vector<Subject> out;
    for (const Subject& s : EveryClassAndKind())
        if (s.cls->traits.typeCode != TYPE_MULSEL && s.cls->traits.typeCode != TYPE_PACK)
            out.push_back(s);
    return out;
}

class UndoContract : public ::testing::TestWithParam<Subject> {};

INSTANTIATE_TEST_SUITE_P(Registered, UndoContract, ::testing::ValuesIn(DrawingSubjects()), SubjectName);

TEST_P(UndoContract, EachEditIsAStepThatUndoAndRedoGiveBack)
{
    const Subject& s = GetParam();
    const CheckedIncrementalWrites checked(s.Name());
    StackDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    // Three shapes side by side, each with a text of its own where it carries one.
    std::vector<CBaseObj*> shapes;
    for (int i = 0; i < 3; ++i) {
        CBaseObj* shape = PlaceAtTestFrame(s, &doc).release();
        doc.AddObject(shape);
        shape->MoveBy(PointF(float(i - 1) * 2 * kWidth, 2 * kHeight));
        shape->UpdateBounds();
        if (CTextObj* text = TextOf(*shape))
            text->Text = ("Label " + std::to_string(i)).c_str();
        shapes.push_back(shape);
    }
    CUndoStack& undo = doc.GetUndoStack();
    undo.ResetAction();
    undo.AddAction("Open File");
    // The edits of the middle shape, by its id: Undo and Redo may read it back as a new object.
    const int id = shapes[1]->ObjectId;
    auto shape = [&]() -> CBaseObj& { return *doc.FindObjectByIdDeep(id); };
    struct Edit {
        std::string name;
        std::function<void()> edit;
    };
    std::vector<Edit> edits = {
        {"move", [&] { shape().MoveBy(PointF(15, -10)); }},
        {"size",
         [&] {
             CBaseObj& m = shape();
             m.SetPosition(PointF(m.CenterX, m.CenterY), m.Width * 1.25f, m.Height * 0.8f, s.kind);
         }},
        {"turn",
         [&] {
             CBaseObj& m = shape();
             if (s.cls->traits.turnsAboutPivot)
                 m.RotateAboutCtrlPt(30);
             else
                 m.RotateAt(30, m.CenterX, m.CenterY);
         }},
        {"line style",
         [&] {
             LINEINFO line;
             shape().GetLineInfo(&line);
             line.Color = 0xFF20A040;
             line.Width = 4;
             shape().SetLineInfo(&line);
         }},
        {"fill",
         [&] {
             REGIONINFO fill;
             shape().GetFillInfo(&fill);
             fill.Mode = 1;
             fill.BackColor = 0xFF3060C0;
             shape().SetFillInfo(&fill);
         }},
        {"shadow",
         [&] {
             SHADOWINFO shadow;
             shape().GetShadowInfo(&shadow);
             shadow.ShadowMode = 1;
             shadow.OffsetX = 4;
             shape().SetShadowInfo(&shadow);
         }},
        {"text",
         [&] {
             if (CTextObj* text = TextOf(shape()))
                 text->Text = "Edited text";
         }},
        {"text format",
         [&] {
             TEXTINFO text;
             shape().GetTextInfo(&text);
             text.FontName = "Courier";
             shape().SetTextInfo(&text);
         }},
    };
    // Each handle dragged outward from the centre, the rotation handle a little sideways; a line's
    // two ends, and a shape with neither by the corner of its frame.
    auto handlePoints = [](CBaseObj& m) {
        std::vector<PointF> out;
        if (const auto* extended = dynamic_cast<const CExtendObj*>(&m)) {
            for (int n = 0; n <= HANDLE_ROTATE; ++n)
                out.push_back(extended->HandlePos(n));
        } else if (const auto* line = dynamic_cast<const CConVectorObj*>(&m)) {
            out = {line->GetStartPos(), line->GetEndPos()};
        } else {
            out = {PointF(m.CenterX + m.Width / 2, m.CenterY + m.Height / 2)};
        }
        return out;
    };
    const bool extended = dynamic_cast<CExtendObj*>(shapes[1]) != nullptr;
    for (size_t n = 0; n < handlePoints(*shapes[1]).size(); ++n)
        edits.push_back({"handle " + std::to_string(n), [&, n] {
                             CBaseObj& m = shape();
                             const PointF at = handlePoints(m).at(n);
                             const PointF to = extended && n == HANDLE_ROTATE
                                                   ? PointF(at.X + 12, at.Y)
                                                   : PointF(at.X + (at.X - m.CenterX) * 0.2f + 3,
                                                            at.Y + (at.Y - m.CenterY) * 0.2f + 2);
                             Drag(m, at, to);
                         }});

    std::vector<std::vector<BYTE>> states{doc_test::FullSnapshot(doc)};
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        e.edit();
        const std::vector<BYTE> now = doc_test::FullSnapshot(doc);
        // An edit the class does not take (a text of a shape without one) records nothing.
        if (now == states.back())
            continue;
        undo.AddAction(e.name.c_str());
        states.push_back(now);
        ASSERT_EQ(Difference(undo.GetUndoList().front()->GetSnapshotBytes(), now), "");
    }
    ASSERT_GT(states.size(), 4u) << "hardly any edit changed the drawing";
    // Every step read back whole gives its own bytes; the drawing is then put back as the head
    // step holds it. A shape's own drag may record a step of its own besides the test's.
    const auto& steps = undo.GetUndoList();
    std::vector<std::vector<BYTE>> held;
    std::vector<std::string> heldNames;
    for (size_t i = steps.size(); i-- > 0;) {
        held.push_back(steps[i]->GetSnapshotBytes());
        heldNames.push_back(steps[i]->ActionName.GetString());
        steps[i]->RestoreSnapshot(&doc);
        EXPECT_EQ(Difference(doc_test::FullSnapshot(doc), held.back()), "")
            << "the step \"" << heldNames.back() << "\" read back whole";
    }
    steps.front()->RestoreSnapshot(&doc);
    for (size_t i = held.size() - 1; i > 0; --i) {
        undo.Undo();
        EXPECT_EQ(Difference(doc_test::FullSnapshot(doc), held[i - 1]), "") << "undo of \"" << heldNames[i] << "\"";
    }
    EXPECT_FALSE(undo.CanUndo());
    for (size_t i = 1; i < held.size(); ++i) {
        undo.Redo();
        EXPECT_EQ(Difference(doc_test::FullSnapshot(doc), held[i]), "") << "redo of \"" << heldNames[i] << "\"";
    }
    EXPECT_FALSE(undo.CanRedo());
}

// Whether the class's record holds the rectangle around its paths or members, which the read
// computes again from them (the multi-path and the composed shapes and their kinds).
static bool HoldsPathRectangle(const Subject& s)
{
    for (const CRuntimeClass* c = s.cls->runtimeClass; c; c = c->m_pBaseClass)
        if (std::string(c->m_lpszClassName) == "CMultiPathVector" || std::string(c->m_lpszClassName) == "CComposeObj")
            return true;
    return false;
}

// The multi-path shape's pieces past the first count deleted, its bounds then updated.
static void TrimPieces(CBaseObj& shape, int count)
{
    auto& multi = dynamic_cast<CMultiPathVector&>(shape);
    while (multi.GetPieceCount() > count)
        delete multi.Pieces.RemoveTail();
    multi.UpdateBounds();
}

// A shape of the subject placed (and prepared, when asked) in a drawing of its own and recorded,
// then edited and recorded: the edited step reads back whole to its own bytes, and so do Undo then
// Redo.
static void ExpectEditedStepReadsBack(const Subject& s, void (*prepare)(CBaseObj&), void (*edit)(CBaseObj&))
{
    StackDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CBaseObj* shape = PlaceAtTestFrame(s, &doc).release();
    doc.AddObject(shape);
    if (prepare)
        prepare(*shape);
    CUndoStack& undo = doc.GetUndoStack();
    undo.AddAction("Add Shape");
    edit(*shape);
    undo.AddAction("Edit");
    const std::vector<BYTE> edited = undo.GetUndoList().front()->GetSnapshotBytes();
    undo.GetUndoList().front()->RestoreSnapshot(&doc);
    EXPECT_EQ(Difference(doc_test::FullSnapshot(doc), edited), "") << "read back whole";
    undo.Undo();
    undo.Redo();
    EXPECT_EQ(Difference(doc_test::FullSnapshot(doc), edited), "") << "undone and redone";
}

// A shape whose record holds the rectangle around its paths, placed and recorded, then changed by
// one of the operations that move or rebuild its paths and recorded: its step reads back whole to
// its own bytes, and so do Undo then Redo. The rectangle must follow the paths, since the read
// computes it from them.
TEST(UndoContractFault, AMovedOrTurnedShapeReadsBackToItsRecord)
{
    const struct {
        const char* name;
        void (*edit)(CBaseObj&);
    } edits[] = {
        {"move", [](CBaseObj& m) { m.MoveBy(PointF(15, -10)); }},
        {"turn", [](CBaseObj& m) { m.RotateAt(30, m.CenterX, m.CenterY); }},
        {"turn about a point aside", [](CBaseObj& m) { m.RotateAt(-45, m.CenterX + 50, m.CenterY + 25); }},
        {"size", [](CBaseObj& m) { m.SetSize(m.Width * 1.5f, m.Height * 0.5f, m.CenterX + 7, m.CenterY - 3); }},
        {"resize", [](CBaseObj& m) { m.Resize(20, -10, m.CenterX, m.CenterY); }},
        {"scale", [](CBaseObj& m) { m.Scale(0.75f, 1.25f, m.CenterX - 5, m.CenterY + 5); }},
        {"turned, then scaled",
         [](CBaseObj& m) {
             m.RotateAt(20, m.CenterX, m.CenterY);
             m.Scale(1.25f, 1.25f, m.CenterX, m.CenterY);
         }},
        {"rescaled in a frame about the origin",
         [](CBaseObj& m) {
             const float w = 400, h = 300;
             m.SetAnchorRatios(0, 0, w, h);
             m.SetSizeRatios(w, h);
             m.ScaleWithLabels(0, w * 1.5f, h * 1.2f, w * 0.5f, h * 0.2f, 0, 0);
         }},
    };
    for (const Subject& s : EveryClassAndKind()) {
        if (!HoldsPathRectangle(s))
            continue;
        for (const auto& e : edits) {
            SCOPED_TRACE(s.Name() + ", " + e.name);
            ExpectEditedStepReadsBack(s, nullptr, e.edit);
        }
    }
}

// A callout whose record lacks its box, or its leader too (a damaged file's), still keeps the
// rectangle the read computes when its frame changes: the frame's, and the leader's where it has
// one.
TEST(UndoContractFault, ACalloutWithPiecesMissingReadsBackToItsRecord)
{
    const struct {
        const char* name;
        void (*trim)(CBaseObj&);
    } records[] = {
        {"without its box", [](CBaseObj& m) { TrimPieces(m, 1); }},
        {"without pieces", [](CBaseObj& m) { TrimPieces(m, 0); }},
    };
    for (const Subject& s : EveryClassAndKind()) {
        if (std::string(s.cls->runtimeClass->m_lpszClassName) != "CRemarkObj")
            continue;
        for (const auto& r : records) {
            SCOPED_TRACE(s.Name() + ", " + r.name);
            ExpectEditedStepReadsBack(s, r.trim, [](CBaseObj& m) { m.Resize(20, -10, m.CenterX, m.CenterY); });
        }
    }
}
