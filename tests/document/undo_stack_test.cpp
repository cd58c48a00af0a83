#include "document/undo_stack.h"

#include "document/page_info.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A document reduced to what the stack sees: a list of numbers for its shapes, a page record,
// and a piece of state kept in memory only, and a record of the view requests it receives.
class FakeDocument : public IUndoDocument {
public:
    void WriteUndoSnapshot(CArchive& ar) override
    {
        ar.WriteCount(DWORD(shapes.size()));
        for (int s : shapes)
            ar << s;
        page.Serialize(ar);
        ar << memoryOnly;
    }
    void ReadUndoSnapshot(CArchive& ar) override
    {
        shapes.clear();
        const DWORD count = ar.ReadCount();
        ar.CheckCount(count, 4);
        for (DWORD i = 0; i < count; ++i) {
            int s = 0;
            ar >> s;
            shapes.push_back(s);
        }
        page.Serialize(ar);
        ar >> memoryOnly;
        ++restores;
    }
    void SetModifiedFlag(BOOL m) override { modified = m; }
    void ComputePageSize() override
    {
        ::ComputePageSize(page, 96, 96);
        log += "page;";
    }
    void SetViewZoom(float zoom, int index) override
    {
        log += "zoom " + std::to_string(int(zoom * 100)) + " " + std::to_string(index) + ";";
    }
    BOOL SelectZoomBoxEntry(int index) override
    {
        log += "box " + std::to_string(index) + ";";
        return hasFrame;
    }
    void UpdatePageDisplay() override { log += "display;"; }
    BOOL RepaintRulers() override
    {
        log += "rulers;";
        return hasFrame;
    }
    void RepaintView(BOOL erase) override { log += erase ? "paint erase;" : "paint;"; }
    void ShowMessage(const char* text) override { log += std::string("message ") + text + ";"; }

    std::vector<int> shapes;
    PAGEINFO page;
    CString memoryOnly;
    BOOL modified = FALSE;
    bool hasFrame = true;
    int restores = 0;
    std::string log;
};

struct UndoFixture : ::testing::Test {
    UndoFixture()
    {
        stack.SetDocument(&doc);
        stack.AddAction("New");
    }
    // An edit: the document changes, then the step is recorded.
    void Edit(int shape, const char* name)
    {
        doc.shapes.push_back(shape);
        stack.AddAction(name);
    }
    FakeDocument doc;
    CUndoStack stack;
};

TEST_F(UndoFixture, UndoAndRedoRestoreTheSnapshotsAroundAStep)
{
    EXPECT_FALSE(stack.CanUndo());
    EXPECT_FALSE(stack.CanRedo());
    EXPECT_EQ(stack.GetUndoName(), "");
    EXPECT_TRUE(doc.modified);

    Edit(1, "Add Shape");
    doc.page.PaperIndex = 0;
    doc.memoryOnly = "properties of shape 1";
    Edit(2, "Move");
    EXPECT_TRUE(stack.CanUndo());
    EXPECT_EQ(stack.GetUndoName(), "Move");

    doc.log.clear();
    stack.Undo();
    EXPECT_EQ(doc.shapes, (std::vector<int>{1}));
    EXPECT_EQ(doc.page.PaperIndex, 12);
    EXPECT_EQ(doc.memoryOnly, "");
    EXPECT_EQ(doc.log, "paint;");
    EXPECT_EQ(stack.GetUndoName(), "Add Shape");
    EXPECT_EQ(stack.GetRedoName(), "Move");

    stack.Undo();
    EXPECT_TRUE(doc.shapes.empty());
    EXPECT_FALSE(stack.CanUndo());
    stack.Undo(); // the base step stays
    EXPECT_EQ(stack.GetUndoList().size(), 1u);

    stack.Redo();
    stack.Redo();
    EXPECT_EQ(doc.shapes, (std::vector<int>{1, 2}));
    EXPECT_EQ(doc.page.PaperIndex, 0);
    EXPECT_EQ(doc.memoryOnly, "properties of shape 1"); // state outside the file survives
    EXPECT_FALSE(stack.CanRedo());
    const int restores = doc.restores;
    stack.Redo();
    EXPECT_EQ(doc.restores, restores);
}

