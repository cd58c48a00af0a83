// The Line dialog on a real display: the preview shows the record's line in the colour chosen, and
// the colour list's face shows that colour's swatch.

#include "dialogs/line_dlg.h"

#include "platform/win/gtk_test_support.h"

TEST_F(GtkTest, LineDialogShowsThePreviewAndTheChosenSwatch)
{
    LINEINFO record;
    record.Width = 6.0f;
    record.Color = 0xFF000000;
    CLineDlg dialog(&record, nullptr, nullptr);
    bool ran = false;
    backend->onDialog = [&](CDialog& d) {
        ran = true;
        // The red swatch "03", chosen as a user would.
        dialog.m_colorList.ChooseItem(2);
        backend->RunUntilIdle();
        vistrel::PixelBuffer shot = backend->CaptureWindow(&d);
        ASSERT_GT(shot.Width(), 0);

        // The preview: a step in red on white.
        const CRect preview = RectIn(&d, &dialog.m_preview);
        CRect c;
        dialog.m_preview.GetClientRect(&c);
        const int midX = preview.left + (c.left + c.right) / 2;
        EXPECT_EQ(Rgb(shot, preview.left + 30, preview.top + c.bottom - 20), 0xFF0000u);
        EXPECT_EQ(Rgb(shot, midX, preview.top + c.Height() / 2), 0xFF0000u);
        EXPECT_EQ(Rgb(shot, preview.left + c.right - 30, preview.top + 20), 0xFF0000u);
        EXPECT_EQ(Rgb(shot, preview.left + 30, preview.top + 20), 0xFFFFFFu);

        // The colour list's face: the swatch of the chosen colour.
        const CRect list = RectIn(&d, &dialog.m_colorList);
        const CRect face = dialog.m_colorList.FaceRect();
        const CPoint swatch(list.left + face.left + 23 + (face.Width() - 28) / 2, list.top + face.CenterPoint().y);
        EXPECT_EQ(Rgb(shot, swatch.x, swatch.y), 0xFF0000u);
        d.ClickButton(IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(ran);
}
