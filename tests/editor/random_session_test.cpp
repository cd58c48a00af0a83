// A long editing session of random operations drawn from every source of change the editor has:
// automation methods, the pointer and the keys, the clipboard, the gallery, the format dialogs'
// code, zoom, and Undo and Redo in between. Every snapshot written with chunks taken from the step
// below is compared with the same snapshot written whole, and at points between and at the end
// every step must read back whole to its own bytes, and Undo to the bottom and Redo to the top must
// give each step's bytes.

#include "dialog_stand_in.h"
#include "view_input_fixture.h"

#include "contract/contract_support.h"
#include "document/library_file.h"
#include "editor/qm_list_ctrl.h"
#include "editor/template_bar.h"
#include "lines/connect_line.h"
#include "shapes/ctrl_pt.h"
#include "shapes/extend_obj.h"
#include "shapes/text_obj.h"
#include "support/doc_snapshot_support.h"
#include "support/doc_test_support.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The operations' names and what each did, for the failure message.
struct SessionLog {
    std::vector<std::string> entries;
    void Add(size_t op, const std::string& what) { entries.push_back("#" + std::to_string(op) + " " + what); }
    // The last count entries, one a line.
    std::string Tail(size_t count) const
    {
        std::ostringstream out;
        for (size_t i = entries.size() > count ? entries.size() - count : 0; i < entries.size(); ++i)
            out << entries[i] << "\n";
        return out.str();
    }
};

// The offset of the first byte where two snapshots differ (the shorter one's length where one
// begins the other).
size_t FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return at;
}

// Where two snapshots first differ, with the bytes around it; empty when they are the same.
std::string Difference(const std::vector<BYTE>& got, const std::vector<BYTE>& want)
{
    if (got == want)
        return {};
    const size_t at = FirstDifference(got, want);
    auto around = [at](const std::vector<BYTE>& bytes) {
        std::ostringstream out;
        for (size_t i = at > 24 ? at - 24 : 0; i < bytes.size() && i < at + 24; ++i) {
            if (i == at)
                out << "|";
            if (bytes[i] >= 32 && bytes[i] < 127)
                out << char(bytes[i]);
            else
                out << "\\x"
                    << "0123456789abcdef"[bytes[i] >> 4] << "0123456789abcdef"[bytes[i] & 15];
        }
        return out.str();
    };
    std::ostringstream out;
    out << "lengths " << got.size() << " and " << want.size() << ", first difference at " << at << "\n  got  "
        << around(got) << "\n  want " << around(want);
    return out.str();
}

// The record the byte at offset lies in, as the step's chunks cut the snapshot: the shape of the
// drawing the step holds (read back), or the page.
std::string RecordAt(const CUndoAction& step, CKanvoDoc& doc, size_t offset)
{
    size_t start = 0;
    for (size_t i = 0; i < step.GetChunkCount(); ++i) {
        const size_t size = step.GetChunk(i)->size();
        if (offset < start + size) {
            const std::vector<CBaseObj*> shapes = doc.GetShapeList();
            if (i >= 1 && i <= shapes.size())
                return "in the record of shape " + std::to_string(i - 1) + " (" +
                       shapes[i - 1]->GetRuntimeClass()->m_lpszClassName + ", id " +
                       std::to_string(shapes[i - 1]->ObjectId) + ") at " + std::to_string(offset - start);
            return "in chunk " + std::to_string(i) + " of " + std::to_string(step.GetChunkCount());
        }
        start += size;
    }
    return "past the chunks";
}

// The view's commands of the shadow and protection dialogs.
constexpr UINT kShadowDialog = 32868;
constexpr UINT kProtectionDialog = 32869;

} // namespace

class RandomSessionTest : public ViewInputTest {
protected:
    void TearDown() override
    {
        CUndoStack::SetIncrementalCheck(nullptr);
        ViewInputTest::TearDown();
    }
    // A number below n (n above zero).
    size_t Below(size_t n) { return size_t(rng() % n); }
    int Between(int low, int high) { return low + int(rng() % uint32_t(high - low + 1)); }
    bool Chance(int percent) { return Between(1, 100) <= percent; }

