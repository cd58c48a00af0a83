// The Color Schemes dialog on a real display: the swatches show the selected scheme's colours.

#include "dialogs/color_schemes_dlg.h"

#include "document/document_file.h"
#include "platform/base/folders.h"
#include "platform/win/gtk_test_support.h"

#include <cstdlib>
#include <filesystem>

TEST_F(GtkTest, ColorSchemesShowsTheSelectedSchemesColoursInItsSwatches)
{
    const std::string user = vistrel::MakePrivateFolder(vistrel::ScratchFolder(), "user");
    ASSERT_FALSE(user.empty());
    const char* saved = std::getenv("VISTREL_SYSTEM_DIR");
    // Copied, since setenv may invalidate the pointer; saved itself then serves only as a test for
    // null.
    const std::string savedValue = saved ? saved : "";
    ::setenv("VISTREL_SYSTEM_DIR", user.c_str(), 1);
    std::filesystem::create_directories(user + "/Config");
    // One scheme, "Ocean": front 0xFFEECC, back 0x804000, shadow 0x404040, line 0x200000, text 0x000080.
    const std::string file("\x01\x00\x00\x00\x05Ocean"
                           "\xCC\xEE\xFF\x00\x00\x40\x80\x00\x40\x40\x40\x00\x00\x00\x20\x00\x80\x00\x00\x00",
                           30);
    // The 30 bytes are 4 for the count, 1 for the name's length, 5 for the name and 5 colours of
    // 4. The length is given because the data has zero bytes, at which a plain C string would end.
    ASSERT_TRUE(ReplaceFile((user + "/Config/ClrInfo.cfg").c_str(), file));

    CColorSchemesDlg dlg("Ocean", nullptr);
    vistrel::PixelBuffer shot;
    std::vector<CRect> swatches;
    backend->onDialog = [&](CDialog& d) {
        for (int id : {CColorSchemesDlg::kFrontSwatch, CColorSchemesDlg::kBackSwatch, CColorSchemesDlg::kShadowSwatch,
                       CColorSchemesDlg::kLineSwatch, CColorSchemesDlg::kTextSwatch})
            swatches.push_back(RectIn(&d, d.GetDlgItem(id)));
        backend->RunUntilIdle();
        shot = backend->CaptureWindow(&d);
        d.ClickButton(IDCANCEL);
    };
    dlg.DoModal();
    // Put back before the assertions below, since a failing ASSERT leaves the test and would skip
    // the restore and the folder's removal.
    if (saved)
        ::setenv("VISTREL_SYSTEM_DIR", savedValue.c_str(), 1);
    else
        ::unsetenv("VISTREL_SYSTEM_DIR");
    std::filesystem::remove_all(user);
    ASSERT_EQ(swatches.size(), 5u);
    ASSERT_FALSE(shot.IsEmpty());
    // The file holds COLORREFs, with blue above green above red: 0xFFEECC is red CC, green EE,
    // blue FF, so the pixel is 0xCCEEFF.
    const uint32_t expected[] = {0xCCEEFF, 0x004080, 0x404040, 0x000020, 0x800000};
    for (size_t i = 0; i < 5; ++i) {
        const CPoint c = swatches[i].CenterPoint();
        EXPECT_EQ(Rgb(shot, c.x, c.y), expected[i]) << "swatch " << i;
        // A point just inside the corner shows that the colour fills the swatch, not only its
        // middle.
        EXPECT_EQ(Rgb(shot, swatches[i].left + 1, swatches[i].top + 1), expected[i]) << "swatch " << i;
    }
}