TEST_F(UndoFixture, AtMostOneHundredStepsAndTheOldestGoes)
{
    for (int i = 1; i <= 150; ++i)
        Edit(i, ("Edit " + std::to_string(i)).c_str());
    ASSERT_EQ(stack.GetUndoList().size(), size_t(CUndoStack::kLimit));
    EXPECT_EQ(stack.GetUndoList().back()->ActionName, "Edit 51");
    EXPECT_EQ(stack.GetUndoName(), "Edit 150");

    int undone = 0;
    while (stack.CanUndo()) {
        stack.Undo();
        ++undone;
    }
    EXPECT_EQ(undone, CUndoStack::kLimit - 1);
    EXPECT_EQ(doc.shapes.size(), 51u); // the oldest step kept: after edit 51
    EXPECT_EQ(stack.GetRedoList().size(), size_t(CUndoStack::kLimit - 1));
}

TEST_F(UndoFixture, ANewStepAfterUndoClearsTheRedoList)
{
    Edit(1, "Add Shape");
    Edit(2, "Add Shape");
    Edit(3, "Move");
    stack.Undo();
    stack.Undo();
    ASSERT_EQ(stack.GetRedoList().size(), 2u);
    doc.modified = FALSE;

    Edit(9, "Rotate");
    EXPECT_FALSE(stack.CanRedo());
    EXPECT_EQ(stack.GetRedoName(), "");
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(stack.GetUndoName(), "Rotate");
    stack.Undo();
    EXPECT_EQ(doc.shapes, (std::vector<int>{1}));
}

TEST_F(UndoFixture, ZoomStepsApplyTheirZoomThroughTheView)
{
    Edit(1, "Add Shape");
    doc.shapes = {10}; // the zoom rescales the shapes
    stack.AddZoomAction(CUndoStack::kZoomStep, 2.0f, 1.0f, 5, 2);
    Edit(11, "Move");

    // Undoing the edit after a zoom restores the state just after the zoom.
    stack.Undo();
    EXPECT_EQ(doc.shapes, (std::vector<int>{10}));

    doc.log.clear();
    const int restores = doc.restores;
    stack.Undo();
    EXPECT_EQ(doc.log, "zoom 100 2;box 2;paint;");
    EXPECT_EQ(doc.restores, restores);

    doc.log.clear();
    stack.Redo();
    EXPECT_EQ(doc.log, "zoom 200 5;box 5;paint;");
    EXPECT_EQ(doc.restores, restores);

    doc.hasFrame = false;
    stack.Undo();
    doc.log.clear();
    stack.Redo();
    EXPECT_EQ(doc.log, "zoom 200 5;box 5;message Error! The Main Frame is NULL.;paint;");
}

TEST_F(UndoFixture, PageSetupStepsRecomputeThePage)
{
    doc.page.PaperIndex = 0;
    doc.page.PageWidth = 1.0f; // a stale size the computation replaces
    stack.AddAction(CUndoStack::kPageSetupStep);

    doc.log.clear();
    stack.Undo();
    EXPECT_EQ(doc.page.PaperIndex, 12);
    EXPECT_FLOAT_EQ(doc.page.PageWidth, 793.8f);
    EXPECT_EQ(doc.log, "page;display;rulers;paint erase;paint;");

    doc.log.clear();
    stack.Redo();
    EXPECT_EQ(doc.page.PaperIndex, 0);
    EXPECT_FLOAT_EQ(doc.page.PageWidth, 816.0f);
    EXPECT_EQ(doc.log, "page;display;rulers;paint;");

    // Without a frame the redo stops after its message; an undo goes on without the rulers.
    doc.hasFrame = false;
    stack.Undo();
    doc.log.clear();
    stack.Redo();
    EXPECT_EQ(doc.log, "page;display;rulers;message Error! The Main Frame is NULL.;");
}

TEST_F(UndoFixture, NamesFromStringIdsAndReset)
{
    EXPECT_EQ(stack.AddActionById(51454)->ActionName, "Move");
    EXPECT_EQ(stack.AddActionById(51498)->ActionName, "Properity Setup");
    EXPECT_EQ(stack.AddActionById(51521)->ActionName, "Open File");
    EXPECT_EQ(stack.AddActionById(1)->ActionName, "");

    stack.Undo();
    stack.ResetAction();
    EXPECT_FALSE(stack.CanUndo());
    EXPECT_FALSE(stack.CanRedo());
    EXPECT_TRUE(stack.GetUndoList().empty());
    stack.Undo();
    stack.Redo();
    EXPECT_EQ(stack.GetUndoName(), "");
}

