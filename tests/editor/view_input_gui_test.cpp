// The view under input synthesized through the display: a rectangle drawn by a drag shows on
// screen, a double click on the selected shape edits its text in place, and Tab and the arrow keys
// reach the view's own key handler rather than moving the focus.
#include "control_window_gui.h"
#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "editor/main_frame.h"
#include "platform/win/gtk/gtk_backend.h"
#include "shapes/mul_sel_obj.h"
#include "shapes/vector_rect.h"
#include "support/tool_state_print.h"

using gui_test::RectIn;
using gui_test::Rgb;

TEST(ViewInputGui, DrawDoubleClickAndKeysReachTheView)
{
    vistrel::GtkBackend* backend = vistrel::GtkBackend::Current();
    ASSERT_NE(backend, nullptr) << "the gui tests need a display and VISTREL_BACKEND=gtk";
    backend->Reset();
    CWnd host;
    CVistrelCtrl* control = gui_test::OpenControl(host, "view input", CRect(0, 0, 810, 480));
    ASSERT_NE(control, nullptr);
    CKanvoView* view = control->GetKanvoView();
    CKanvoDoc* doc = control->GetKanvoDoc();
    ASSERT_TRUE(view && doc);
    view->ScrollToPosition(CPoint(int(doc->m_PageInfo.LeftMargin) - 30, int(doc->m_PageInfo.TopMargin) - 30));
    view->InvalidateClient();
    backend->RunUntilIdle();
    const CPoint scroll = view->GetScrollPosition();
    auto page = [&](CPoint client) { return client + scroll; };

    // A red rectangle drawn with the rectangle tool by a drag on the page.
    view->DefaultRegion.Mode = 2;
    view->DefaultRegion.BackColor = view->DefaultRegion.ForeColor = 0xFFFF0000;
    view->OnCmdMsg(CKanvoView::kRectangleToolCommand, CN_COMMAND, nullptr, nullptr);
    const CPoint from(100, 100), to(220, 180);
    ASSERT_TRUE(backend->SimulateMouseMove(view, from));
    ASSERT_TRUE(backend->SimulatePressPath(view, {from, from + CPoint(10, 10), CPoint(160, 140), to}));
    backend->RunUntilIdle();
    ASSERT_EQ(doc->GetShapeList().size(), 1u);
    CBaseObj* box = doc->GetShapeList().front();
    EXPECT_EQ(box->TypeCode, DWORD(TYPE_RECTANGLE));
    EXPECT_NEAR(box->CenterX, float(page(CPoint(160, 140)).x), 1.0f);
    EXPECT_NEAR(box->Width, 120.0f, 1.0f);
    EXPECT_NEAR(box->Height, 80.0f, 1.0f);
    EXPECT_EQ(view->ActionState, ToolState::RectangleArmed);
    view->InvalidateClient();
    backend->RunUntilIdle();
    const vistrel::PixelBuffer shot = backend->CaptureWindow(&host);
    const CRect pane = RectIn(&host, view);
    EXPECT_EQ(Rgb(shot, pane.TopLeft() + CPoint(130, 160)), 0xFF0000u) << "inside the drawn rectangle";
    EXPECT_NE(Rgb(shot, pane.TopLeft() + CPoint(240, 160)), 0xFF0000u) << "beside it";

    // A double click on the selected rectangle: selected, its text edited in place.
    view->OnCmdMsg(CKanvoView::kSelectToolCommand, CN_COMMAND, nullptr, nullptr);
    view->DeselectAll();
    view->Select(box, FALSE);
    const CPoint inside(150, 130);
    ASSERT_TRUE(backend->SimulateMouseMove(view, inside));
    ASSERT_TRUE(backend->SimulateClick(view, inside));
    ASSERT_TRUE(backend->SimulateClick(view, inside));
    backend->RunUntilIdle();
    EXPECT_EQ(view->GetSelection(), std::vector<CBaseObj*>{box});
    EXPECT_EQ(view->EditMode, ViewEditMode::Text);

    // A click on the empty page ends the editing; with the rectangle selected again, the arrow
    // keys move it and Tab passes the anchor of a multiple selection on, the focus staying put.
    ASSERT_TRUE(backend->SimulateMouseMove(view, CPoint(400, 300)));
    ASSERT_TRUE(backend->SimulateClick(view, CPoint(400, 300)));
    backend->RunUntilIdle();
    EXPECT_EQ(view->EditMode, ViewEditMode::None);
    ASSERT_EQ(CWnd::GetFocus(), view);
    view->Select(box, FALSE);
    const float x0 = box->CenterX, y0 = box->CenterY;
    ASSERT_TRUE(backend->SimulateKeyStroke(VK_RIGHT));
    ASSERT_TRUE(backend->SimulateKeyStroke(VK_DOWN));
    ASSERT_TRUE(backend->SimulateKeyStroke(VK_DOWN));
    backend->RunUntilIdle();
    EXPECT_FLOAT_EQ(box->CenterX, x0 + 1);
    EXPECT_FLOAT_EQ(box->CenterY, y0 + 2);
    EXPECT_EQ(CWnd::GetFocus(), view);

    auto* second = new CVectorRect;
    doc->AddObject(second);
    second->SetPosition(Gdiplus::PointF(box->CenterX + 200, box->CenterY), 60, 40, 0);
    view->Select(second, TRUE);
    view->BuildMultiSelection(FALSE);
    auto* multi = dynamic_cast<CMulSelObj*>(view->GetSelection().at(0));
    ASSERT_NE(multi, nullptr);
    auto anchor = [&]() -> CBaseObj* {
        for (CBaseObj* m : multi->GetMembers())
            if (m->SelectState & SELECT_MULSEL_ANCHOR)
                return m;
        return nullptr;
    };
    CBaseObj* before = anchor();
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(backend->SimulateKeyStroke(VK_TAB));
    backend->RunUntilIdle();
    EXPECT_NE(anchor(), before);
    EXPECT_NE(anchor(), nullptr);
    EXPECT_EQ(CWnd::GetFocus(), view);

    control->Release();
    host.DestroyWindow();
    backend->RunUntilIdle();
    backend->Reset();
}
