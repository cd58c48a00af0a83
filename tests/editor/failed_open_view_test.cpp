// A file that does not open, whichever way it is opened (the document, automation, the Open
// dialog with either filter), leaves the drawing in the control as it was: its shapes, page
// record, selection, undo and redo steps, path name and modified flag.
#include "view_input_fixture.h"

#include "support/doc_snapshot_support.h"
#include "support/doc_test_support.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kBadArchive = "Unexpected file format.";
constexpr const char* kBadXml = "Bad XML File for Rostavel!";

struct ControlState {
    std::vector<BYTE> archive, snapshot;
    std::vector<CBaseObj*> shapes, selection;
    std::vector<std::pair<std::string, std::vector<BYTE>>> undo, redo;
    std::string path;
    BOOL modified;
    float zoom;
    bool operator==(const ControlState&) const = default;
};

class FailedOpenView : public ViewInputTest {
public:
    ControlState State()
    {
        CKanvoDoc& doc = *Doc();
        ControlState s{doc_test::DocumentArchive(doc),
                       doc_test::FullSnapshot(doc),
                       doc.GetShapeList(),
                       View()->GetSelection(),
                       {},
                       {},
                       doc.GetPathName().str(),
                       doc.IsModified(),
                       doc.m_PageInfo.Zoom};
        for (const auto& a : doc.GetUndoStack().GetUndoList())
            s.undo.emplace_back(a->ActionName.str(), a->GetSnapshotBytes());
        for (const auto& a : doc.GetUndoStack().GetRedoList())
            s.redo.emplace_back(a->ActionName.str(), a->GetSnapshotBytes());
        return s;
    }
    std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        for (const auto& m : backend->MessageBoxLog())
            texts.push_back(m.text);
        return texts;
    }
    // The Open dialog answering with the path and the filter (2: XML whatever the name).
    void OpenDialog(const std::string& path, int filter)
    {
        backend->onFileDialog = [path, filter](vistrel::FileDialogRequest& r) {
            r.fileName = path;
            r.filterIndex = filter;
            return true;
        };
        Call("DocOpen");
        backend->onFileDialog = nullptr;
    }
};

TEST_F(FailedOpenView, EveryWayOfOpeningLeavesTheDrawingAndItsSelectionAsTheyWere)
{
    doc_test::TempDir dir;
    const std::string opened = dir.File("opened.kvd");
    ASSERT_TRUE(Doc()->SaveDocument(opened.c_str()));
    ASSERT_EQ(Call("OpenDocument", {Str(opened)}), B(true));
    // Two steps, one undone; a multiple selection at 150 %, modified.
    Call("MoveOffset", {L(Shapes()[0]->ObjectId), F(30), F(20)});
    Call("AddAction", {Str("Move")});
    Call("MoveOffset", {L(Shapes()[1]->ObjectId), F(0), F(40)});
    Call("AddAction", {Str("Move")});
    Call("Undo", {S(1)});
    Call("ZoomView", {F(1.5f)});
    Call("SelectAll");
    ASSERT_EQ(View()->GetSelection().size(), 1u);
    ASSERT_EQ(View()->GetSelection()[0]->TypeCode, TYPE_MULSEL);
    const ControlState before = State();
    ASSERT_TRUE(before.modified);
    ASSERT_EQ(before.redo.size(), 1u);

    std::vector<BYTE> archive = doc_test::ReadBytes(opened);
    const std::string archiveAsXml = dir.File("archive.xml"), cut = dir.File("cut.kvd"), zeros = dir.File("zeros.kvd"),
                      missing = dir.File("missing.kvd");
    doc_test::WriteBytes(archiveAsXml, archive);
    doc_test::WriteBytes(cut, std::vector<BYTE>(archive.begin(), archive.begin() + archive.size() / 2));
    doc_test::WriteBytes(zeros, std::vector<BYTE>(4096, 0));
    const struct {
        const char* name;
        std::function<void()> open;
        const char* message;
    } cases[] = {
        {"missing file", [&] { EXPECT_EQ(Call("OpenDocument", {Str(missing)}), B(false)); }, nullptr},
        {"archive under an XML name", [&] { EXPECT_EQ(Call("OpenDocument", {Str(archiveAsXml)}), B(false)); }, kBadXml},
        {"cut archive", [&] { EXPECT_EQ(Call("OpenDocument", {Str(cut)}), B(false)); }, kBadArchive},
        {"zero-filled archive", [&] { EXPECT_FALSE(Doc()->OnOpenDocument(zeros.c_str())); }, kBadArchive},
        {"Open dialog, cut archive", [&] { OpenDialog(cut, 1); }, kBadArchive},
        {"Open dialog, missing file", [&] { OpenDialog(missing, 1); }, nullptr},
        {"Open dialog, archive read as XML", [&] { OpenDialog(opened, 2); }, kBadXml},
        {"Open dialog, missing file read as XML", [&] { OpenDialog(missing, 2); }, kBadXml},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->Reset();
        c.open();
        EXPECT_EQ(Messages(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_TRUE(State() == before);
    }
    // The steps still redo and undo.
    CUndoStack& undo = Doc()->GetUndoStack();
    undo.Redo();
    EXPECT_EQ(undo.GetUndoName(), "Move");
    EXPECT_EQ(undo.GetUndoList().size(), 3u);
    while (undo.CanUndo())
        undo.Undo();
    EXPECT_EQ(doc_test::FullSnapshot(*Doc()), before.undo.back().second);
}

// A file that opens still replaces the drawing: the one open, then the other, at the same zoom.
TEST_F(FailedOpenView, AFileThatOpensReplacesTheDrawingAsBefore)
{
    doc_test::TempDir dir;
    const std::string first = dir.File("first.kvd"), second = dir.File("second.xml");
    ASSERT_TRUE(Doc()->SaveDocument(first.c_str()));
    {
        CKanvoDoc other;
        auto* r = new CVectorRect;
        r->SetPosition(Gdiplus::PointF(200, 200), 50, 50, 0);
        other.AddObject(r);
        ASSERT_TRUE(other.SaveDocument(second.c_str()));
    }
    ASSERT_EQ(Call("OpenDocument", {Str(first)}), B(true));
    EXPECT_EQ(Shapes().size(), 2u);
    Call("SelectAll");
    ASSERT_EQ(Call("OpenDocument", {Str(second)}), B(true));
    EXPECT_EQ(Shapes().size(), 1u);
    EXPECT_TRUE(View()->GetSelection().empty());
    EXPECT_EQ(Doc()->GetPathName().str(), second);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_FALSE(Doc()->GetUndoStack().CanUndo());
    EXPECT_TRUE(Messages().empty());
}

} // namespace
