// Shapes through the clipboard: copy, cut and paste with the paste offset, the own format's bytes,
// what makes a paste possible, and blocks from outside that do not read.
#include "editor_window.h"

#include "platform/afx/exception.h"
#include "platform/win/clipboard.h"
#include "shapes/ddb_obj.h"
#include "shapes/mul_sel_obj.h"
#include "shapes/vector_rect.h"
#include "support/doc_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <set>

using doc_test::Bytes;
using Gdiplus::PointF;

namespace {

// Adds a 100 x 60 box centred at (cx, cy); its left edge lies at cx - 50.
CVectorRect* Box(CKanvoDoc* doc, float cx, float cy)
{
    auto* s = new CVectorRect;
    doc->AddObject(s);
    s->SetPosition(PointF(cx, cy), 100, 60, 0);
    return s;
}

// Registering a name again yields the same id, so this matches the id the document's clipboard
// holds.
UINT OwnFormat()
{
    return RegisterClipboardFormat("Lumaplan");
}

// A wrong count is reported but does not stop the test: an empty selection gives null, a larger
// one its first shape. Callers that need the shape assert that it is not null.
CBaseObj* OnlySelected(EditorWindow& w)
{
    const std::vector<CBaseObj*> selection = w.view->GetSelection();
    EXPECT_EQ(selection.size(), 1u);
    return selection.empty() ? nullptr : selection.front();
}

// Sends the command as a menu would. SendMessage returns after the handler has run, so the result
// can be checked at once.
void Command(EditorWindow& w, UINT id)
{
    w.view->SendMessage(WM_COMMAND, id, 0);
}

// The clipboard holds only these blocks from another program.
void PutFromOutside(UINT format, const std::vector<BYTE>& bytes)
{
    // The empty pixel buffer means that no bitmap is offered beside the block.
    vistrel::SetClipboardFromOutside({{format, bytes}}, vistrel::PixelBuffer());
}

} // namespace

TEST(DocClipboard, EachPasteSinceTheLastCopyLiesFortyPixelsFurtherWithANewId)
{
    EditorWindow w;
    CVectorRect* box = Box(w.doc, 300, 200);
    const int boxId = box->ObjectId;
    w.view->Select(box, FALSE);
    Command(w, ID_EDIT_COPY);
    // Seeded with the original's id, so the insert below fails if a paste reuses that id or one of
    // an earlier paste.
    std::set<int> ids{boxId};
    for (int k = 1; k <= 3; ++k) {
        Command(w, ID_EDIT_PASTE);
        CBaseObj* pasted = OnlySelected(w);
        ASSERT_NE(pasted, nullptr);
        // The offset is counted from the copied place, not from the last paste's: the centres are
        // (340, 240), (380, 280) and (420, 320).
        EXPECT_EQ(pasted->GetCenter().X, 300.0f + 40.0f * float(k)) << k;
        EXPECT_EQ(pasted->GetCenter().Y, 200.0f + 40.0f * float(k)) << k;
        EXPECT_TRUE(ids.insert(pasted->ObjectId).second) << k;
        EXPECT_EQ(w.doc->GetUndoStack().GetUndoName(), "Paste");
    }
    EXPECT_EQ(box->ObjectId, boxId);
    EXPECT_EQ(box->GetCenter().X, 300.0f);
    EXPECT_EQ(w.doc->GetObjects().GetCount(), 4);
    // A new copy starts the count again.
    w.view->Select(box, FALSE);
    // The original is copied again, so the first paste lands at 300 + 40 = 340 and not at 460,
    // where a fourth paste would have gone.
    Command(w, ID_EDIT_COPY);
    Command(w, ID_EDIT_PASTE);
    EXPECT_EQ(OnlySelected(w)->GetCenter().X, 340.0f);
}

