// A drawing saved while shapes were selected, opened again in both formats: the selection marks
// the shapes come back with agree with the view's selection, and a shape is pressed and dragged
// as any other. The flowchart box comes from a library of the test's own, as an XML drawing
// rebuilds it from its template.

#include "view_input_fixture.h"

#include "document/library_file.h"
#include "parametric/srect.h"
#include "support/doc_test_support.h"
#include "support/library_test_support.h"
#include "support/style_test_support.h"

#include <algorithm>
#include <filesystem>
#include <functional>

using doc_test::TempDir;

namespace {

std::vector<BYTE> BoxLibrary()
{
    CLibraryFile library;
    library.m_Name = "T";
    library.m_Images.resize(1);
    library.m_Names = {"box"};
    auto* box = new CSRect;
    box->SetPosition(Gdiplus::PointF(20, 15), 40, 30, 1);
    library.m_Templates.AddTail(box);
    return doc_test::Stored([&](CArchive& ar) { library.Serialize(ar); });
}

} // namespace

class ViewReopenSelectedTest : public ViewInputTest {
public:
    void SetUp() override
    {
        std::filesystem::create_directory(system.File("Libraries"));
        doc_test::WriteBytes(system.File("Libraries/t.fcl"), BoxLibrary());
        doc_test::WriteText(system.File("Config.xml"),
                            library_test::Config(library_test::Entry("7", "T", "Libraries\\t.fcl")));
        systemDir.Set(system.Path());
        ViewInputTest::SetUp();
        box = Doc()->LoadTemplateShape("7", 0);
        ASSERT_NE(box, nullptr);
        Doc()->AddObject(box);
        box->SetSize(100, 60, 0, 0);
        box->MoveCenterTo(Gdiplus::PointF(300, 150));
        box->UpdateBounds();
    }
    void TearDown() override
    {
        ViewInputTest::TearDown();
        systemDir.Restore();
    }
    void SelectBox() { View()->Select(box, FALSE); }
    void SelectEverything() { View()->SelectAllShapes(); }
    // Opens the file with the page's origin at the view's top left, where the clicks go.
    void Open(const std::string& path)
    {
        ASSERT_TRUE(Doc()->OnOpenDocument(path.c_str()));
        View()->ScrollToPosition(CPoint(0, 0));
    }
    CBaseObj* ById(int id)
    {
        for (CBaseObj* s : Shapes())
            if (s->ObjectId == id)
                return s;
        return nullptr;
    }
    // Every shape's selection bits say what the view's selection says of it.
    void ExpectBitsAgreeWithTheSelection()
    {
        const std::vector<CBaseObj*> selection = View()->GetSelection();
        const std::vector<CBaseObj*> members = Members();
        for (CBaseObj* s : Shapes()) {
            const bool listed = std::find(selection.begin(), selection.end(), s) != selection.end();
            EXPECT_EQ((s->SelectState & SELECT_SELECTED) != 0, listed) << s->ClassName.str() << " " << s->ObjectId;
            if (s->TypeCode != TYPE_MULSEL) {
                EXPECT_EQ(s->SelectState & (SELECT_MULSEL_MEMBER | SELECT_MULSEL_ANCHOR), 0u) << s->ClassName.str();
            }
        }
        for (CBaseObj* m : members)
            EXPECT_NE(m->SelectState & SELECT_MULSEL_MEMBER, 0u);
    }

    TempDir system;
    TempDir files;
    doc_test::ScopedEnv systemDir{"VISTREL_SYSTEM_DIR"};
    CBaseObj* box = nullptr;
};

TEST_F(ViewReopenSelectedTest, ShapesSavedSelectedAreDraggedAfterOpening)
{
    struct Case {
        const char* name;
        std::function<void(ViewReopenSelectedTest&)> select;
    };
    const Case cases[] = {
        {"the box selected", [](ViewReopenSelectedTest& t) { t.SelectBox(); }},
        {"the box and a rectangle selected",
         [](ViewReopenSelectedTest& t) {
             t.Click({300, 150});
             t.Click({300, 300}, true);
         }},
        {"everything selected", [](ViewReopenSelectedTest& t) { t.SelectEverything(); }},
    };
    const int boxId = box->ObjectId, rectId = a->ObjectId;
    // Each case starts from the box and the two rectangles, none selected.
    const std::string plain = files.File("plain.kvd");
    ASSERT_TRUE(Doc()->SaveDocument(plain.c_str()));
    for (const Case& c : cases)
        for (const char* extension : {".kvd", ".xml"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + extension);
            Open(plain);
            ASSERT_NE(ById(boxId), nullptr);
            box = ById(boxId);
            c.select(*this);
            ASSERT_FALSE(View()->GetSelection().empty());
            const std::string path = files.File(std::string("saved") + extension);
            ASSERT_TRUE(Doc()->SaveDocument(path.c_str()));

            View()->DeselectAll();
            Open(path);
            ExpectBitsAgreeWithTheSelection();
            // A click on the page breaks up a multiple selection that an XML file brings back.
            Click({100, 100});
            CBaseObj* reopened = ById(boxId);
            CBaseObj* rect = ById(rectId);
            ASSERT_NE(reopened, nullptr);
            ASSERT_NE(rect, nullptr);
            EXPECT_EQ(reopened->ClassName, "CSRect");

            // Pressed and dragged, each moves by the drag.
            Drag({300, 150}, {340, 180});
            EXPECT_NEAR(reopened->CenterX, 340, 0.5);
            EXPECT_NEAR(reopened->CenterY, 180, 0.5);
            Click({100, 100});
            Drag({300, 300}, {280, 340});
            EXPECT_NEAR(rect->CenterX, 280, 0.5);
            EXPECT_NEAR(rect->CenterY, 340, 0.5);
            ExpectBitsAgreeWithTheSelection();
        }
}
