// Embedded files in the editor: Insert Object, the double-click verbs handing a private copy to the
// desktop's application, a changed copy taken back when the view gets the focus, pasting a file
// list and an embedded shape, and a drawing with another system's embedded object.
#include "automation_fixture.h"

#include "platform/base/folders.h"
#include "platform/gfx/image_codec.h"
#include "platform/win/clipboard.h"
#include "platform/win/clipboard_files.h"
#include "platform/win/win_messages.h"
#include "shapes/embedded_file_item.h"
#include "shapes/ole_draw_obj.h"
#include "support/doc_test_support.h"
#include "support/png_test_support.h"

#include <sys/stat.h>

#include <filesystem>

using doc_test::ReadBytes;
using doc_test::TempDir;
using doc_test::WriteBytes;
using png_test::Png;

namespace {

// Insert sends this to the view as a WM_COMMAND, and the view then asks for a path through the
// file dialog.
constexpr UINT kInsertObject = 57856;

// Tests plant the dialog's answer first, then send the command or call the automation entry, and
// read the outcome from the document's shapes and items, the backend's logs or drawn pixels.
class EmbeddedFileTest : public AutomationTest {
protected:
    CKanvoDoc* Doc() { return ctrl->GetKanvoDoc(); }
    CKanvoView* View() { return ctrl->GetKanvoView(); }

    // The file dialog answers with a path (empty: cancel).
    void Answer(const std::string& path)
    {
        // The path is captured by value because the handler runs after Answer has returned, while
        // the command is being handled. Answering false is the cancel.
        backend->onFileDialog = [path](vistrel::FileDialogRequest& r) {
            if (path.empty())
                return false;
            r.fileName = path;
            return true;
        };
    }
    // Inserts a file through the view's command; the shape made, or null.
    COleDrawObj* Insert(const std::string& path)
    {
        Answer(path);
        // The count tells a new shape from an old one. Without it, a cancelled or failed insert
        // would hand back whatever shape was last in the list, or ask an empty list for its tail.
        const INT_PTR before = Doc()->GetObjects().GetCount();
        View()->SendMessage(WM_COMMAND, kInsertObject, 0);
        if (Doc()->GetObjects().GetCount() == before)
            return nullptr;
        return dynamic_cast<COleDrawObj*>(Doc()->GetObjects().GetTail());
    }
    // The shape drawn alone on white; the colour at a page point.
    COLORREF DrawnAt(CBaseObj* shape, int x, int y)
    {
        CDC screen, mem;
        CBitmap bitmap;
        mem.CreateCompatibleDC(&screen);
        // Page units are read as bitmap pixels here, so a shape has to lie within 1200 by 1200 for
        // its colour to be found.
        bitmap.CreateCompatibleBitmap(&screen, 1200, 1200);
        CBitmap* old = mem.SelectObject(&bitmap);
        mem.FillSolidRect(0, 0, 1200, 1200, RGB(255, 255, 255));
        shape->DrawPlain(&mem);
        const COLORREF c = mem.GetPixel(x, y);
        // GDI does not delete a bitmap that is still selected into a device context, and bitmap,
        // declared after mem, is destroyed before it. The old bitmap therefore goes back in first.
        mem.SelectObject(old);
        return c;
    }
    void PutFileList(const std::string& format, const std::string& text)
    {
        vistrel::RegisterFileListFormats();
        ASSERT_TRUE(OpenClipboard(nullptr));
        // Drops what an earlier Copy or list left behind, so that the next Paste finds this format
        // alone.
        EmptyClipboard();
        // The block holds just the bytes of the text, with no terminating NUL.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size());
        std::memcpy(GlobalLock(block), text.data(), text.size());
        GlobalUnlock(block);
        // From here the clipboard owns the block, so it is not freed in this helper.
        SetClipboardData(RegisterClipboardFormat(format.c_str()), block);
        CloseClipboard();
    }
    TempDir dir;
};

} // namespace