TEST(UndoStack, ACorruptSnapshotThrowsToTheCaller)
{
    // A document whose snapshot is written short: its reader runs out of bytes.
    struct ShortDocument : FakeDocument {
        void WriteUndoSnapshot(CArchive& ar) override { ar.WriteCount(3); }
    } doc;
    CUndoStack stack;
    stack.SetDocument(&doc);
    stack.AddAction("New");
    stack.AddAction("Move");
    EXPECT_THROW(stack.Undo(), CArchiveException);
}

// A document whose shapes are records longer than an archive's buffer, cut one by one as the
// drawing document cuts its shapes, so that a piece reaches its writer in more than one run.
class LongRecordDocument : public FakeDocument {
public:
    void WriteUndoSnapshot(CArchive& ar) override { WriteUndoSnapshot(ar, nullptr); }
    void WriteUndoSnapshot(CArchive& ar, SnapshotCutter* cutter) override
    {
        ar.WriteCount(DWORD(records.size()));
        for (const std::vector<int>& record : records) {
            if (cutter)
                cutter->Cut(ar);
            ar.WriteCount(DWORD(record.size()));
            for (int v : record)
                ar << v;
        }
        if (cutter)
            cutter->Cut(ar);
        ar << memoryOnly;
    }
    void ReadUndoSnapshot(CArchive& ar) override
    {
        records.assign(ar.ReadCount(), {});
        for (std::vector<int>& record : records) {
            record.assign(ar.ReadCount(), 0);
            for (int& v : record)
                ar >> v;
        }
        ar >> memoryOnly;
    }
    std::vector<BYTE> Snapshot()
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        WriteUndoSnapshot(ar);
        ar.Close();
        return file.Data();
    }
    std::vector<std::vector<int>> records;
};

// A step holds its snapshot byte for byte and, as new, only the records an edit changed (and the
// count, where records came or went), wherever in a long record the change lies; undo and redo
// give back each state. More records than one run of pieces holds are kept.
TEST(UndoStack, LongRecordsKeepOnlyWhatChangedAsNew)
{
    constexpr size_t kValues = 1500; // 6,002 bytes a record, more than the archive's 4,096
    LongRecordDocument doc;
    for (int i = 0; i < 150; ++i)
        doc.records.emplace_back(kValues, i);
    CUndoStack stack;
    stack.SetDocument(&doc);
    stack.AddAction("Open File");
    const uint64_t record = 2 + 4 * kValues;
    const struct {
        const char* name;
        std::function<void()> edit;
        uint64_t newBytes;
    } edits[] = {
        {"a record's last value", [&] { doc.records[70].back() = -1; }, record},
        {"a record's first value", [&] { doc.records[3].front() = -2; }, record},
        {"a value past the first buffer", [&] { doc.records[140][1100] = -3; }, record},
        {"a record shorter", [&] { doc.records[100].pop_back(); }, record - 4},
        {"a record added at the front",
         [&] { doc.records.insert(doc.records.begin(), std::vector<int>(kValues, 999)); }, record + 2},
        {"a record taken out", [&] { doc.records.erase(doc.records.begin() + 10); }, 2},
        // Records found elsewhere in the step below are shared: the first few by a pass over its
        // pieces, the rest through an index of them.
        {"two records swapped", [&] { std::swap(doc.records[20], doc.records[120]); }, 0},
        {"twenty records reversed", [&] { std::reverse(doc.records.begin() + 30, doc.records.begin() + 50); }, 0},
        {"the tail", [&] { doc.memoryOnly = "tail"; }, 5},
    };
    std::vector<std::vector<BYTE>> states{doc.Snapshot()};
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        e.edit();
        stack.AddAction(e.name);
        states.push_back(doc.Snapshot());
        EXPECT_EQ(stack.GetUndoList().front()->GetSnapshotBytes(), states.back());
        EXPECT_EQ(stack.GetUndoList().front()->GetNewBytes(), e.newBytes);
    }
    for (size_t i = states.size() - 1; i > 0; --i) {
        stack.Undo();
        EXPECT_EQ(doc.Snapshot(), states[i - 1]) << "undo of " << edits[i - 1].name;
    }
    for (size_t i = 1; i < states.size(); ++i) {
        stack.Redo();
        EXPECT_EQ(doc.Snapshot(), states[i]) << "redo of " << edits[i - 1].name;
    }
}

} // namespace
