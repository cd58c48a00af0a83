// The Protection dialog on a real display: a box that the mask checks shows checked.

#include "dialogs/protection_dlg.h"

#include "platform/win/gtk_test_support.h"

namespace {

// How many pixels of the same-sized areas of the screenshot differ.
int Differing(const vistrel::PixelBuffer& shot, const CRect& a, const CRect& b)
{
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            n += Rgb(shot, a.left + x, a.top + y) != Rgb(shot, b.left + x, b.top + y);
    return n;
}

} // namespace

TEST_F(GtkTest, ProtectionShowsTheBoxesOfTheMaskChecked)
{
    // Width checked, Height (the box below it, of the same size) clear.
    CProtectionDlg dlg(0x0001);
    vistrel::PixelBuffer before, after;
    CRect width, height;
    backend->onDialog = [&](CDialog& d) {
        backend->RunUntilIdle();
        before = backend->CaptureWindow(&d);
        width = RectIn(&d, d.GetDlgItem(CProtectionDlg::kWidth));
        height = RectIn(&d, d.GetDlgItem(CProtectionDlg::kHeight));
        // Checking Height makes its box look as Width's.
        d.ClickButton(CProtectionDlg::kHeight);
        backend->RunUntilIdle();
        after = backend->CaptureWindow(&d);
        d.ClickButton(CProtectionDlg::kOkButton);
    };
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetMask(), 0x0003u);
    ASSERT_FALSE(before.IsEmpty());
    ASSERT_EQ(width.Size(), height.Size());
    // The indicator: the square at the left of each box.
    const int side = std::min(width.Height(), 20);
    const CRect w(width.left, width.top, width.left + side, width.top + side);
    const CRect h(height.left, height.top, height.left + side, height.top + side);
    EXPECT_GT(Differing(before, w, h), side) << "a checked and a clear box look alike";
    EXPECT_LT(Differing(after, w, h), side / 2) << "two checked boxes look different";
}
