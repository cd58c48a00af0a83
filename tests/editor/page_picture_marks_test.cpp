// Pictures of the page show the drawing as printed: whatever is selected, shown or framed on the
// screen, a picture is the same as one taken with nothing of it.
#include "automation_fixture.h"

#include "document/guideline_obj.h"
#include "shapes/clip_obj.h"
#include "support/doc_test_support.h"

#include <cstdio>

using doc_test::ReadBytes;
using doc_test::TempDir;

namespace {

class PagePictureMarks : public AutomationTest {
protected:
    void SetUp() override
    {
        AutomationTest::SetUp();
        for (auto [x, y] : {std::pair{300.0f, 260.0f}, std::pair{480.0f, 300.0f}, std::pair{380.0f, 420.0f}}) {
            CVectorRect* r = AddRect(x, y, 100, 60);
            r->FillInfo.Mode = 2;
            r->FillInfo.BackColor = r->FillInfo.ForeColor = 0xFFFF0000;
        }
    }

    // Every picture of the page, each as the bytes of its file.
    std::vector<std::pair<std::string, std::vector<BYTE>>> Pictures(const TempDir& dir)
    {
        std::vector<std::pair<std::string, std::vector<BYTE>>> out;
        const std::string exported = dir.File("exported.png");
        EXPECT_EQ(Call("ExportDocAsImage", {S(5), Str(exported)}), B(true));
        out.emplace_back("ExportDocAsImage", ReadBytes(exported));
        const std::string named = dir.File("named.bmp");
        EXPECT_EQ(Call("SaveDocument", {Str(named)}), B(true));
        out.emplace_back("SaveDocument by picture name", ReadBytes(named));
        const std::string saved = dir.File("saved.png");
        backend->onFileDialog = [&](vistrel::FileDialogRequest& r) {
            r.fileName = saved;
            r.filterIndex = 7;
            return true;
        };
        Call("DocSaveAs");
        out.emplace_back("Save As picture", ReadBytes(saved));
        const std::string base = Doc()->ExportHtml().str();
        out.emplace_back("HTML page's picture", ReadBytes(base + ".png"));
        for (const char* ext : {".htm", ".png", ".tmp"})
            std::remove((base + ext).c_str());
        return out;
    }
};

} // namespace

TEST_F(PagePictureMarks, EveryPictureIsTheDrawingAsPrinted)
{
    TempDir dir;
    const auto plain = Pictures(dir);
    for (const auto& [what, bytes] : plain)
        ASSERT_GT(bytes.size(), 100u) << what;
    // Everything selected, connection points and a guideline shown, and the region tool's frame
    // over part of the page.
    Call("SelectAll");
    ASSERT_FALSE(View()->GetSelection().empty());
    View()->ToggleConnectPoints();
    Doc()->m_PageInfo.bShowGuideline = TRUE;
    auto* guide = new CGuidelineObj;
    guide->m_horizontal = TRUE;
    guide->m_position = 280.0f;
    guide->m_document = Doc();
    Doc()->AddGuideline(guide);
    auto* region = new CClipObj(CPoint(250, 200), CPoint(600, 500));
    Doc()->AddObject(region);
    const auto marked = Pictures(dir);
    ASSERT_EQ(marked.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_TRUE(marked[i].second == plain[i].second) << marked[i].first << " shows what only the screen shows";
    Doc()->RemoveObject(region);
    delete region;
}