TEST_F(EmbeddedFileTest, InsertObjectEmbedsAPictureAsItselfAndAnyOtherFileAsAnIcon)
{
    const std::string picture = dir.File("red.png"), text = dir.File("notes.txt");
    WriteBytes(picture, Png(96, 48, 0xFFFF0000));
    doc_test::WriteText(text, "some notes");
    // Through the automation entry, which runs the view's command.
    Answer(picture);
    // The answer has to be in place before this call, since the dialog is asked while the call
    // runs.
    Call("SetAddOleObjectState");
    auto* shape = dynamic_cast<COleDrawObj*>(Doc()->GetObjects().GetTail());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(View()->GetSelection(), std::vector<CBaseObj*>{shape});
    EXPECT_EQ(Doc()->GetUndoStack().GetUndoName(), "Add Ole Object");
    EXPECT_TRUE(Doc()->IsModified());
    ASSERT_NE(shape->GetItem(), nullptr);
    EXPECT_EQ(shape->GetItem()->DisplayName, CString("red.png"));
    // The document's list and the shape point at the same item. The shape is not given a second
    // one of its own.
    EXPECT_EQ(Doc()->GetItems(), std::vector<CEmbeddedFileItem*>{shape->GetItem()});
    // Placed at the page point of client (50, 50), then one frame of 50 lower at the picture's size.
    CPoint at(50, 50);
    View()->ClientToLogical(&at);
    // The 96 by 48 pixel picture becomes 100 by 50 page units, so the proportions hold: the frame
    // runs from at.y + 50 to at.y + 100.
    EXPECT_EQ(shape->GetFrameRect(), CRect(at.x, at.y + 50, at.x + 100, at.y + 100));
    const CRect r = shape->GetFrameRect();
    EXPECT_EQ(DrawnAt(shape, r.CenterPoint().x, r.CenterPoint().y), RGB(255, 0, 0));

    COleDrawObj* icon = Insert(text);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->GetItem()->HasPicture());
    // The icon: a white page with a grey outline and no red anywhere.
    const CRect i = icon->GetFrameRect();
    EXPECT_EQ(i.Width(), 100);
    EXPECT_EQ(i.Height(), 100);
    EXPECT_EQ(DrawnAt(icon, i.left + 50, i.top + 20), RGB(255, 255, 255));
    // A point on the outline. Red below 200 rules out the white page at 255, and red equal to
    // green rules out a red tint.
    const COLORREF edge = DrawnAt(icon, i.left + 32, i.top + 40);
    EXPECT_LT(GetRValue(edge), 200);
    EXPECT_EQ(GetRValue(edge), GetGValue(edge));
}

TEST_F(EmbeddedFileTest, AnInsertThatInsertsNothingRecordsNoStepAndChangesNothing)
{
    // The flag is cleared first so that a TRUE at the end could come only from the inserts below.
    Doc()->SetModifiedFlag(FALSE);
    const CString step = Doc()->GetUndoStack().GetUndoName();
    // Cancelled.
    EXPECT_EQ(Insert(""), nullptr);
    // A cancel is silent, which sets it apart from the failures below; the count of two messages
    // further down then belongs to the two unreadable paths.
    EXPECT_TRUE(backend->MessageBoxLog().empty());
    // A folder and a missing file cannot be read: string 102.
    std::filesystem::create_directory(dir.File("folder"));
    for (const std::string& path : {dir.File("folder"), dir.File("missing.txt")}) {
        EXPECT_EQ(Insert(path), nullptr) << path;
    }
    ASSERT_EQ(backend->MessageBoxLog().size(), 2u);
    EXPECT_EQ(backend->MessageBoxLog()[0].text,
              "Fail to create the instance of software,Please visit the home page of Kanvo and download again.");
    EXPECT_EQ(Doc()->GetUndoStack().GetUndoName(), step);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(Doc()->GetItems().empty());
    EXPECT_EQ(Doc()->GetObjects().GetCount(), 0);
}