TEST(DocClipboard, TwoShapesComeBackAsOneSelectedMultipleSelection)
{
    EditorWindow w;
    CVectorRect* a = Box(w.doc, 300, 200);
    CVectorRect* b = Box(w.doc, 500, 200);
    const std::set<int> originals{a->ObjectId, b->ObjectId};
    w.view->Select(a, FALSE);
    w.view->Select(b, TRUE);
    // Joins the two selected shapes into a single multiple selection, which is what the copy then
    // takes.
    w.view->BuildMultiSelection(FALSE);
    Command(w, ID_EDIT_COPY);
    Command(w, ID_EDIT_PASTE);
    CBaseObj* pasted = OnlySelected(w);
    ASSERT_NE(pasted, nullptr);
    // The type is asserted first because the static_cast below relies on it.
    ASSERT_EQ(pasted->TypeCode, DWORD(TYPE_MULSEL));
    const std::vector<CBaseObj*> members = static_cast<CMulSelObj*>(pasted)->GetMembers();
    ASSERT_EQ(members.size(), 2u);
    std::set<float> xs;
    for (CBaseObj* m : members) {
        EXPECT_EQ(originals.count(m->ObjectId), 0u);
        EXPECT_EQ(m->GetCenter().Y, 240.0f);
        xs.insert(m->GetCenter().X);
    }
    // Every member moves by the same 40 pixels: 300 to 340 and 500 to 540. A set is used so that
    // the order of the members does not matter.
    EXPECT_EQ(xs, (std::set<float>{340.0f, 540.0f}));
    // The two shapes copied went back to the document when the paste cleared the selection.
    EXPECT_EQ(w.doc->GetObjects().GetCount(), 3);
}

TEST(DocClipboard, CutRemovesTheSelectionAndUndoBringsItBack)
{
    EditorWindow w;
    CVectorRect* a = Box(w.doc, 300, 200);
    CVectorRect* b = Box(w.doc, 500, 200);
    const int aId = a->ObjectId;
    // Records the state with both boxes as a step of its own, which gives the undo of the cut
    // something to return to.
    w.doc->GetUndoStack().AddAction("Add Shape");
    w.view->Select(a, FALSE);
    w.view->Select(b, TRUE);
    w.view->BuildMultiSelection(FALSE);
    // Cleared here so that the modified flag checked below can come from the cut alone.
    w.doc->SetModifiedFlag(FALSE);
    Command(w, ID_EDIT_CUT);
    EXPECT_EQ(w.doc->GetObjects().GetCount(), 0);
    EXPECT_TRUE(w.view->GetSelection().empty());
    EXPECT_TRUE(w.doc->IsModified());
    EXPECT_EQ(w.doc->GetUndoStack().GetUndoName(), "Cut");
    Command(w, ID_EDIT_UNDO);
    // Looked up by id and not through a, which need not be valid after the cut and the undo. The
    // deep search also finds a shape inside a multiple selection.
    ASSERT_NE(w.doc->FindObjectByIdDeep(aId), nullptr);
    EXPECT_EQ(w.doc->FindObjectByIdDeep(aId)->GetCenter().X, 300.0f);
    // What was cut still pastes, 40 pixels off.
    Command(w, ID_EDIT_PASTE);
    CBaseObj* pasted = OnlySelected(w);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->TypeCode, DWORD(TYPE_MULSEL));
    EXPECT_EQ(pasted->GetCenter().Y, 240.0f);
}

TEST(DocClipboard, TheOwnFormatIsOneObjectListOfTheSelectionInAZeroPaddedBlock)
{
    EditorWindow w;
    CVectorRect* box = Box(w.doc, 300, 200);
    w.view->Select(box, FALSE);
    w.doc->GetClipboard().Copy();
    std::vector<uint8_t> block;
    ASSERT_TRUE(vistrel::ClipboardBytes(OwnFormat(), block));
    // Count 1, a new class: tag 0xFFFF, schema 0, the name with its 16-bit length.
    const std::string name = "CVectorRect";
    Bytes head;
    // Four 16-bit fields and the 11 letters of the name make a head of 19 bytes.
    head.u16(1).u16(0xFFFF).u16(0).u16(uint16_t(name.size()));
    head.b.insert(head.b.end(), name.begin(), name.end());
    // Must hold before the next line, which would otherwise step past the end of the block.
    ASSERT_GE(block.size(), head.b.size());
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + std::ptrdiff_t(head.b.size())), head.b);
    // The block is filled up with zeros to a multiple of 4096 bytes, so a reader has to go by the
    // count in front and not by the block's size.
    EXPECT_EQ(block.size() % 4096, 0u);
    EXPECT_EQ(block.back(), 0);
    EXPECT_EQ(w.doc->GetClipboard().FormatId, OwnFormat());
    // A bitmap of the shape goes with it.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
}