    // A top-level shape at random once nothing is selected (a multiple selection is a shape of the
    // list while it lasts); null for an empty drawing.
    CBaseObj* AnyShape()
    {
        View()->DeselectAll();
        const std::vector<CBaseObj*> all = Shapes();
        return all.empty() ? nullptr : all[Below(all.size())];
    }
    // Up to count different top-level shapes at random.
    std::vector<CBaseObj*> SomeShapes(size_t count)
    {
        View()->DeselectAll();
        std::vector<CBaseObj*> all = Shapes(), out;
        while (out.size() < count && !all.empty()) {
            const size_t i = Below(all.size());
            out.push_back(all[i]);
            all.erase(all.begin() + long(i));
        }
        return out;
    }
    // A page point inside the view's client area.
    CPoint AnyPoint() { return CPoint(Between(30, 620), Between(30, 360)); }
    // A shape's centre moved into the client area when it has drifted out of it.
    void KeepInSight(CBaseObj* shape)
    {
        if (shape->CenterX < 20 || shape->CenterX > 640 || shape->CenterY < 20 || shape->CenterY > 380)
            Call("MoveTo", {L(shape->ObjectId), F(float(Between(100, 560))), F(float(Between(80, 320)))});
    }
    CPoint At(Gdiplus::PointF p) { return CPoint(int(p.X), int(p.Y)); }

    // A shape of a registered class and kind at random, placed as its drawing tool places it and
    // moved to a point of the view. A multiple selection and a group are no shapes to place (the
    // session groups shapes it has).
    CBaseObj* AddRegistered(std::string* name)
    {
        static const std::vector<contract::Subject> subjects = [] {
            std::vector<contract::Subject> out;
            for (const contract::Subject& s : contract::EveryClassAndKind())
                if (s.cls->traits.typeCode != TYPE_MULSEL && s.cls->traits.typeCode != TYPE_PACK)
                    out.push_back(s);
            return out;
        }();
        const contract::Subject& s = subjects[Below(subjects.size())];
        *name = s.Name();
        std::unique_ptr<CBaseObj> shape = contract::PlaceAtTestFrame(s, Doc());
        CBaseObj* placed = shape.release();
        Doc()->AddObject(placed);
        const CPoint to = AnyPoint();
        placed->MoveBy(Gdiplus::PointF(float(to.x) - placed->CenterX, float(to.y) - placed->CenterY));
        placed->UpdateBounds();
        return placed;
    }

    // A connection point of a shape at random, or false when the shape has none.
    bool AnyConnectPoint(CBaseObj* shape, CPoint* at)
    {
        auto* extended = dynamic_cast<CExtendObj*>(shape);
        if (!extended || extended->ConnectCpt.IsEmpty())
            return false;
        size_t n = Below(size_t(extended->ConnectCpt.GetCount()));
        for (POSITION pos = extended->ConnectCpt.GetHeadPosition(); pos;) {
            CCtrlPt* point = extended->ConnectCpt.GetNext(pos);
            if (n-- == 0) {
                *at = At(point->GetPos());
                return true;
            }
        }
        return false;
    }

    // Presses on a gallery item's icon, drags it to the page point and lets go there.
    void DropFromGallery(int item, CPoint page)
    {
        CQmListCtrl& gallery = Frame()->GetTemplateBar().GetGallery();
        gallery.EnsureVisible(item, FALSE);
        CRect icon;
        if (!gallery.GetItemRect(item, &icon, LVIR_ICON))
            return;
        CPoint press = icon.CenterPoint();
        gallery.ClientToScreen(&press);
        vistrel::InputMouseMove(press);
        vistrel::InputMouseDown(vistrel::MouseButton::Left, press);
        vistrel::InputMouseMove(press + CPoint(10, 0));
        vistrel::InputMouseMove(Screen(page));
        vistrel::InputMouseUp(vistrel::MouseButton::Left, Screen(page));
        vistrel::PumpMessages();
        backend->AdvanceClock(1000);
    }

    // One operation at random; returns what it did.
    std::string RandomOperation(DialogStandIn& dialogs);