TEST_F(EmbeddedFileTest, BothVerbsHandAPrivateCopyAndProgramsAreRefused)
{
    const std::string text = dir.File("notes.txt");
    doc_test::WriteText(text, "some notes");
    COleDrawObj* shape = Insert(text);
    ASSERT_NE(shape, nullptr);
    // A plain double-click and one with Ctrl held stand for the two verbs, and both have to reach
    // the same file.
    for (UINT flags : {0u, unsigned(MK_CONTROL)}) {
        shape->OnDoubleClick(flags, 0, 0);
    }
    ASSERT_EQ(backend->OpenedDocuments().size(), 2u);
    const std::string copy = backend->OpenedDocuments()[0];
    EXPECT_EQ(backend->OpenedDocuments()[1], copy) << "an unchanged copy is handed again";
    // rfind with start 0 can match only at the beginning, so a result of 0 means the path starts
    // with the scratch folder.
    EXPECT_EQ(copy.rfind(vistrel::ScratchFolder() + "/", 0), 0u) << copy;
    EXPECT_EQ(std::filesystem::path(copy).filename(), "notes.txt");
    struct stat st;
    // lstat does not follow a symbolic link, so a link in place of the copy would fail the
    // regular-file check that follows.
    ASSERT_EQ(::lstat(copy.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The mask 07777 takes in the set-id and sticky bits as well, so 0600 means read and write for
    // the owner and no other bit.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(doc_test::ReadText(copy), "some notes");

    // Programs, scripts and launchers, by their bytes or their names.
    const struct {
        // Either member is enough for a refusal: setup.txt has a harmless name but starts with a
        // script line, while "x.EXE." holds plain text and is refused by its name, whatever the
        // letter case.
        const char* name;
        // In the first row the literal is split after \x7f because a hex escape swallows following
        // hex digits, and the E of ELF is one. The length 7 counts 1 + 3 + 3 bytes.
        std::string bytes;
    } refused[] = {
        {"tool", std::string("\x7f"
                             "ELF\x02\x01\x01",
                             7)},
        {"setup.txt", "#!/bin/sh\nrm -rf ~\n"},
        {"editor.desktop", "[Desktop Entry]\nExec=xterm\n"},
        {"readme", "# comment\n[Desktop Entry]\nExec=xterm\n"},
        {"run.SH", "echo hi\n"},
        {"app.exe", "MZ\x90"},
        // Names whose copy loses a trailing dot or space.
        {"run.sh.", "echo hi\n"},
        {"run.jar.", "PK\x03\x04"},
        {"run.desktop.", "Exec=xterm\n"},
        {"run.bat ", "echo hi\r\n"},
        {"x.EXE.", "text"},
        {"run.sh. . .", "echo hi\n"},
        {"app.pyz", "PK\x03\x04"},
        {"launch.jnlp", "<jnlp/>"},
        {"keys.reg", "REGEDIT4\r\n"},
        // Scripts the desktop's type database knows, by name or by content.
        {"tool.lua", "print(1)\n"},
        {"prog.awk", "BEGIN { print }\n"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        // Empties both logs, so the checks below count this row alone.
        backend->Reset();
        CEmbeddedFileItem item(Doc(), nullptr);
        item.SetContent(std::vector<uint8_t>(r.bytes.begin(), r.bytes.end()), r.name);
        EXPECT_FALSE(item.DoVerb(OLEIVERB_PRIMARY));
        EXPECT_TRUE(backend->OpenedDocuments().empty());
        ASSERT_EQ(backend->MessageBoxLog().size(), 1u);
        EXPECT_EQ(backend->MessageBoxLog()[0].text,
                  "This embedded file is a program, a script or a desktop launcher. It is not opened.");
        // The refusal comes before any copy is on record, so the item has no path to hand out
        // later.
        EXPECT_TRUE(item.GetCopyPath().empty());
    }
}

TEST_F(EmbeddedFileTest, TheCopyHandedOutNeverHasAnExecuteBit)
{
    const std::string text = dir.File("notes.txt");
    doc_test::WriteText(text, "some notes");
    COleDrawObj* shape = Insert(text);
    ASSERT_NE(shape, nullptr);
    shape->OnDoubleClick(0, 0, 0);
    ASSERT_EQ(backend->OpenedDocuments().size(), 1u);
    const std::string copy = backend->OpenedDocuments()[0];
    // One execute bit at a time: the owner's in 0700, the group's in 0654 (0644 | 0010), everyone
    // else's in 0601.
    for (const mode_t mode : {0700, 0644 | 0010, 0601}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(copy.c_str(), mode), 0);
        shape->OnDoubleClick(0, 0, 0);
        ASSERT_FALSE(backend->OpenedDocuments().empty());
        // The path is read again from the latest hand-out, because the test leaves open whether
        // the old file is corrected or a new one takes its place.
        const std::string handed = backend->OpenedDocuments().back();
        struct stat st;
        ASSERT_EQ(::lstat(handed.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(doc_test::ReadText(handed), "some notes");
    }
}

TEST_F(EmbeddedFileTest, TheCopyGetsASafeBaseName)
{
    const struct {
        // What the rows show: only the part after a backslash is kept, control characters and ?
        // turn into underscores, leading dots and dashes and a trailing space go, and letters
        // outside ASCII stay. When nothing is left, as with "..", the name falls back to "embedded
        // file".
        const char* name;
        const char* copy;
    } cases[] = {
        {"report.pdf", "report.pdf"}, {".hidden", "hidden"},
        {"-rf.txt", "rf.txt"},        {"a\\b.txt", "b.txt"},
        {"x\ny\t.txt", "x_y_.txt"},   {"..", "embedded file"},
        {"", "embedded file"},        {"Übersicht.odt", "Übersicht.odt"},
        {"what?.txt ", "what_.txt"},
    };
    for (const auto& c : cases) {
        CEmbeddedFileItem item;
        item.SetContent({'x'}, c.name);
        EXPECT_EQ(item.SafeCopyName(), c.copy) << c.name;
    }
}

TEST_F(EmbeddedFileTest, AChangedCopyComesBackWhenTheViewGetsTheFocus)
{
    const std::string picture = dir.File("red.png");
    WriteBytes(picture, Png(96, 48, 0xFFFF0000));
    COleDrawObj* shape = Insert(picture);
    ASSERT_NE(shape, nullptr);
    const CRect before = shape->GetFrameRect();
    shape->OnDoubleClick(0, 0, 0);
    ASSERT_EQ(backend->OpenedDocuments().size(), 1u);
    const std::string copy = backend->OpenedDocuments()[0];
    // Unchanged: nothing comes back.
    Doc()->SetModifiedFlag(FALSE);
    // The focus message is what makes the view look at the copies it handed out; with the same
    // bytes in the file the drawing stays unmodified.
    View()->SendMessage(WM_SETFOCUS, 0, 0);
    EXPECT_FALSE(Doc()->IsModified());
    // The application saves a picture twice the size, in blue.
    const std::vector<uint8_t> edited = Png(192, 96, 0xFF0000FF);
    // Overwrites the handed copy under its own path, as an application saving the document would.
    WriteBytes(copy, edited);
    View()->SendMessage(WM_SETFOCUS, 0, 0);
    EXPECT_EQ(shape->GetItem()->FileBytes, edited);
    EXPECT_TRUE(Doc()->IsModified());
    // Twice the pixels give twice the extent: 96 by 48 is 2540 by 1270, so 192 by 96 is 5080 by
    // 2540.
    EXPECT_EQ(shape->Extent, CSize(5080, 2540));
    // The frame grows from its top-left corner, from 100 by 50 to 200 by 100, so the centre moves
    // and has to be taken anew before the colour is read.
    EXPECT_EQ(shape->GetFrameRect(), CRect(before.left, before.top, before.left + 200, before.top + 100));
    const CRect r = shape->GetFrameRect();
    EXPECT_EQ(DrawnAt(shape, r.CenterPoint().x, r.CenterPoint().y), RGB(0, 0, 255));
    // A copy that went away changes nothing.
    std::filesystem::remove(copy);
    // Cleared again because taking the edited copy back has just set it.
    Doc()->SetModifiedFlag(FALSE);
    View()->SendMessage(WM_SETFOCUS, 0, 0);
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(EmbeddedFileTest, PastedEmbeddedShapesGetNewIdsAndAFileListBecomesOne)
{
    const std::string picture = dir.File("my red.png");
    WriteBytes(picture, Png(96, 48, 0xFFFF0000));
    COleDrawObj* shape = Insert(picture);
    ASSERT_NE(shape, nullptr);
    // Copy and paste: the embedded shape comes back with its file under a new id.
    Doc()->GetClipboard().Copy();
    Doc()->GetClipboard().Paste();
    auto* pasted = dynamic_cast<COleDrawObj*>(Doc()->GetObjects().GetTail());
    ASSERT_TRUE(pasted && pasted != shape && pasted->GetItem());
    EXPECT_NE(pasted->ObjectId, shape->ObjectId);
    EXPECT_EQ(pasted->GetItem()->FileBytes, shape->GetItem()->FileBytes);
    // One item for each shape: the pasted shape holds the same bytes in an item of its own, so
    // deleting one shape need not touch the other's file.
    EXPECT_EQ(Doc()->GetItems().size(), 2u);
    EXPECT_EQ(Doc()->FindObjectById(pasted->ObjectId), pasted);

    // A file manager's copy of one local file, in either form.
    for (const auto& [format, text] : std::vector<std::pair<std::string, std::string>>{
             {"text/uri-list", "# copied\r\nfile:///" + picture.substr(1) + "\r\n"},
             {"x-special/gnome-copied-files", "copy\nfile://localhost" + picture + "\n"}}) {
        SCOPED_TRACE(format);
        std::string escaped = text;
        // URI lists write a space as %20, and "my red" is 6 characters long. The name has to come
        // back decoded, as the DisplayName check shows. In the second format the first line,
        // "copy", is the operation and not a file.
        escaped.replace(escaped.find("my red"), 6, "my%20red");
        PutFileList(format, escaped);
        const INT_PTR count = Doc()->GetObjects().GetCount();
        Doc()->GetClipboard().Paste();
        ASSERT_EQ(Doc()->GetObjects().GetCount(), count + 1);
        auto* embedded = dynamic_cast<COleDrawObj*>(Doc()->GetObjects().GetTail());
        ASSERT_TRUE(embedded && embedded->GetItem());
        EXPECT_EQ(embedded->GetItem()->DisplayName, CString("my red.png"));
        EXPECT_EQ(embedded->Extent, CSize(2540, 1270));
        EXPECT_EQ(View()->GetSelection(), std::vector<CBaseObj*>{embedded});
    }
    // Two files, a remote one, a folder: the creation failure, nothing added.
    backend->Reset();
    const INT_PTR count = Doc()->GetObjects().GetCount();
    for (const std::string& list : {"file://" + picture + "\nfile://" + picture + "\n",
                                    std::string("http://example.org/a.png\n"), "file://" + dir.Path() + "\n"}) {
        // Each list replaces the one before. The first names the same picture twice: alone it was
        // accepted above, but two entries are refused as a whole instead of embedding the first.
        PutFileList("text/uri-list", list);
        Doc()->GetClipboard().Paste();
    }
    EXPECT_EQ(Doc()->GetObjects().GetCount(), count);
    // One message for each of the three lists, counted from the Reset above.
    EXPECT_EQ(backend->MessageBoxLog().size(), 3u);
}

TEST_F(EmbeddedFileTest, UndoRestoresTheShapeWithOneItemAndPropertiesNameTheFile)
{
    const std::string text = dir.File("notes.txt");
    doc_test::WriteText(text, "some notes");
    ASSERT_NE(Insert(text), nullptr);
    // Undo deletes the items before the shapes; redo reads the shape back with a new item.
    View()->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ(Doc()->GetObjects().GetCount(), 0);
    EXPECT_TRUE(Doc()->GetItems().empty());
    View()->SendMessage(WM_COMMAND, ID_EDIT_REDO, 0);
    ASSERT_EQ(Doc()->GetObjects().GetCount(), 1);
    auto* shape = dynamic_cast<COleDrawObj*>(Doc()->GetObjects().GetHead());
    ASSERT_TRUE(shape && shape->GetItem());
    // Exactly one item after the redo; an item that outlived the undo would show up here as a
    // second entry.
    EXPECT_EQ(Doc()->GetItems(), std::vector<CEmbeddedFileItem*>{shape->GetItem()});
    // "some notes" is 10 bytes long, the same figure the properties text gives below.
    EXPECT_EQ(shape->GetItem()->FileBytes.size(), 10u);
    // Deleting the shape takes its item out of the list.
    backend->Reset();
    shape->ShowProperties();
    ASSERT_EQ(backend->MessageBoxLog().size(), 1u);
    EXPECT_EQ(backend->MessageBoxLog()[0].text, "Name: notes.txt\nType: TXT file\nSize: 10 bytes");
    Doc()->DeleteShape(shape);
    EXPECT_TRUE(Doc()->GetItems().empty());
}

TEST(ClipboardFileList, EntriesAreLocalPathsInOrder)
{
    using vistrel::ParseFileList;
    // CRLF and LF line ends are both taken, a # line and a blank line give no entry, and %20 is
    // decoded.
    EXPECT_EQ(ParseFileList("file:///a/b%20c.txt\r\n#x\r\n\r\nfile://localhost/d\n", false),
              (std::vector<std::string>{"/a/b c.txt", "/d"}));
    // With true the first line is taken as the operation and yields no entry.
    EXPECT_EQ(ParseFileList("cut\nfile:///x\n", true), std::vector<std::string>{"/x"});
    // Another host, another scheme, a bad or NUL escape, a relative path: entries without a path.
    EXPECT_EQ(ParseFileList("file://host/a\nhttp://x/y\nfile:///a%2\nfile:///a%00b\nfile:a\n", false),
              std::vector<std::string>(5));
}