// The copy's bitmap covers the first selected shape's stroke bounds: at their own size while they
// fit the bounds of a copy's picture, else scaled down in their own proportions to fit them, so that
// two boxes far apart take no more memory than two boxes side by side. The own format goes with it.
TEST(DocClipboard, TheBitmapOfASpreadSelectionIsScaledDownToItsBounds)
{
    struct Case {
        const char* what;
        float dx, dy;
        bool scaled;
    } cases[] = {
        {"side by side", 300, 0, false},
        {"just within the side", float(CDocClipboard::kMaxPictureSide) - 110, 0, false},
        {"far apart in a row", 16000, 0, true},
        {"far apart in a column", 0, 9000, true},
        {"far apart both ways", 16000, 16000, true},
    };
    for (const Case& c : cases) {
        EditorWindow w;
        w.view->Select(Box(w.doc, 300, 200), TRUE);
        w.view->Select(Box(w.doc, 300 + c.dx, 200 + c.dy), TRUE);
        w.view->BuildMultiSelection(FALSE);
        // Taken before the copy: the size the bitmap would have at full scale.
        const CRect frame = OnlySelected(w)->GetStrokeBounds(nullptr);
        w.doc->GetClipboard().Copy();
        EXPECT_TRUE(IsClipboardFormatAvailable(OwnFormat())) << c.what;
        COleDataObject data;
        data.AttachClipboard();
        STGMEDIUM got;
        ASSERT_TRUE(data.GetData(CF_BITMAP, &got)) << c.what;
        // The pixels are read out before the medium is released, because the release frees the
        // bitmap.
        const vistrel::PixelBuffer picture = vistrel::BitmapPixels(got.hBitmap);
        ReleaseStgMedium(&got);
        data.Release();
        // 64-bit, so that the products of sides below cannot overflow an int.
        const int64_t width = picture.Width(), height = picture.Height();
        const int64_t fullWidth = frame.Width(), fullHeight = frame.Height();
        if (!c.scaled) {
            EXPECT_EQ(width, fullWidth) << c.what;
            EXPECT_EQ(height, fullHeight) << c.what;
            continue;
        }
        EXPECT_LE(std::max(width, height), CDocClipboard::kMaxPictureSide) << c.what;
        EXPECT_LE(width * height, CDocClipboard::kMaxPicturePixels) << c.what;
        // As large as a bound allows, and each side within a pixel of the frame's proportions.
        EXPECT_TRUE(std::max(width, height) >= CDocClipboard::kMaxPictureSide - 1 ||
                    width * height >= CDocClipboard::kMaxPicturePixels * 99 / 100)
            << c.what << ": " << width << " x " << height;
        // The cross products would be equal in exact proportion. If each side is off by up to one
        // pixel, they differ by at most fullHeight for the width and fullWidth for the height.
        EXPECT_LE(std::abs(width * fullHeight - height * fullWidth), fullWidth + fullHeight) << c.what;
    }
}

TEST(DocClipboard, WhatMakesAPastePossible)
{
    EditorWindow w;
    CDocClipboard& clip = w.doc->GetClipboard();
    EXPECT_TRUE(clip.IsFormatSupported(OwnFormat()));
    EXPECT_TRUE(clip.IsFormatSupported(CF_BITMAP));
    EXPECT_FALSE(clip.IsFormatSupported(CF_TEXT));
    PutFromOutside(CF_TEXT, {'h', 'i', 0});
    EXPECT_FALSE(clip.CanPaste());
    // Without a selection nothing is copied and the clipboard keeps its text.
    EXPECT_FALSE(clip.HasSelection());
    Command(w, ID_EDIT_COPY);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    // A bitmap alone can be pasted: the paste clears the selection and adds a selected picture
    // shape of the bitmap's size, centred at (400, 800).
    vistrel::PixelBuffer picture(120, 80, 0xFF00FF00);
    vistrel::SetClipboardFromOutside({}, picture);
    EXPECT_TRUE(clip.CanPaste());
    CVectorRect* box = Box(w.doc, 300, 200);
    w.view->Select(box, FALSE);
    clip.Paste();
    // Gives null for a shape of another class, which the assertion below reports.
    auto* pasted = dynamic_cast<CImageObj*>(OnlySelected(w));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(w.doc->GetObjects().GetCount(), 2);
    EXPECT_EQ(pasted->GetCenter().X, 400.0f);
    EXPECT_EQ(pasted->GetCenter().Y, 800.0f);
    EXPECT_EQ(pasted->Width, 120.0f);
    EXPECT_EQ(pasted->Height, 80.0f);
    ASSERT_NE(pasted->GetBitmap(), nullptr);
    Gdiplus::Color px;
    pasted->GetBitmap()->GetPixel(60, 40, &px);
    // The middle pixel of the 120 x 80 picture; the mask drops the alpha, so 0xFF00FF00 compares
    // as 0x00FF00.
    EXPECT_EQ(px.GetValue() & 0xFFFFFF, 0x00FF00u);
}