    // Every step of both lists read back whole gives its own bytes; Undo to the bottom and Redo to
    // the top give each step's bytes; the session then goes on from the same step and state.
    void CheckSteps(const std::string& where);
    // The operations of one seed from the drawing of the drag benchmark opened afresh, the steps
    // checked every checkEvery operations (never for 0) and at the end; a failure names the seed,
    // the operation and those before it.
    void RunSession(uint32_t seed, int operations, DialogStandIn& dialogs, int checkEvery = 500);

    std::mt19937 rng;
    // How many operations of each kind changed the drawing or recorded a step.
    std::map<std::string, int> changed;
};

std::string RandomSessionTest::RandomOperation(DialogStandIn& dialogs)
{
    CKanvoDoc& doc = *Doc();
    // A drawing grown large gets deletes more often, an empty one adds.
    const size_t shapes = Shapes().size();
    size_t kind = Below(30);
    if (shapes > 60 && Chance(30))
        kind = 13;
    if (shapes < 3)
        kind = Chance(50) ? 0 : 1;
    const auto id = [](CBaseObj* s) { return L(s->ObjectId); };
    const auto color = [&] { return C(RGB(Between(0, 255), Between(0, 255), Between(0, 255))); };
    switch (kind) {
    case 0: { // a drawing tool dragged on the view
        static const char* const tools[] = {"SetAddRectangleState", "SetAddEllipseState", "SetAddLineState",
                                            "SetAddArcState", "SetAddBezierState"};
        const char* tool = tools[Below(5)];
        View()->DeselectAll();
        Call(tool);
        const CPoint from = AnyPoint();
        Drag(from, from + CPoint(Between(15, 120), Between(15, 90)));
        Call("SetStateNone");
        return tool;
    }
    case 1: { // a shape a container makes, with a step of its own
        std::string name;
        AddRegistered(&name);
        Call("AddAction", {Str("Add Shape")});
        return "add " + name;
    }
    case 2: { // a connector drawn from a connection point of one shape to one of another
        const std::vector<CBaseObj*> two = SomeShapes(2);
        CPoint from, to;
        if (two.size() < 2 || !AnyConnectPoint(two[0], &from))
            return "connector (no point)";
        if (!AnyConnectPoint(two[1], &to))
            to = At(Gdiplus::PointF(two[1]->CenterX, two[1]->CenterY));
        Call("SetAddConnectLineState");
        Move(from + CPoint(-15, 0));
        Move(from);
        Drag(from, to);
        Call("SetStateNone");
        return "connector";
    }
    case 3: { // moved by automation, a glued shape drags its connectors
        CBaseObj* s = AnyShape();
        if (Chance(70))
            Call("MoveOffset", {id(s), F(float(Between(-60, 60))), F(float(Between(-40, 40)))});
        else
            Call("MoveTo", {id(s), F(float(Between(80, 580))), F(float(Between(60, 340)))});
        KeepInSight(s);
        return "move";
    }
    case 4: { // resized by automation
        CBaseObj* s = AnyShape();
        if (Chance(60))
            Call("ScaleItem", {id(s), F(float(Between(10, 160))), F(float(Between(10, 120)))});
        else
            Call("ScaleItem3", {id(s), F(float(Between(50, 150)) / 100), F(float(Between(50, 150)) / 100)});
        return "resize";
    }
    case 5: { // turned by automation
        CBaseObj* s = AnyShape();
        if (Chance(60))
            Call("Rotate", {id(s), F(float(Between(-90, 90)))});
        else
            Call("RotateAt", {id(s), F(float(Between(-45, 45))), F(s->CenterX + 10), F(s->CenterY - 5)});
        KeepInSight(s);
        return "turn";
    }
    case 6:
    case 7: { // a style setter: these record no step
        CBaseObj* s = AnyShape();
        static const char* const setters[] = {"SetLineColor",    "SetLineWidth",    "SetLineStyle",    "SetColorFill",
                                              "SetPatternFill",  "SetGradientFill", "SetFillAlpha",    "SetShadowMode",
                                              "SetShadowOffset", "SetLineEndCap",   "SetLineStartCap", "SetColorShadow",
                                              "SetLineAlpha",    "SetShadowAlpha",  "SetProtectType"};
        const std::string setter = setters[Below(std::size(setters))];
        if (setter == "SetLineColor" || setter == "SetColorFill" || setter == "SetColorShadow")
            Call(setter, {id(s), color()});
        else if (setter == "SetLineWidth")
            Call(setter, {id(s), F(float(Between(1, 8)))});
        else if (setter == "SetLineStyle")
            Call(setter, {id(s), S(int16_t(Between(0, 4)))});
        else if (setter == "SetPatternFill" || setter == "SetGradientFill")
            Call(setter, {id(s), S(int16_t(Between(0, 5))), color(), color()});
        else if (setter == "SetShadowMode")
            Call(setter, {id(s), S(int16_t(Between(0, 1)))});
        else if (setter == "SetShadowOffset")
            Call(setter, {id(s), F(float(Between(-6, 6))), F(float(Between(-6, 6)))});
        else if (setter == "SetLineEndCap" || setter == "SetLineStartCap")
            Call(setter, {id(s), S(int16_t(Between(0, 4))), S(int16_t(Between(1, 4)))});
        else if (setter == "SetProtectType")
            Call(setter, {id(s), L(Between(0, 3) == 0 ? 1 : 0)});
        else
            Call(setter, {id(s), S(int16_t(Between(40, 255)))});
        return setter;
    }
    case 8: { // the text dialog's edit of a shape's text or label
        CBaseObj* s = AnyShape();
        SelectShapes({s});
        dialogs.chosenText = ("text " + std::to_string(Between(0, 999))).c_str();
        dialogs.chosenFont = Chance(50) ? "Courier" : "Arial";
        Call("TextDlg");
        return "text dialog";
    }
    case 9: { // the line, fill, shadow and protection dialogs on one or more shapes
        SelectShapes(SomeShapes(size_t(Between(1, 3))));
        dialogs.chosenColor = 0xFF000000u | uint32_t(rng() & 0xFFFFFF);
        dialogs.chosenLineWidth = float(Between(1, 6));
        dialogs.chosenShadowOffset = Between(-5, 5);
        static const DWORD locks[] = {LOCK_X, LOCK_Y};
        dialogs.setBits = Chance(50) ? locks[Below(2)] : 0;
        dialogs.clearBits = dialogs.setBits ? 0 : LOCK_X | LOCK_Y;
        switch (Below(4)) {
        case 0:
            Call("LineDlg");
            return "LineDlg";
        case 1:
            Call("FillDlg");
            return "FillDlg";
        case 2:
            Command(kShadowDialog);
            return "ShadowDlg";
        default:
            Command(kProtectionDialog);
            return "ProtectionDlg";
        }
    }
    case 10: { // grouped
        SelectShapes(SomeShapes(size_t(Between(2, 4))));
        Call("Group");
        return "group";
    }
    case 11: { // a group ungrouped
        View()->DeselectAll();
        std::vector<CBaseObj*> groups;
        for (CBaseObj* s : Shapes())
            if (s->TypeCode == TYPE_PACK)
                groups.push_back(s);
        if (groups.empty())
            return "ungroup (none)";
        SelectShapes({groups[Below(groups.size())]});
        Call("UnGroup");
        return "ungroup";
    }
    case 12: { // the drawing order
        SelectShapes({AnyShape()});
        static const char* const orders[] = {"SendToTopLayer", "SendToBottomLayer", "SendToHigherLayer",
                                             "SendToLowerLayer"};
        const char* order = orders[Below(4)];
        Call(order);
        return order;
    }
    case 13: { // deleted by automation or by the key
        SelectShapes(SomeShapes(size_t(Between(1, 2))));
        if (Chance(50)) {
            Call("Delete");
            return "Delete";
        }
        Key({}, VK_DELETE);
        return "delete key";
    }
    case 14: { // a body dragged with the pointer, a copy with Ctrl held
        CBaseObj* s = AnyShape();
        KeepInSight(s);
        const CPoint from = At(Gdiplus::PointF(s->CenterX, s->CenterY));
        const bool copy = Chance(20);
        Drag(from, from + CPoint(Between(-50, 50), Between(-40, 40)), copy);
        return copy ? "ctrl-drag" : "drag";
    }
    case 15: { // a handle of a selected shape dragged: a side, a corner or the rotation handle
        CBaseObj* s = AnyShape();
        auto* extended = dynamic_cast<CExtendObj*>(s);
        if (!extended)
            return "handle (none)";
        KeepInSight(s);
        View()->Select(s, FALSE);
        vistrel::PumpMessages();
        const int handle = Between(0, 8);
        const CPoint from = At(extended->HandlePos(handle));
        Drag(from, from + CPoint(Between(-30, 30), Between(-30, 30)));
        return "handle " + std::to_string(handle);
    }
    case 16: { // keys on a selection: nudges, turns by Ctrl and an arrow
        SelectShapes(SomeShapes(size_t(Between(1, 2))));
        static const UINT arrows[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
        const UINT arrow = arrows[Below(4)];
        const bool turn = Chance(25);
        for (int i = Between(1, 3); i > 0; --i)
            Key(turn ? std::vector<UINT>{VK_CONTROL} : std::vector<UINT>{}, arrow);
        return turn ? "ctrl-arrow" : "arrow";
    }
    case 17: { // nudges by automation
        SelectShapes({AnyShape()});
        static const char* const nudges[] = {"NudgeUp", "NudgeDown", "NudgeLeft", "NudgeRight"};
        const char* nudge = nudges[Below(4)];
        Call(nudge);
        return nudge;
    }
    case 18: { // zoom, by automation or the zoom box, back to 100 % half the time
        static const float factors[] = {50, 75, 150, 200};
        if (Chance(50) && doc.m_PageInfo.Zoom != 1.0f) {
            Call("ZoomView", {F(100)});
        } else if (Chance(50)) {
            Call("ZoomView", {F(factors[Below(4)])});
        } else {
            Frame()->m_wndZoomBox.ChooseItem(int(Below(5)));
        }
        View()->ScrollToPosition(CPoint(0, 0));
        return "zoom";
    }
    case 19: { // copy, cut and paste through the clipboard
        SelectShapes(SomeShapes(size_t(Between(1, 3))));
        const int which = Between(0, 2);
        if (which == 0) {
            Call("Copy");
            Call("Paste");
            return "copy and paste";
        }
        if (which == 1) {
            Call("Cut");
            return "cut";
        }
        Call("Paste");
        return "paste";
    }
    case 20: { // an item of the gallery's library dropped on the view
        const CLibraryFile* library = Frame()->GetTemplateBar().GetCurrentLibrary();
        if (!library)
            return "gallery (none)";
        const int items = library->m_Templates.GetCount();
        if (items == 0)
            return "gallery (none)";
        View()->DeselectAll();
        DropFromGallery(int(Below(size_t(items))), AnyPoint());
        return "gallery drop";
    }
    case 21: { // the alignment of a multiple selection
        SelectShapes(SomeShapes(size_t(Between(2, 4))));
        static const char* const aligns[] = {"AlignLeft",    "AlignHCenter", "AlignTop",        "AlignBottom",
                                             "EvenlyHSpace", "EvenlyVSpace", "AdjustSameWidth", "AdjustSameHeight"};
        const char* align = aligns[Below(std::size(aligns))];
        Call(align);
        return align;
    }
    case 22: { // the page
        const int which = Between(0, 2);
        if (which == 0)
            Call("SetPageMargin", {F(float(Between(0, 80))), F(float(Between(0, 80))), F(float(Between(0, 80))),
                                   F(float(Between(0, 80)))});
        else if (which == 1)
            Put("clrGrid", color());
        else
            Call("SetGridSpace", {F(float(Between(5, 40)))});
        return "page";
    }
    case 23: { // a change from anywhere: a label's text set directly
        CBaseObj* s = AnyShape();
        auto* text = dynamic_cast<CTextObj*>(s->Labels.IsEmpty() ? s : s->Labels.GetHead());
        if (!text)
            return "label (none)";
        text->Text = ("label " + std::to_string(Between(0, 99))).c_str();
        return "label text";
    }
    case 24: // a click on the page, leaving nothing selected
        Click(AnyPoint());
        return "click";
    case 25:
    case 26:
    case 27: { // Undo, several times in a row at times
        const int16_t times = int16_t(Chance(70) ? 1 : Between(2, 5));
        Call("Undo", {S(times)});
        return "Undo " + std::to_string(times);
    }
    default: { // Redo likewise
        const int16_t times = int16_t(Chance(70) ? 1 : Between(2, 5));
        Call("Redo", {S(times)});
        return "Redo " + std::to_string(times);
    }
    }
}

void RandomSessionTest::CheckSteps(const std::string& where)
{
    SCOPED_TRACE(where);
    CKanvoDoc& doc = *Doc();
    CUndoStack& undo = doc.GetUndoStack();
    View()->DeselectAll();
    // The present drawing, put back at the end.
    CUndoAction present(&doc, "present");
    for (const CUndoStack::ActionList* list : {&undo.GetUndoList(), &undo.GetRedoList()})
        for (size_t i = 0; i < list->size(); ++i) {
            CUndoAction& step = *(*list)[i];
            step.RestoreSnapshot(&doc);
            const std::vector<BYTE> read = doc_test::FullSnapshot(doc);
            ASSERT_EQ(Difference(read, step.GetSnapshotBytes()), "")
                << RecordAt(step, doc, FirstDifference(read, step.GetSnapshotBytes())) << "\n"
                << (list == &undo.GetUndoList() ? "undo" : "redo") << " step " << i << " \""
                << step.ActionName.GetString() << "\" does not read back to its own bytes";
        }
    present.RestoreSnapshot(&doc);
    // A zoom step's Undo and Redo set the zoom only: changes without a step before it stay.
    const auto isZoom = [](const CUndoAction& step) { return step.ActionName == CUndoStack::kZoomStep; };
    const size_t redoable = undo.GetRedoList().size();
    for (size_t n = 0; undo.CanUndo(); ++n) {
        const bool zoom = isZoom(*undo.GetUndoList().front());
        Call("Undo", {S(1)});
        if (!zoom) {
            ASSERT_EQ(Difference(doc_test::FullSnapshot(doc), undo.GetUndoList().front()->GetSnapshotBytes()), "")
                << "undo " << n + 1 << " down to \"" << undo.GetUndoName().GetString() << "\"";
        }
    }
    for (size_t n = 0; undo.CanRedo(); ++n) {
        Call("Redo", {S(1)});
        if (!isZoom(*undo.GetUndoList().front())) {
            ASSERT_EQ(Difference(doc_test::FullSnapshot(doc), undo.GetUndoList().front()->GetSnapshotBytes()), "")
                << "redo " << n + 1 << " up to \"" << undo.GetUndoName().GetString() << "\"";
        }
    }
    for (size_t n = 0; n < redoable; ++n)
        Call("Undo", {S(1)});
    present.RestoreSnapshot(&doc);
}

void RandomSessionTest::RunSession(uint32_t seed, int operations, DialogStandIn& dialogs, int checkEvery)
{
    SCOPED_TRACE("seed " + std::to_string(seed));
    rng.seed(seed);
    doc_test::TempDir dir;
    ASSERT_TRUE(OpenDragDrawing(dir, 32));
    View()->ScrollToPosition(CPoint(0, 0));
    SessionLog log;
    size_t op = 0;
    // Every write with chunks taken from the step below, a step's or the present drawing's
    // that Undo and Redo make, is compared with the whole write.
    CUndoStack::SetIncrementalCheck([&](const std::string& difference) {
        ADD_FAILURE() << "seed " << seed << ", operation " << op
                      << ": the write with chunks taken from the step below differs from the whole write: "
                      << difference;
    });
    // The drawing's bytes as the last operation left them.
    std::vector<BYTE> state = doc_test::FullSnapshot(*Doc());
    for (; op < size_t(operations) && !HasFatalFailure(); ++op) {
        const CUndoAction* head = Doc()->GetUndoStack().GetUndoList().front().get();
        std::string what;
        try {
            what = RandomOperation(dialogs);
        } catch (const vistrel::DispatchError& e) {
            what = std::string("refused: ") + e.what();
        }
        const bool stepped = Doc()->GetUndoStack().GetUndoList().front().get() != head;
        std::vector<BYTE> now = doc_test::FullSnapshot(*Doc());
        const bool differs = now != state;
        state = std::move(now);
        if (stepped || differs)
            ++changed[what.substr(0, what.find(' '))];
        // A change that recorded no step gets one most of the time; the rest are left for the
        // next step or an Undo to find.
        if (!stepped && differs && Chance(70)) {
            Call("AddAction", {Str("Edit")});
            what += " + AddAction";
        }
        log.Add(op, what);
        if (checkEvery > 0 && op % size_t(checkEvery) == size_t(checkEvery) - 1 && op + 1 < size_t(operations)) {
            CheckSteps("check after operation " + std::to_string(op));
            state = doc_test::FullSnapshot(*Doc());
        }
        if (HasFailure()) {
            ADD_FAILURE() << "seed " << seed << ", operation " << op << "; the last operations:\n" << log.Tail(25);
            break;
        }
    }
    CheckSteps("check at the end");
    CUndoStack::SetIncrementalCheck(nullptr);
    if (HasFailure())
        ADD_FAILURE() << "seed " << seed << " at the end; the last operations:\n" << log.Tail(25);
}

// Two seeds over the drawing of the drag benchmark (flowchart shapes with labels, connectors glued
// to them, text boxes): 2,000 operations in all, the steps checked every 500 and at the end, some
// four seconds under the sanitizers.
TEST_F(RandomSessionTest, EverySnapshotIsTheWholeWriteWhateverTheChange)
{
    DialogStandIn dialogs;
    RunSession(20261217u, 1500, dialogs);
    if (HasFailure())
        return;
    RunSession(77u, 500, dialogs);
    if (HasFailure())
        return;
    // Every kind of operation changed the drawing some time.
    for (const char* kind : {"SetAddRectangleState",
                             "add",
                             "connector",
                             "move",
                             "resize",
                             "turn",
                             "SetLineColor",
                             "text",
                             "LineDlg",
                             "FillDlg",
                             "ShadowDlg",
                             "ProtectionDlg",
                             "group",
                             "ungroup",
                             "SendToTopLayer",
                             "Delete",
                             "delete",
                             "drag",
                             "ctrl-drag",
                             "handle",
                             "arrow",
                             "ctrl-arrow",
                             "NudgeLeft",
                             "zoom",
                             "copy",
                             "cut",
                             "paste",
                             "AlignLeft",
                             "page",
                             "label",
                             "Undo",
                             "Redo"})
        EXPECT_GT(changed[kind], 0) << kind;
}

// A Ctrl-drag from a glued end of a connector (over the shape it is glued to) drops a copy of that
// shape and records no step; the step recorded after it reads back to its own bytes. Before the
// cancelled drag gave the connector back its route, the connector was left with a route its
// handles did not fit, and reading the step renewed it (sessions of other seeds met that about
// once in ten runs of 1,500 operations).
TEST_F(RandomSessionTest, AConnectorReadsBackAsRecordedAfterACtrlDragFromItsEnd)
{
    doc_test::TempDir dir;
    ASSERT_TRUE(OpenDragDrawing(dir, 32));
    View()->ScrollToPosition(CPoint(0, 0));
    CKanvoDoc& doc = *Doc();
    auto* connector = dynamic_cast<CConnectLine*>(Shapes().at(0));
    ASSERT_NE(connector, nullptr);
    ASSERT_TRUE(connector->IsEndGlued(1));
    const CPoint end = At(connector->GetStartPos());
    View()->DeselectAll();
    Drag(end, end + CPoint(30, 20), true);
    View()->DeselectAll();
    Call("AddAction", {Str("Copy")});
    CUndoAction& step = *doc.GetUndoStack().GetUndoList().front();
    step.RestoreSnapshot(&doc);
    const std::vector<BYTE> read = doc_test::FullSnapshot(doc);
    EXPECT_EQ(Difference(read, step.GetSnapshotBytes()), "")
        << RecordAt(step, doc, FirstDifference(read, step.GetSnapshotBytes()));
}
