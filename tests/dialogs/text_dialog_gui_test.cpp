// The Text dialog on a real display: the Font page's preview as a screenshot shows it.

#include "dialogs/text_dialog.h"

#include "platform/win/gtk_test_support.h"

namespace {

bool Reddish(uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) > 180 && ((rgb >> 8) & 0xFF) < 110 && (rgb & 0xFF) < 110;
}

} // namespace

TEST_F(GtkTest, TheTextDialogPreviewsTheFontInItsColour)
{
    TEXTINFO record;
    record.FontName = "Liberation Sans";
    record.FontSize = 16;
    record.bBold = TRUE;
    record.Color = 0xFFFF0000;
    CTextDlg dlg(&record, "sample", CTextDlg::kEditMode, nullptr, nullptr);
    bool sampled = false;
    backend->onDialog = [&](CDialog& d) {
        backend->RunUntilIdle();
        const vistrel::PixelBuffer shot = backend->CaptureWindow(&d);
        ASSERT_FALSE(shot.IsEmpty());
        const CRect preview = RectIn(&d, &dlg.FontPage().m_preview);
        ASSERT_GT(preview.Width(), 100);
        ASSERT_GT(preview.Height(), 15);
        // The colour list shows the red swatch.
        const CRect colours = RectIn(&d, &dlg.FontPage().m_colorBox);
        // The preview's ground is white and the sample word is red; no other red lies around it.
        int red = 0, white = 0, redOutside = 0;
        for (int y = preview.top; y < preview.bottom; ++y)
            for (int x = preview.left; x < preview.right; ++x) {
                const uint32_t c = Rgb(shot, x, y);
                red += Reddish(c);
                white += c == 0xFFFFFF;
            }
        for (int y = 0; y < shot.Height(); ++y)
            for (int x = 0; x < shot.Width(); ++x)
                if (!preview.PtInRect(CPoint(x, y)) && !colours.PtInRect(CPoint(x, y)))
                    redOutside += Reddish(Rgb(shot, x, y));
        EXPECT_GT(red, 40) << "the word in red";
        EXPECT_GT(white, preview.Width() * preview.Height() / 2) << "on white";
        EXPECT_EQ(redOutside, 0);
        EXPECT_EQ(Rgb(shot, preview.left + 1, preview.top + 1), 0xFFFFFFu);
        sampled = true;
        d.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(sampled);
}