TEST(DocClipboard, ABlockThatDoesNotReadFailsAndLeavesTheDocumentAsTheClearedSelectionLeftIt)
{
    const std::string name = "CVectorRect";
    // Appends the head of a new class to b itself and also returns a copy, so callers may use
    // either one.
    auto newClass = [](Bytes& b, const std::string& cls, uint16_t schema) {
        b.u16(0xFFFF).u16(schema).u16(uint16_t(cls.size()));
        b.b.insert(b.b.end(), cls.begin(), cls.end());
        return b;
    };
    struct Case {
        const char* what;
        Bytes block;
    };
    std::vector<Case> cases;
    {
        Bytes b;
        b.u16(1);
        cases.push_back({"unknown class", newClass(b, "CNoSuchShape", 0)});
    }
    {
        Bytes b;
        b.u16(1);
        cases.push_back({"wrong schema", newClass(b, name, 7)});
    }
    {
        Bytes b;
        b.u16(1);
        // The object's data ends after five bytes, in the middle of the shape.
        newClass(b, name, 0).i32(5).u8(1);
        cases.push_back({"cut short", b});
    }
    {
        Bytes b;
        // A 16-bit count of 0xFFFF announces a 32-bit one. The block claims 0x7FFFFFFF objects but
        // holds the head of one, so the read has to fail on the missing data.
        b.u16(0xFFFF).i32(0x7FFFFFFF);
        newClass(b, name, 0);
        cases.push_back({"huge count", b});
    }
    {
        Bytes b;
        b.u16(1);
        // A known class with an empty list in it: it can be read as an object but is not a shape.
        cases.push_back({"a list, not a shape", newClass(b, "CObList", 1).u16(0)});
    }
    {
        Bytes b;
        // Tag 0 stands for a null object.
        cases.push_back({"a null entry", b.u16(1).u16(0)});
    }
    {
        Bytes b;
        // The high bit marks a reference to a class read earlier, here number 5, and the block has
        // introduced none.
        cases.push_back({"a reference to nothing read", b.u16(1).u16(0x8005)});
    }
    {
        Bytes b;
        // One byte, where the count alone needs two.
        cases.push_back({"no count", b.u8(1)});
    }
    for (const Case& c : cases) {
        EditorWindow w;
        CVectorRect* box = Box(w.doc, 300, 200);
        w.view->Select(box, FALSE);
        const size_t steps = w.doc->GetUndoStack().GetUndoList().size();
        const int count = w.doc->GetClipboard().PasteCount;
        PutFromOutside(OwnFormat(), c.block.b);
        // The check goes by the format on offer and not by the bytes, so a broken block still
        // counts as something to paste.
        ASSERT_TRUE(w.doc->GetClipboard().CanPaste()) << c.what;
        // The handler is called directly and not through Command, so the exception reaches the
        // test without passing through message dispatch.
        EXPECT_THROW(w.view->OnEditPaste(), CArchiveException) << c.what;
        EXPECT_EQ(w.doc->GetObjects().GetCount(), 1) << c.what;
        // The same object as before, so the failed paste has neither replaced the box nor left a
        // half-read shape beside it.
        EXPECT_EQ(w.doc->GetObjects().GetHead(), box) << c.what;
        EXPECT_TRUE(w.view->GetSelection().empty()) << c.what;
        EXPECT_EQ(w.doc->GetUndoStack().GetUndoList().size(), steps) << c.what;
        // A failed paste uses up no offset.
        EXPECT_EQ(w.doc->GetClipboard().PasteCount, count) << c.what;
    }
}
