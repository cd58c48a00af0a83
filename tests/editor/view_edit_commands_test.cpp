// The view's edit and display commands and their update handlers.
#include "editor_window.h"

#include "lines/straight_line.h"
#include "platform/win/clipboard.h"
#include "shapes/vector_rect.h"
#include "support/pack_test_support.h"
#include "support/tool_state_print.h"

#include <limits>
#include <string>

using Gdiplus::PointF;

namespace {

// Records what an update handler set on one item.
class RecordingCmdUI : public CCmdUI {
public:
    int enabled = -1;
    int check = -1;
    std::string text;
    void Enable(BOOL on) override
    {
        enabled = on ? 1 : 0;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int c) override { check = c; }
    void SetText(LPCTSTR t) override { text = t; }
};

RecordingCmdUI Update(EditorWindow& w, UINT id)
{
    RecordingCmdUI ui;
    ui.m_nID = id;
    EXPECT_TRUE(w.view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << id;
    return ui;
}

void Command(EditorWindow& w, UINT id)
{
    w.view->SendMessage(WM_COMMAND, id, 0);
}

CVectorRect* Box(CKanvoDoc* doc, float cx, float cy)
{
    auto* s = new CVectorRect;
    doc->AddObject(s);
    s->SetPosition(PointF(cx, cy), 100, 60, 0);
    return s;
}

} // namespace

TEST(ViewEditCommands, UndoAndRedoNameTheirStepsAndAreEnabledOnlyWithOne)
{
    EditorWindow w;
    RecordingCmdUI undo = Update(w, ID_EDIT_UNDO), redo = Update(w, ID_EDIT_REDO);
    EXPECT_EQ(undo.text, " \tCtrl+Z");
    EXPECT_EQ(undo.enabled, 0);
    EXPECT_EQ(redo.text, " \tCtrl+Y");
    EXPECT_EQ(redo.enabled, 0);
    Box(w.doc, 300, 200);
    w.doc->GetUndoStack().AddAction("Move");
    undo = Update(w, ID_EDIT_UNDO);
    EXPECT_EQ(undo.text, " Move\tCtrl+Z");
    EXPECT_EQ(undo.enabled, 1);
    Command(w, ID_EDIT_UNDO);
    EXPECT_EQ(w.doc->GetObjects().GetCount(), 0);
    undo = Update(w, ID_EDIT_UNDO);
    redo = Update(w, ID_EDIT_REDO);
    EXPECT_EQ(undo.enabled, 0);
    EXPECT_EQ(redo.text, " Move\tCtrl+Y");
    EXPECT_EQ(redo.enabled, 1);
    Command(w, ID_EDIT_REDO);
    EXPECT_EQ(w.doc->GetObjects().GetCount(), 1);
}

TEST(ViewEditCommands, SelectAllSelectsEveryShapeOnlyInTheStatesThatAllowIt)
{
    const struct {
        ToolState state;
        bool selects;
        bool enabled;
    } cases[] = {{ToolState::Idle, true, true},
                 {ToolState::ConnectPointArmed, true, false},
                 {ToolState::TextArmed, true, false},
                 {ToolState::RectangleDrawing, false, false},
                 {ToolState::TextFrameDrag, false, false}};
    for (const auto& c : cases) {
        EditorWindow w;
        Box(w.doc, 300, 200);
        Box(w.doc, 500, 200);
        Box(w.doc, 700, 200);
        w.view->ActionState = c.state;
        EXPECT_EQ(Update(w, CKanvoView::kSelectAllCommand).enabled, c.enabled ? 1 : 0) << c.state;
        // The handler itself, as automation reaches it (a menu or key does not run it while
        // disabled).
        w.view->OnCmdMsg(CKanvoView::kSelectAllCommand, CN_COMMAND, nullptr, nullptr);
        const std::vector<CBaseObj*> selection = w.view->GetSelection();
        if (!c.selects) {
            EXPECT_TRUE(selection.empty()) << c.state;
            continue;
        }
        ASSERT_EQ(selection.size(), 1u) << c.state;
        ASSERT_EQ(selection[0]->TypeCode, DWORD(TYPE_MULSEL));
        EXPECT_EQ(static_cast<CPackObj*>(selection[0])->GetMembers().size(), 3u);
    }
}

TEST(ViewEditCommands, SnapGridTogglesAndIsDisabledWhileTheGridIsHidden)
{
    EditorWindow w;
    PAGEINFO& page = w.doc->m_PageInfo;
    page.bShowGrid = FALSE;
    page.SnapMode = "";
    EXPECT_EQ(Update(w, CKanvoView::kSnapGridCommand).enabled, 0);
    Command(w, CKanvoView::kGridCommand);
    EXPECT_TRUE(page.bShowGrid);
    EXPECT_EQ(Update(w, CKanvoView::kGridCommand).check, 1);
    RecordingCmdUI snap = Update(w, CKanvoView::kSnapGridCommand);
    EXPECT_EQ(snap.enabled, 1);
    EXPECT_EQ(snap.check, 0);
    Command(w, CKanvoView::kSnapGridCommand);
    EXPECT_EQ(page.SnapMode, "snapgrid");
    EXPECT_EQ(Update(w, CKanvoView::kSnapGridCommand).check, 1);
    Command(w, CKanvoView::kSnapGridCommand);
    EXPECT_EQ(page.SnapMode, "");
    // Any other mode counts as on.
    page.SnapMode = "guides";
    Command(w, CKanvoView::kSnapGridCommand);
    EXPECT_EQ(page.SnapMode, "");
}

TEST(ViewEditCommands, TheDisplaySwitchesFlipTheirFlagsAndShowThemChecked)
{
    EditorWindow w;
    PAGEINFO& page = w.doc->m_PageInfo;
    const struct {
        UINT id;
        BOOL* flag;
    } cases[] = {{CKanvoView::kGridCommand, &page.bShowGrid},
                 {CKanvoView::kRulerCommand, &page.bShowRuler},
                 {CKanvoView::kGuidelineCommand, &page.bShowGuideline}};
    for (const auto& c : cases) {
        const BOOL before = *c.flag;
        Command(w, c.id);
        EXPECT_EQ(*c.flag, !before) << c.id;
        EXPECT_EQ(Update(w, c.id).check, before ? 0 : 1) << c.id;
        Command(w, c.id);
        EXPECT_EQ(*c.flag, before) << c.id;
    }
    // Connection points: the view's bit, and the shapes' points hidden with it.
    auto* box = new TestBox(300, 200, 100, 60);
    w.doc->AddObject(box);
    const DWORD flags = w.view->ViewFlags;
    Command(w, CKanvoView::kConnectPointsCommand);
    EXPECT_EQ(w.view->ViewFlags, flags ^ 0x2);
    EXPECT_EQ(Update(w, CKanvoView::kConnectPointsCommand).check, (flags & 0x2) ? 0 : 1);
}

TEST(ViewEditCommands, DeletingUngluesConnectorsFromBothSides)
{
    EditorWindow w;
    auto* box = new TestBox(300, 200, 100, 60);
    auto* connector = new CStraightLine(CPoint(350, 200), CPoint(550, 200));
    w.doc->AddObject(box);
    w.doc->AddObject(connector);
    connector->Connect(0, 1, box);
    box->AddConnection(0, 1, connector);
    auto* other = new TestBox(600, 200, 100, 60);
    w.doc->AddObject(other);
    connector->Connect(1, 2, other);
    other->AddConnection(1, 2, connector);
    // The box goes; the connector stays with its start free and its end still glued.
    w.view->Select(box, FALSE);
    EXPECT_EQ(Update(w, CKanvoView::kDeleteCommand).enabled, 1);
    Command(w, CKanvoView::kDeleteCommand);
    EXPECT_EQ(w.doc->FindObjectById(connector->ObjectId), connector);
    EXPECT_EQ(w.doc->GetObjects().GetCount(), 2);
    EXPECT_LT(connector->StartRec.Index, 0);
    EXPECT_EQ(connector->EndRec.ObjID, other->ObjectId);
    EXPECT_TRUE(w.view->GetSelection().empty());
    EXPECT_EQ(w.doc->GetUndoStack().GetUndoName(), "Delete Shape");
    EXPECT_EQ(Update(w, ID_EDIT_CLEAR).enabled, 0);
    // The connector goes through the other command; the shape it was glued to forgets it.
    w.view->Select(connector, FALSE);
    Command(w, ID_EDIT_CLEAR);
    EXPECT_EQ(w.doc->GetObjects().GetCount(), 1);
    EXPECT_TRUE(other->ConnectInfo.empty());
}

TEST(ViewEditCommands, PasteAtTheMenuPointCentresTheShapeThere)
{
    EditorWindow w;
    CVectorRect* box = Box(w.doc, 300, 200);
    const size_t steps = w.doc->GetUndoStack().GetUndoList().size();
    // An empty clipboard pastes nothing and records nothing.
    vistrel::SetClipboardFromOutside({}, vistrel::PixelBuffer());
    EXPECT_EQ(Update(w, CKanvoView::kPasteAtMenuPointCommand).enabled, 0);
    Command(w, CKanvoView::kPasteAtMenuPointCommand);
    EXPECT_EQ(w.doc->GetUndoStack().GetUndoList().size(), steps);
    w.view->Select(box, FALSE);
    Command(w, ID_EDIT_COPY);
    w.view->RightClickPoint = CPoint(500, 400);
    EXPECT_EQ(Update(w, CKanvoView::kPasteAtMenuPointCommand).enabled, 1);
    Command(w, CKanvoView::kPasteAtMenuPointCommand);
    const std::vector<CBaseObj*> selection = w.view->GetSelection();
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0]->GetCenter().X, 500.0f);
    EXPECT_EQ(selection[0]->GetCenter().Y, 400.0f);
    EXPECT_EQ(w.doc->GetUndoStack().GetUndoName(), "Paste");
}

