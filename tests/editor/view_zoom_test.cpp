/*
 * Exercises the view's zoom in a real editor window, checking the document's stored factor, the
 * shapes, the scroll size and the zoom box against each other. SetZoom takes a positive factor as
 * it is and reads some negative values as commands: -1 fits the page width, -2 the whole page, -3
 * asks through a dialog and -4 goes back to the user's own entry in the zoom box. Zooming rewrites
 * the shapes' own coordinates, so the tests read results straight from the shape. Every test
 * builds its own window, so no zoom or box entry carries over.
 */
#include "editor_window.h"

#include "editor/scale_factor_dlg.h"
#include "platform/base/number_text.h"
#include "shapes/extend_obj.h"

#include <cmath>

using Gdiplus::PointF;

namespace {

CExtendObj* AddShape(CKanvoDoc* doc, float cx, float cy, float w, float h)
{
    auto* s = new CExtendObj;
    doc->AddObject(s);
    s->SetPosition(PointF(cx, cy), w, h, 0);
    return s;
}

// The view's client area resized to a width and height by resizing the frame around it.
void SetViewClient(EditorWindow& w, int width, int height)
{
    // Whatever surrounds the view is taken to keep its size, so the frame grows by what the view
    // lacks: a view 700 wide in a frame 760 wide, asked for 820, gives a frame of 880.
    CRect view;
    w.view->GetClientRect(&view);
    CRect frame;
    w.frame->GetClientRect(&frame);
    w.frame->MoveWindow(0, 0, frame.Width() + width - view.Width(), frame.Height() + height - view.Height());
}

} // namespace

TEST(ViewZoom, RescalesShapesAboutThePageCornerAndFitsThePage)
{
    EditorWindow w;
    CKanvoDoc* doc = w.doc;
    doc->m_PageInfo.PaperIndex = 0; // Letter, 8.5 x 11 in at 96 pixels per inch
    // The paper index only reaches the page size here: 8.5 x 96 = 816, the divisor of the fit
    // ratios below.
    doc->ComputePageSize();
    ASSERT_FLOAT_EQ(doc->m_PageInfo.PageWidth, 816.0f);
    CExtendObj* s = AddShape(doc, 289, 289, 40, 20);

    EXPECT_TRUE(w.view->SetZoom(2.0f));
    EXPECT_FLOAT_EQ(doc->m_PageInfo.Zoom, 2.0f);
    // The page corner lies at 189, so the centre moves to 189 + (289 - 189) x 2 = 389.
    EXPECT_NEAR(s->CenterX, 389.0f, 0.01f);
    EXPECT_NEAR(s->CenterY, 389.0f, 0.01f);
    EXPECT_NEAR(s->Width, 80.0f, 0.01f);
    EXPECT_NEAR(s->Height, 40.0f, 0.01f);
    EXPECT_EQ(w.view->GetTotalSize(), doc->GetScrollExtent());

    // Page width in a view 820 wide, and the whole page taking the smaller ratio.
    SetViewClient(w, 820, 600);
    EXPECT_TRUE(w.view->SetZoom(-1.0f));
    // The fit leaves 20 pixels of the client area free: 820 - 20 = 800.
    EXPECT_FLOAT_EQ(doc->m_PageInfo.Zoom, 800.0f / 816.0f);
    EXPECT_TRUE(w.view->SetZoom(-2.0f));
    // Height decides here: 580 / 1056 is about 0.55, against 0.98 for the width.
    EXPECT_FLOAT_EQ(doc->m_PageInfo.Zoom, std::min(800.0f / 816.0f, 580.0f / doc->m_PageInfo.PageHeight));
    // Shapes keep their place relative to the page corner.
    EXPECT_NEAR((s->CenterX - 189.0f) / doc->m_PageInfo.Zoom, 100.0f, 0.05f);
}

TEST(ViewZoom, FactorsThatAreNotPositiveChangeNothing)
{
    EditorWindow w;
    CKanvoDoc* doc = w.doc;
    CExtendObj* s = AddShape(doc, 300, 300, 40, 20);
    w.view->SetZoom(1.5f);
    const CSize total = w.view->GetTotalSize();
    // NaN fails every comparison and infinity is positive, so a plain test for zero or less would
    // miss both. -4 is refused because the box holds only its nine fixed entries, with no user
    // zoom to return to.
    for (float f : {0.0f, -5.0f, std::nanf(""), -4.0f, INFINITY}) {
        EXPECT_FALSE(w.view->SetZoom(f)) << f;
        EXPECT_FLOAT_EQ(doc->m_PageInfo.Zoom, 1.5f) << f;
        EXPECT_FLOAT_EQ(s->Width, 60.0f) << f;
        EXPECT_EQ(w.view->GetTotalSize(), total) << f;
        EXPECT_EQ(w.ZoomBox().GetCount(), 9) << f;
    }
    // Page width and whole page in a client area of 20 pixels or less.
    SetViewClient(w, 20, 20);
    // 20 - 20 leaves nothing to fit the page into, so the ratio would be zero.
    EXPECT_FALSE(w.view->SetZoom(-1.0f));
    EXPECT_FALSE(w.view->SetZoom(-2.0f));
    EXPECT_FLOAT_EQ(doc->m_PageInfo.Zoom, 1.5f);
}

