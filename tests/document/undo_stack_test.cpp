#include "document/undo_stack.h"

#include "document/page_info.h"
#include "platform/afx/oblist.h"
#include "support/archive_support.h"
#include "support/snapshot_chunks_support.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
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
// drawing document cuts its shapes, so that a chunk reaches its writer in more than one run.
class LongRecordDocument : public FakeDocument {
public:
    void WriteUndoSnapshot(CArchive& ar) override { WriteUndoSnapshot(ar, nullptr); }
    void WriteUndoSnapshot(CArchive& ar, SnapshotCutter* cutter) override
    {
        UndoSnapshotLayout::Write(
            ar, cutter, DWORD(records.size()),
            [&](size_t i) {
                ar.WriteCount(DWORD(records[i].size()));
                for (int v : records[i])
                    ar << v;
            },
            [&] { ar << memoryOnly; });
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
        return doc_test::Stored([&](CArchive& ar) { WriteUndoSnapshot(ar); });
    }
    std::vector<std::vector<int>> records;
};

// A step holds its snapshot byte for byte and, as new, only the records an edit changed (and the
// count, where records came or went), wherever in a long record the change lies; undo and redo
// give back each state. More records than one run of chunks holds are kept.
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
        // chunks, the rest through an index of them.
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

// The base step's chunks are hashed only once a look-up needs them; an edit straight after the open
// that moves records elsewhere still finds them there, by a pass over the base step's chunks or
// through their index, and shares them.
TEST(UndoStack, RecordsMovedStraightAfterTheOpenAreFoundInTheBaseStep)
{
    const struct {
        const char* name;
        std::function<void(std::vector<std::vector<int>>&)> edit;
    } edits[] = {
        {"two records swapped", [](auto& records) { std::swap(records[2], records[37]); }},
        {"twenty records reversed", [](auto& records) { std::reverse(records.begin() + 5, records.begin() + 25); }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        LongRecordDocument doc;
        for (int i = 0; i < 40; ++i)
            doc.records.emplace_back(30, i);
        CUndoStack stack;
        stack.SetDocument(&doc);
        stack.AddAction("Open File");
        const std::vector<BYTE> opened = doc.Snapshot();
        e.edit(doc.records);
        stack.AddAction("Edit");
        EXPECT_EQ(stack.GetUndoList().front()->GetNewBytes(), 0u);
        EXPECT_EQ(stack.GetUndoList().front()->GetSnapshotBytes(), doc.Snapshot());
        stack.Undo();
        EXPECT_EQ(doc.Snapshot(), opened);
    }
}

// Archived objects for a document whose records are objects: items with a value, and groups of
// them.
class CUndoTestItem : public CObject {
    DECLARE_SERIAL(CUndoTestItem)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
    int value = 0;
};

class CUndoTestGroup : public CUndoTestItem {
    DECLARE_SERIAL(CUndoTestGroup)
public:
    ~CUndoTestGroup() override
    {
        while (!members.IsEmpty())
            delete members.RemoveHead();
    }
    void Serialize(CArchive& ar) override
    {
        CUndoTestItem::Serialize(ar);
        members.Serialize(ar);
    }
    CTypedPtrList<CObList, CUndoTestItem*> members;
};

IMPLEMENT_SERIAL(CUndoTestItem, CObject, 0)
IMPLEMENT_SERIAL(CUndoTestGroup, CUndoTestItem, 0)

// A document whose shapes are objects, each written as its own record; a record may also be a
// reference to an object of an earlier one. It keeps the shapes that the stack would keep instead
// of reading their records, and reads the whole snapshot.
class ObjectRecordDocument : public FakeDocument {
public:
    void WriteUndoSnapshot(CArchive& ar) override { WriteUndoSnapshot(ar, nullptr); }
    void WriteUndoSnapshot(CArchive& ar, SnapshotCutter* cutter) override
    {
        UndoSnapshotLayout::Write(
            ar, cutter, DWORD(records.size()), [&](size_t i) { ar.WriteObject(records[i]); },
            [&] { ar << memoryOnly; });
    }
    void ReadUndoSnapshot(CArchive& ar) override
    {
        std::vector<std::unique_ptr<CObject>> read;
        std::vector<CObject*> order;
        const DWORD count = ar.ReadCount();
        ar.CheckCount(count, 2);
        for (DWORD i = 0; i < count; ++i) {
            CObject* object = ar.ReadObject(nullptr);
            if (object && !Earlier(order, object))
                read.emplace_back(object);
            order.push_back(object);
        }
        ar >> memoryOnly;
        records = order;
        owned = std::move(read);
    }
    BOOL RestoreUndoChunks(const CUndoAction&, const std::vector<int>& keep, DWORD) override
    {
        kept = keep;
        return FALSE;
    }
    CUndoTestGroup* AddGroup(int value, const std::vector<int>& members)
    {
        auto* group = new CUndoTestGroup;
        group->value = value;
        for (int m : members) {
            auto* item = new CUndoTestItem;
            item->value = m;
            group->members.AddTail(item);
        }
        owned.emplace_back(group);
        records.push_back(group);
        return group;
    }
    std::vector<CObject*> records;
    std::vector<std::unique_ptr<CObject>> owned;
    std::vector<int> kept;

private:
    // Whether the object is one of those records or a member of one.
    static bool Earlier(const std::vector<CObject*>& records, const CObject* object)
    {
        for (CObject* record : records) {
            if (record == object)
                return true;
            if (auto* group = dynamic_cast<CUndoTestGroup*>(record))
                for (POSITION pos = group->members.GetHeadPosition(); pos;)
                    if (group->members.GetNext(pos) == object)
                        return true;
        }
        return false;
    }
};

// Records after one that lost an object start at other object numbers: those whose bytes agree
// and that refer to no object are kept, but a reference whose number now names another object is
// read, so that Undo and Redo give it back as the step holds it.
TEST(UndoStack, AReferenceIsNotKeptWhereTheNumberingBeforeItMoved)
{
    ObjectRecordDocument doc;
    CUndoTestGroup* first = doc.AddGroup(1, {2, 3});
    doc.AddGroup(10, {});
    CUndoTestGroup* third = doc.AddGroup(20, {21});
    // A reference to the third record's group, numbered as the first group's second member was
    // taken out numbers that group's member.
    doc.records.push_back(third);
    CUndoStack stack;
    stack.SetDocument(&doc);
    stack.AddAction("Open File");
    delete first->members.RemoveTail();
    doc.records.back() = third->members.GetHead();
    stack.AddAction("Edit");
    const std::vector<int> keepsTheMiddle{-1, 1, 2, -1};

    stack.Undo();
    EXPECT_EQ(doc.kept, keepsTheMiddle);
    ASSERT_EQ(doc.records.size(), 4u);
    EXPECT_EQ(doc.records[3], doc.records[2]);
    EXPECT_EQ(static_cast<CUndoTestGroup*>(doc.records[0])->members.GetCount(), 2);

    stack.Redo();
    EXPECT_EQ(doc.kept, keepsTheMiddle);
    ASSERT_EQ(doc.records.size(), 4u);
    EXPECT_EQ(doc.records[3], static_cast<CUndoTestGroup*>(doc.records[2])->members.GetHead());
}

// A document whose shapes are records of bytes of any length, cut one by one; with no records and
// bare, it writes nothing at all.
class ByteRecordDocument : public FakeDocument {
public:
    void WriteUndoSnapshot(CArchive& ar) override { WriteUndoSnapshot(ar, nullptr); }
    void WriteUndoSnapshot(CArchive& ar, SnapshotCutter* cutter) override
    {
        if (bare)
            return;
        UndoSnapshotLayout::Write(
            ar, cutter, DWORD(records.size()),
            [&](size_t i) {
                ar.WriteCount(DWORD(records[i].size()));
                ar.Write(records[i].data(), UINT(records[i].size()));
            },
            [&] { ar << memoryOnly; });
    }
    void ReadUndoSnapshot(CArchive& ar) override
    {
        if (bare)
            return;
        records.assign(ar.ReadCount(), {});
        for (std::vector<BYTE>& record : records) {
            record.resize(ar.ReadCount());
            ar.Read(record.data(), UINT(record.size()));
        }
        ar >> memoryOnly;
    }
    std::vector<BYTE> Snapshot()
    {
        return doc_test::Stored([&](CArchive& ar) { WriteUndoSnapshot(ar); });
    }
    std::vector<std::vector<BYTE>> records;
    bool bare = false;
};

// A record that makes a chunk of exactly size bytes with its count (two bytes below 0xFFFF, six
// from there): varied bytes, the same for every record of its size, which the variant changes in
// some places: none (0), the first byte (1), the last (2), every fourth (3), every third (4), all
// (5).
std::vector<BYTE> RecordOfChunk(size_t size, int variant)
{
    std::vector<BYTE> record(size - 2 < 0xFFFF ? size - 2 : size - 6);
    uint32_t seed = uint32_t(size);
    for (BYTE& b : record) {
        seed = seed * 1664525u + 1013904223u;
        b = BYTE(seed >> 24);
    }
    for (size_t i = 0; i < record.size(); ++i) {
        const bool changed = (variant == 1 && i == 0) || (variant == 2 && i + 1 == record.size()) ||
                             (variant == 3 && i % 4 == 1) || (variant == 4 && i % 3 == 1) || variant == 5;
        if (changed)
            record[i] ^= 0x5A;
    }
    return record;
}

struct ChunkOfRecord {
    size_t size;
    int variant;
};

// Every variant of a record of that size, twice.
std::vector<ChunkOfRecord> operator+(std::vector<ChunkOfRecord> a, const std::vector<ChunkOfRecord>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<ChunkOfRecord> EveryVariant(size_t size)
{
    std::vector<ChunkOfRecord> chunks;
    for (int pass = 0; pass < 2; ++pass)
        for (int variant = 0; variant <= 5; ++variant)
            chunks.push_back({size, variant});
    return chunks;
}

// A step that shares with none (the base step) is kept packed and gives its snapshot byte for
// byte; the chunks it expands into when they are read, in order or last to first, are those the
// same snapshot written unpacked has, with the same hashes and archive state. Then the first edit
// shares them and Undo gives the state as it was. Chunks at the edges: none of a snapshot without
// bytes, one byte, the archive's buffer and a byte either side, records told as the difference
// from an earlier one of the same size wherever they differ, and around the longest so told.
TEST(UndoStack, TheBaseStepIsKeptPackedAndExpandsToTheSameChunks)
{
    const size_t buffer = size_t(kArchiveBuffer);
    const size_t longest = PackedChunks::kLongest;
    std::vector<ChunkOfRecord> similar;
    for (int i = 0; i < 300; ++i)
        similar.push_back({200, i % 3 == 0 ? 1 : 2});
    const struct {
        const char* name;
        bool bare;
        std::vector<ChunkOfRecord> chunks;
    } cases[] = {
        {"a snapshot without bytes", true, {}},
        {"no records", false, {}},
        {"records around the archive's buffer", false, {{3, 0}, {buffer - 1, 0}, {buffer, 0}, {buffer + 1, 0}}},
        {"records that differ in places, the last word short", false, EveryVariant(1003)},
        {"records of one to three bytes", false, EveryVariant(3)},
        {"records around the longest told as a difference",
         false,
         {{longest - 1, 0}, {longest - 1, 3}, {longest, 0}, {longest, 3}, {longest + 8, 0}, {longest + 8, 3}, {4, 0}}},
        {"many similar records", false, similar},
        {"records that fill many pages, one longer than a mebibyte", false,
         std::vector<ChunkOfRecord>(40, {100000, 0}) + std::vector<ChunkOfRecord>{{(size_t(1) << 20) + 9, 1}, {5, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ByteRecordDocument doc;
        doc.bare = c.bare;
        for (const ChunkOfRecord& chunk : c.chunks)
            doc.records.push_back(RecordOfChunk(chunk.size, chunk.variant));
        doc.memoryOnly = "tail";
        const std::vector<BYTE> opened = doc.Snapshot();
        CUndoStack stack;
        stack.SetDocument(&doc);
        stack.AddAction("Open File");
        const CUndoAction& base = *stack.GetUndoList().back();
        ASSERT_TRUE(base.Chunks().IsPacked());
        EXPECT_EQ(base.GetSnapshotLength(), opened.size());
        EXPECT_EQ(base.GetNewBytes(), opened.size());
        EXPECT_EQ(base.GetChunkCount(), c.bare ? 1 : c.chunks.size() + 2);
        EXPECT_EQ(base.GetSnapshotBytes(), opened);
        EXPECT_TRUE(base.Chunks().IsPacked());

        SnapshotScratch scratch;
        SnapshotChunks unpacked;
        unpacked.Assemble(WriteChunks([&](CArchive& ar, SnapshotCutter& cutter) { doc.WriteUndoSnapshot(ar, &cutter); },
                                      scratch, nullptr),
                          nullptr);
        doc_test::ExpectSameChunks(base.Chunks(), unpacked);
        if (HasFatalFailure())
            return;
        for (size_t i = 0; i < c.chunks.size(); ++i)
            EXPECT_EQ(base.GetChunk(UndoSnapshotLayout(c.chunks.size()).ShapeChunk(i))->size(), c.chunks[i].size);
        EXPECT_FALSE(base.Chunks().IsPacked());
        EXPECT_EQ(base.GetSnapshotBytes(), opened);
        // The expanded chunks outlive the step that expanded them, each as long as a holder keeps it.
        const std::vector<SnapshotChunkRef> kept = base.GetChunks();
        stack.ResetAction();
        for (size_t i = 0; i < kept.size(); ++i)
            EXPECT_TRUE(kept[i]->Holds(unpacked.Chunk(i)->data(), unpacked.Chunk(i)->size())) << "chunk " << i;
        // Read last to first, no chunk's base has its bytes yet: each is expanded back from one kept
        // whole, through chains as long as they go.
        {
            CUndoStack reversed;
            reversed.SetDocument(&doc);
            reversed.AddAction("Open File");
            const CUndoAction& step = *reversed.GetUndoList().back();
            for (size_t i = step.GetChunkCount(); i-- > 0;) {
                const SnapshotChunkRef& chunk = step.GetChunk(i);
                EXPECT_TRUE(chunk->IsPending()) << "chunk " << i;
                const BYTE* bytes = chunk->data();
                EXPECT_FALSE(chunk->IsPending()) << "chunk " << i;
                EXPECT_TRUE(unpacked.Chunk(i)->Holds(bytes, chunk->size())) << "chunk " << i;
            }
        }

        // Chunks that outlive their step, read after the chunks between them went (expanded first,
        // so that bytes were freed): each is expanded past the ones that went, from a chunk kept
        // whole or one expanded before it.
        {
            std::vector<SnapshotChunkRef> odd;
            {
                CUndoStack thinned;
                thinned.SetDocument(&doc);
                thinned.AddAction("Open File");
                const CUndoAction& step = *thinned.GetUndoList().back();
                for (size_t i = 0; i < step.GetChunkCount(); ++i) {
                    if (i % 2)
                        odd.push_back(step.GetChunk(i));
                    else
                        step.GetChunk(i)->data();
                }
            }
            for (size_t k = 0; k < odd.size(); ++k) {
                EXPECT_TRUE(odd[k]->IsPending()) << "chunk " << 2 * k + 1;
                EXPECT_TRUE(unpacked.Chunk(2 * k + 1)->Holds(odd[k]->data(), odd[k]->size())) << "chunk " << 2 * k + 1;
            }
        }

        // An edit straight after the open compares with the packed chunks themselves.
        if (c.bare)
            continue;
        CUndoStack edited;
        edited.SetDocument(&doc);
        edited.AddAction("Open File");
        doc.memoryOnly = "edited";
        edited.AddAction("Edit");
        EXPECT_FALSE(edited.GetUndoList().back()->Chunks().IsPacked());
        EXPECT_EQ(edited.GetUndoList().front()->GetNewBytes(), 7u);
        edited.Undo();
        EXPECT_EQ(doc.Snapshot(), opened);
    }
}

// A drawing repeats its kinds of shape in groups: a record is told as its difference from the
// one like it a group back, past the records of other sizes between them, and reads back the same.
TEST(UndoStack, TheBaseStepPacksRecordsLikeOnesAGroupBack)
{
    ByteRecordDocument doc;
    for (int group = 0; group < 20; ++group)
        for (size_t kind = 0; kind < 16; ++kind)
            doc.records.push_back(RecordOfChunk(300 + 8 * kind, group % 2 ? 1 : 2));
    const std::vector<BYTE> opened = doc.Snapshot();
    CUndoStack stack;
    stack.SetDocument(&doc);
    stack.AddAction("Open File");
    const CUndoAction& base = *stack.GetUndoList().back();
    ASSERT_TRUE(base.Chunks().IsPacked());
    EXPECT_LT(base.Chunks().PackedSize(), base.GetSnapshotLength() / 4);
    EXPECT_EQ(base.GetSnapshotBytes(), opened);
    for (size_t i = 0; i < doc.records.size(); ++i) {
        const SnapshotChunkRef& chunk = base.GetChunk(UndoSnapshotLayout(doc.records.size()).ShapeChunk(i));
        ASSERT_EQ(chunk->size(), doc.records[i].size() + 2) << "record " << i;
        EXPECT_EQ(std::memcmp(chunk->data() + 2, doc.records[i].data(), doc.records[i].size()), 0) << "record " << i;
    }
}

// The bytes the steps of both lists hold, each chunk counted once however many steps share it.
uint64_t DistinctChunkBytes(const CUndoStack& stack)
{
    std::set<const SnapshotChunk*> seen;
    uint64_t bytes = 0;
    for (const CUndoStack::ActionList* list : {&stack.GetUndoList(), &stack.GetRedoList()})
        for (const auto& step : *list)
            for (const SnapshotChunkRef& chunk : step->GetChunks())
                if (seen.insert(chunk.get()).second)
                    bytes += chunk->size();
    return bytes;
}

// Every record changes in every step (a whole drawing nudged), so that each step adds a whole
// snapshot's worth of chunks.
void NudgeAll(LongRecordDocument& doc, int by)
{
    for (std::vector<int>& record : doc.records)
        for (int& v : record)
            v += by;
}

// The bytes held are those of the chunks the steps hold, through shared and changed records,
// undo and redo, a new step over the redo list and the oldest steps dropped at the step limit.
TEST(UndoStack, HeldBytesAreThoseOfTheDistinctChunks)
{
    LongRecordDocument doc;
    for (int i = 0; i < 20; ++i)
        doc.records.emplace_back(50, i);
    CUndoStack stack;
    stack.SetDocument(&doc);
    EXPECT_EQ(stack.GetHeldBytes(), 0u);
    stack.AddAction("Open File");
    EXPECT_EQ(stack.GetHeldBytes(), DistinctChunkBytes(stack));
    for (int i = 0; i < 130; ++i) {
        if (i % 3 == 0)
            NudgeAll(doc, 1);
        else
            doc.records[size_t(i) % doc.records.size()].push_back(i);
        stack.AddAction("Edit");
        if (i % 10 == 5) {
            stack.Undo();
            stack.Undo();
            EXPECT_EQ(stack.GetHeldBytes(), DistinctChunkBytes(stack)) << "after undo, step " << i;
            stack.Redo();
        }
        ASSERT_EQ(stack.GetHeldBytes(), DistinctChunkBytes(stack)) << "step " << i;
    }
    EXPECT_EQ(stack.GetUndoList().size(), size_t(CUndoStack::kLimit));
}

// Past the byte budget the oldest steps go, as at the step limit: a budget of exactly what the
// steps hold keeps them all, one byte less drops the oldest, and the step below the oldest kept is
// the state undo stops at. However small the budget, the last edit can be undone.
TEST(UndoStack, TheOldestStepsGoPastTheByteBudget)
{
    constexpr int kEdits = 6;
    auto run = [](uint64_t budget, LongRecordDocument& doc, CUndoStack& stack) {
        doc.records.assign(30, std::vector<int>(40, 7));
        stack.SetDocument(&doc);
        stack.SetByteBudget(budget);
        stack.AddAction("Open File");
        for (int i = 1; i <= kEdits; ++i) {
            NudgeAll(doc, 1);
            stack.AddAction(("Nudge " + std::to_string(i)).c_str());
        }
    };
    uint64_t all = 0;
    {
        LongRecordDocument doc;
        CUndoStack stack;
        run(CUndoStack::kMaxByteBudget, doc, stack);
        ASSERT_EQ(stack.GetUndoList().size(), size_t(kEdits + 1));
        all = stack.GetHeldBytes();
        // Each step changed every record: it holds about a whole snapshot of its own.
        EXPECT_GT(all, uint64_t(kEdits) * 30 * 40 * 4);
    }
    const struct {
        uint64_t budget;
        size_t steps;
    } cases[] = {{all, kEdits + 1}, {all - 1, kEdits}, {1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "budget " << c.budget);
        LongRecordDocument doc;
        CUndoStack stack;
        run(c.budget, doc, stack);
        ASSERT_EQ(stack.GetUndoList().size(), c.steps);
        if (c.steps > 2) {
            EXPECT_LE(stack.GetHeldBytes(), c.budget);
        }
        EXPECT_EQ(stack.GetHeldBytes(), DistinctChunkBytes(stack));
        // The bottom step is the base: undo goes down to its state and no further.
        const int oldest = kEdits + 1 - int(c.steps);
        EXPECT_EQ(stack.GetUndoList().back()->ActionName,
                  oldest == 0 ? CString("Open File") : CString(("Nudge " + std::to_string(oldest)).c_str()));
        while (stack.CanUndo())
            stack.Undo();
        EXPECT_EQ(doc.records[0][0], 7 + oldest);
        EXPECT_EQ(stack.GetRedoList().size(), c.steps - 1);
        while (stack.CanRedo())
            stack.Redo();
        EXPECT_EQ(doc.records[29][39], 7 + kEdits);
    }
}

// The budget is a decimal number of bytes from 1 to the largest; anything else keeps the default.
TEST(UndoStack, TheByteBudgetComesFromTheEnvironment)
{
    const char* old = std::getenv("VISTREL_UNDO_MAX_BYTES");
    const std::string saved = old ? old : "";
    const struct {
        const char* text; // nullptr: unset
        uint64_t budget;
    } cases[] = {
        {nullptr, CUndoStack::kDefaultByteBudget},
        {"", CUndoStack::kDefaultByteBudget},
        {"1048576", 1048576},
        {"1", 1},
        {"1099511627776", CUndoStack::kMaxByteBudget},
        {"1099511627777", CUndoStack::kDefaultByteBudget},
        {"99999999999999999999999", CUndoStack::kDefaultByteBudget},
        {"0", CUndoStack::kDefaultByteBudget},
        {"-5", CUndoStack::kDefaultByteBudget},
        {"12MB", CUndoStack::kDefaultByteBudget},
        {" 12", CUndoStack::kDefaultByteBudget},
    };
    for (const auto& c : cases) {
        if (c.text)
            ::setenv("VISTREL_UNDO_MAX_BYTES", c.text, 1);
        else
            ::unsetenv("VISTREL_UNDO_MAX_BYTES");
        EXPECT_EQ(CUndoStack().GetByteBudget(), c.budget) << (c.text ? c.text : "(unset)");
    }
    if (old)
        ::setenv("VISTREL_UNDO_MAX_BYTES", saved.c_str(), 1);
    else
        ::unsetenv("VISTREL_UNDO_MAX_BYTES");
    EXPECT_EQ(CUndoStack::kDefaultByteBudget, uint64_t(512) << 20);
}

} // namespace

namespace {

// A document whose records are objects, each with a state hash that the test changes with it
// (0: none), and that counts the records it writes.
class HashedRecordDocument : public ObjectRecordDocument {
public:
    void WriteUndoSnapshot(CArchive& ar, SnapshotCutter* cutter) override
    {
        UndoSnapshotLayout::Write(
            ar, cutter, DWORD(records.size()),
            [&](size_t i) {
                if (cutter && cutter->Reuse(ar, i < hashes.size() ? hashes[i] : 0))
                    return;
                ++written;
                ar.WriteObject(records[i]);
            },
            [&] { ar << memoryOnly; });
    }
    CUndoTestItem* AddItem(int value)
    {
        auto* item = new CUndoTestItem;
        item->value = value;
        owned.emplace_back(item);
        records.push_back(item);
        hashes.push_back(NextHash());
        return item;
    }
    CUndoTestGroup* AddHashedGroup(int value, const std::vector<int>& members)
    {
        CUndoTestGroup* group = AddGroup(value, members);
        hashes.push_back(NextHash());
        return group;
    }
    // Record i changed: a new hash.
    void Changed(size_t i) { hashes[i] = NextHash(); }
    std::vector<BYTE> Whole()
    {
        return doc_test::Stored([&](CArchive& ar) { ObjectRecordDocument::WriteUndoSnapshot(ar, nullptr); });
    }
    static uint64_t NextHash()
    {
        static uint64_t next = 1000;
        return ++next;
    }

    std::vector<uint64_t> hashes;
    int written = 0;
};

// Sets the check for the test's length: a difference fails the test.
struct CheckedReuse {
    CheckedReuse()
    {
        CUndoStack::SetIncrementalCheck([](const std::string& d) { ADD_FAILURE() << "incremental step: " << d; });
    }
    ~CheckedReuse() { CUndoStack::SetIncrementalCheck(nullptr); }
};

} // namespace

// A step writes only the records whose state changed since the step below and takes the others'
// chunks unwritten, giving the bytes a whole write gives: after an edit of one record, with
// classes first brought by records taken unwritten, after objects or records added, taken out or
// moved before others (those after number from elsewhere and stand a place off), and across Undo
// and Redo, whose write of the present drawing takes its unchanged records from the step it holds.
TEST(UndoStack, AStepWritesOnlyTheRecordsWhoseStateChanged)
{
    HashedRecordDocument doc;
    doc.AddItem(1);
    CUndoTestGroup* group = doc.AddHashedGroup(2, {3, 4});
    for (int i = 0; i < 6; ++i)
        doc.AddItem(10 + i);
    doc.AddHashedGroup(30, {31});
    CUndoStack stack;
    stack.SetDocument(&doc);
    stack.AddAction("Open File");
    const size_t records = doc.records.size();
    EXPECT_EQ(doc.written, int(records));
    auto expectWritten = [&](int count) {
        EXPECT_EQ(doc.written, count);
        EXPECT_EQ(stack.GetUndoList().front()->GetSnapshotBytes(), doc.Whole());
        doc.written = 0;
    };
    doc.written = 0;

    // One record changed: only it is written. The group's class came with a record taken as it was.
    static_cast<CUndoTestItem*>(doc.records[0])->value = 99;
    doc.Changed(0);
    stack.AddAction("Edit first");
    expectWritten(1);
    // A member more in the group: every record after it numbers from one object further on, and
    // is taken all the same, as it brings no class.
    auto* member = new CUndoTestItem;
    member->value = 5;
    group->members.AddTail(member);
    doc.Changed(1);
    stack.AddAction("Add member");
    expectWritten(1);
    // With nothing changed, nothing is written; then a change at the end.
    stack.AddAction("Nothing");
    expectWritten(0);
    doc.Changed(records - 1);
    stack.AddAction("Edit last");
    expectWritten(1);
    // A record taken out before the others, then the last one moved up: the others are found a
    // place off, the one moved far is written. The first moved to the end: the record that now
    // comes first brings its class, so every class has another index and every record is written.
    doc.records.erase(doc.records.begin() + 2);
    doc.hashes.erase(doc.hashes.begin() + 2);
    stack.AddAction("Delete");
    expectWritten(0);
    std::rotate(doc.records.begin() + 2, doc.records.end() - 1, doc.records.end());
    std::rotate(doc.hashes.begin() + 2, doc.hashes.end() - 1, doc.hashes.end());
    stack.AddAction("Move last up");
    expectWritten(1);
    std::rotate(doc.records.begin(), doc.records.begin() + 1, doc.records.end());
    std::rotate(doc.hashes.begin(), doc.hashes.begin() + 1, doc.hashes.end());
    stack.AddAction("Move first last");
    expectWritten(int(doc.records.size()));

    // Undo and Redo: each write of the present drawing, and the steps after, agree with whole
    // writes, and the drawing is each step's.
    CheckedReuse check;
    for (int k = 0; k < 3; ++k) {
        stack.Undo();
        EXPECT_EQ(doc.Whole(), stack.GetUndoList().front()->GetSnapshotBytes()) << "undo " << k;
    }
    for (int k = 0; k < 3; ++k) {
        stack.Redo();
        EXPECT_EQ(doc.Whole(), stack.GetUndoList().front()->GetSnapshotBytes()) << "redo " << k;
    }
    doc.Changed(0);
    stack.AddAction("Edit after Redo");
    EXPECT_EQ(stack.GetUndoList().front()->GetSnapshotBytes(), doc.Whole());
}

// A record that refers to an object is written every time, even with its state unchanged. The
// check sees a state hash that did not change with its record.
TEST(UndoStack, RecordsReferringToObjectsAreWrittenAndAStaleHashIsCaught)
{
    {
        HashedRecordDocument doc;
        doc.AddItem(1);
        // A group that holds one member twice refers to it.
        CUndoTestGroup* group = doc.AddHashedGroup(2, {3});
        group->members.AddTail(group->members.GetHead());
        doc.AddItem(4);
        CUndoStack stack;
        stack.SetDocument(&doc);
        stack.AddAction("Open File");
        doc.written = 0;
        doc.Changed(0);
        stack.AddAction("Edit");
        EXPECT_EQ(doc.written, 2);
        EXPECT_EQ(stack.GetUndoList().front()->GetSnapshotBytes(), doc.Whole());
        group->members.RemoveTail();
    }
    HashedRecordDocument doc;
    doc.AddItem(1);
    doc.AddItem(2);
    CUndoStack stack;
    stack.SetDocument(&doc);
    stack.AddAction("Open File");
    // Changed without a new hash.
    static_cast<CUndoTestItem*>(doc.records[1])->value = 7;
    std::vector<std::string> found;
    CUndoStack::SetIncrementalCheck([&](const std::string& d) { found.push_back(d); });
    stack.AddAction("Edit");
    CUndoStack::SetIncrementalCheck(nullptr);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], "bytes of chunk 2 (6 against 6 bytes)");
}