TEST(ViewEditCommands, WhileATextIsEditedTheClipboardCommandsLeaveTheShapes)
{
    EditorWindow w;
    CVectorRect* box = Box(w.doc, 300, 200);
    w.view->Select(box, FALSE);
    w.view->EditMode = ViewEditMode::Text;
    for (UINT id : {UINT(ID_EDIT_CUT), UINT(ID_EDIT_CLEAR), CKanvoView::kDeleteCommand})
        Command(w, id);
    EXPECT_EQ(w.doc->GetObjects().GetCount(), 1);
    EXPECT_EQ(w.view->GetSelection().size(), 1u);
    EXPECT_EQ(Update(w, CKanvoView::kSelectAllCommand).enabled, 1);
    w.view->EditMode = ViewEditMode::None;
}

TEST(ViewEditCommands, TheFormatButtonIsHandledAndDoesNothingAndContextEntriesHaveNoHandler)
{
    EditorWindow w;
    Box(w.doc, 300, 200);
    EXPECT_TRUE(w.view->OnCmdMsg(CKanvoView::kFormatShapesCommand, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(w.doc->GetObjects().GetCount(), 1);
    for (UINT id : {32844u, 32845u, 32846u, 32850u, 32867u, 32893u, 32817u})
        EXPECT_FALSE(w.view->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;
}

TEST(ViewEditCommands, SaveAsReportsAFileThatCannotBeWritten)
{
    EditorWindow w;
    w.backend->onFileDialog = [](vistrel::FileDialogRequest& r) {
        r.fileName = "/nonexistent-vistrel-folder/plan.kvd";
        r.filterIndex = 1;
        return true;
    };
    Command(w, ID_FILE_SAVE_AS);
    ASSERT_EQ(w.backend->MessageBoxLog().size(), 1u);
    EXPECT_EQ(w.backend->MessageBoxLog()[0].text, "Failed to execute the command.");
}

// The Smart Connector command arms its tool for the next drag: tool 8, its armed state with nothing
// to go back to, the connector cursor shown at once; the selection stays. Its button is checked while
// that tool or the connection-point tool is current.
TEST(ViewEditCommands, TheSmartConnectorToolIsArmedAndItsButtonChecked)
{
    EditorWindow w;
    CVectorRect* box = Box(w.doc, 200, 150);
    w.view->Select(box, FALSE);
    w.view->ActionState = ToolState::ConnectPointArmed;
    w.view->PrevActionState = ToolState::ConnectPointArmed;
    EXPECT_EQ(Update(w, CKanvoView::kConnectorToolCommand).check, 0);
    Command(w, CKanvoView::kConnectorToolCommand);
    EXPECT_EQ(w.view->ToolId, 8);
    EXPECT_EQ(w.view->ActionState, ToolState::ConnectorArmed);
    EXPECT_EQ(w.view->PrevActionState, ToolState::Idle);
    EXPECT_EQ(w.view->CursorIndex, ViewCursor::ConnectorTool);
    EXPECT_EQ(w.view->ShownCursorIndex, int(ViewCursor::ConnectorTool));
    ASSERT_EQ(w.view->GetSelection().size(), 1u);
    EXPECT_EQ(w.view->GetSelection().front(), box);
    EXPECT_EQ(Update(w, CKanvoView::kConnectorToolCommand).check, 1);
    w.view->ToolId = 9;
    EXPECT_EQ(Update(w, CKanvoView::kConnectorToolCommand).check, 1);
    w.view->ToolId = 1;
    EXPECT_EQ(Update(w, CKanvoView::kConnectorToolCommand).check, 0);
}

// Page rectangles in client coordinates and client points on the page, worked out without a device
// context, agree with the screen mapping the view prepares, scrolled or not.
TEST(ViewEditCommands, PageRectanglesMapToTheClientAsTheScreenMappingDoes)
{
    EditorWindow w;
    for (CPoint scroll : {CPoint(0, 0), CPoint(120, 200)}) {
        w.view->ScrollToPosition(scroll);
        ASSERT_EQ(w.view->GetDeviceScrollPosition(), scroll);
        const CRect page(300, 250, 180, 400); // given the wrong way round
        CRect got = page;
        w.view->LogicalToClientRect(&got);
        CClientDC dc(w.view);
        w.view->OnPrepareDC(&dc);
        CRect want = page;
        dc.LPtoDP(&want);
        want.NormalizeRect();
        EXPECT_EQ(got, want) << scroll.x << "," << scroll.y;
        EXPECT_EQ(got.left, 180 - w.view->GetDeviceScrollPosition().x);
        // And back: client points and rectangles to the page, as the prepared context maps them.
        CPoint point(37, -5);
        CPoint wantPoint = point;
        dc.DPtoLP(&wantPoint);
        w.view->ClientToLogical(&point);
        EXPECT_EQ(point, wantPoint) << scroll.x << "," << scroll.y;
        CRect client(40, 90, 10, 20); // kept the wrong way round, as the context keeps it
        CRect wantClient = client;
        dc.DPtoLP(&wantClient);
        w.view->ClientToLogicalRect(&client);
        EXPECT_EQ(client, wantClient) << scroll.x << "," << scroll.y;
    }
}

// Page rectangles at the ends of the int range (shapes far off the page after zooms) come to the
// client saturated, and invalidating one invalidates the part of the client area it covers,
// never a wrapped one.
TEST(ViewEditCommands, ExtremePageRectanglesSaturateInTheClient)
{
    EditorWindow w;
    w.view->ScrollToPosition(CPoint(120, 200));
    ASSERT_EQ(w.view->GetDeviceScrollPosition(), CPoint(120, 200));
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    CRect far(kMin, kMin, kMin + 6, kMax);
    w.view->LogicalToClientRect(&far);
    EXPECT_EQ(far, CRect(kMin, kMin, kMin, kMax - 200));

    CRect covering(-671088356, -671088356, 1476395303, 1476395303);
    w.view->LogicalToClientRect(&covering);
    w.view->ValidateRect(nullptr);
    w.view->InvalidateClientRect(covering);
    CRect client, update;
    w.view->GetClientRect(&client);
    ASSERT_FALSE(client.IsRectEmpty());
    EXPECT_TRUE(w.view->GetUpdateRect(&update));
    EXPECT_EQ(update, client);
}
