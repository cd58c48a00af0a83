// The Page Setup dialog on a real display: it shows as a window, and the paper colour list's face
// shows the page's colour as its swatch.

#include "dialogs/page_setup_dlg.h"
#include "editor/kanvo_view.h"
#include "platform/win/dialog.h"
#include "support/stack_doc.h"

#include "platform/win/gtk_test_support.h"

TEST_F(GtkTest, PageSetupShowsThePaperColourInItsListsFace)
{
    StackDoc doc;
    CKanvoView view;
    doc.AddView(&view);
    // A paper colour of the palette: red, swatch "03".
    doc.m_PageInfo.PaperColor = 0xFFFF0000;
    bool shown = false;
    backend->onDialog = [&](CDialog& d) {
        auto& setup = dynamic_cast<CPageSetupDlg&>(d);
        shown = true;
        EXPECT_EQ(setup.m_paperColorList.GetCurSel(), 2);
        backend->RunUntilIdle();
        const vistrel::PixelBuffer shot = backend->CaptureWindow(&d);
        CRect client;
        d.GetClientRect(&client);
        EXPECT_EQ(shot.Width(), client.Width());
        // The swatch fills the sample frame right of the selection mark, across the face.
        const CRect list = RectIn(&d, &setup.m_paperColorList);
        const CRect face = setup.m_paperColorList.FaceRect() + list.TopLeft();
        const CPoint swatch(face.left + 23 + (face.Width() - 28) / 2, face.top + face.Height() / 2);
        EXPECT_EQ(Rgb(shot, swatch.x, swatch.y), 0xFF0000u);
        // The grid list's face shows its own colour (light blue, appended as 16).
        const CRect gridList = RectIn(&d, &setup.m_gridColorList);
        const CRect gridFace = setup.m_gridColorList.FaceRect() + gridList.TopLeft();
        const CPoint gridSwatch(gridFace.left + 23 + (gridFace.Width() - 28) / 2, gridFace.top + gridFace.Height() / 2);
        EXPECT_EQ(Rgb(shot, gridSwatch.x, gridSwatch.y), 0xADD8E6u);
        d.ClickButton(IDCANCEL);
    };
    CPageSetupDlg dialog(&doc.m_PageInfo, &doc, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(shown);
    backend->onDialog = nullptr;
}