TEST(ViewZoom, ZoomBoxRecordsStepsThatUndoRestoresWithTheEntry)
{
    EditorWindow w;
    CKanvoDoc* doc = w.doc;
    w.ZoomBox().ChooseItem(1); // "200%"
    EXPECT_FLOAT_EQ(doc->m_PageInfo.Zoom, 2.0f);
    EXPECT_EQ(w.view->ZoomBoxIndex, 1);
    EXPECT_EQ(doc->GetUndoStack().GetUndoName(), "ZoomView");
    w.ZoomBox().ChooseItem(5); // "50%"
    EXPECT_FLOAT_EQ(doc->m_PageInfo.Zoom, 0.5f);

    doc->GetUndoStack().Undo();
    EXPECT_FLOAT_EQ(doc->m_PageInfo.Zoom, 2.0f);
    EXPECT_EQ(w.ZoomText(), "200%");
    doc->GetUndoStack().Undo();
    EXPECT_FLOAT_EQ(doc->m_PageInfo.Zoom, 1.0f);
    EXPECT_EQ(w.ZoomText(), "100%");
    doc->GetUndoStack().Redo();
    EXPECT_FLOAT_EQ(doc->m_PageInfo.Zoom, 2.0f);
    EXPECT_EQ(w.ZoomText(), "200%");
}

TEST(ViewZoom, ScaleFactorDialogSetsTheTypedZoom)
{
    EditorWindow w;
    CKanvoDoc* doc = w.doc;
    w.view->SetZoom(1.5f);
    struct Case {
        const char* typed;
        float zoom;   // after the dialog
        bool message; // the range message shown
        const char* entry;
    };
    std::string shown;
    // The rows depend on their order: a refused entry keeps the zoom of the row before, so 9, 501
    // and abc all stay at 0.75.
    for (const Case& c : std::vector<Case>{
             {"75", 0.75f, false, "75.00%"},
             {"9", 0.75f, true, nullptr},
             {"501", 0.75f, true, nullptr},
             {"abc", 0.75f, true, nullptr},
             {"125", 1.25f, false, "125.00%"},
             {"85", float(0.85), false, "85.00%"},
         }) {
        w.backend->Reset();
        // The handler runs inside SetZoom(-3), so it must be set before that call, and it reads
        // the proposed text before typing over it.
        w.backend->onDialog = [&](CDialog& d) {
            shown = d.GetDlgItem(CScaleFactorDlg::kFactorEdit)->GetWindowText();
            d.GetDlgItem(CScaleFactorDlg::kFactorEdit)->SetWindowText(c.typed);
            d.ClickButton(IDOK);
        };
        const float before = doc->m_PageInfo.Zoom;
        w.view->SetZoom(-3.0f);
        EXPECT_EQ(shown, vistrel::FormatC("%2.0f", double(before) * 100.0)) << c.typed;
        EXPECT_EQ(doc->m_PageInfo.Zoom, c.zoom) << c.typed;
        EXPECT_EQ(w.backend->MessageBoxLog().size(), c.message ? 1u : 0u) << c.typed;
        if (c.message) {
            EXPECT_EQ(w.backend->MessageBoxLog()[0].text, "Please enter an integer between 10 and 500!");
        }
        // A user zoom is one entry after the nine fixed ones, replaced by the next.
        EXPECT_EQ(w.ZoomBox().GetCount(), 10) << c.typed;
        if (c.entry) {
            EXPECT_EQ(w.ZoomText(), c.entry) << c.typed;
        }
    }
    // 85 % stays above the double 0.85, as the rulers compare it.
    EXPECT_GT(double(doc->m_PageInfo.Zoom), 0.85);
    EXPECT_EQ(w.ZoomBox().Values[9], "0.85");
    // -4 now takes entry 9.
    w.view->SetZoom(2.0f);
    // Moving to 2.0 first shows that the 0.85 comes from the box entry and not from the current
    // zoom.
    EXPECT_TRUE(w.view->SetZoom(-4.0f));
    EXPECT_FLOAT_EQ(doc->m_PageInfo.Zoom, 0.85f);
}

TEST(ViewZoom, FirstEightSizeChangesCentreTheCanvas)
{
    EditorWindow w;
    const int before = w.view->SizeCount;
    ASSERT_LT(before, 8);
    // Each pass uses a different width, so that every move is a real size change.
    for (int i = before; i < 8; ++i)
        w.frame->MoveWindow(0, 0, 700 + 2 * i, 480);
    CRect client;
    w.view->GetClientRect(&client);
    const CSize total = w.view->GetTotalSize();
    EXPECT_EQ(w.view->GetScrollPosition(), CPoint((total.cx - client.Width()) / 2, (total.cy - client.Height()) / 2));
    // With eight changes counted, a further resize must leave the user's scroll position alone.
    w.view->ScrollToPosition(CPoint(5, 5));
    w.frame->MoveWindow(0, 0, 650, 470);
    EXPECT_EQ(w.view->GetScrollPosition(), CPoint(5, 5));
}
