// Pasted copies go on top of the z order, and the drawing has one stacking: in the document's
// list, in its picture and in both of its files.

#include "automation_fixture.h"

#include "support/doc_test_support.h"
#include "support/file_bytes.h"

#include <regex>

using doc_test::TempDir;

namespace {

const std::string kDrawing = std::string(VISTREL_FIXTURES_DIR) + "/../../fuzz/seeds/fuzz_document_xml/drawing.xml";

// The ids of the shapes an XML text lists, in its order, labels (objects of type Text) left out:
// a label is read back under a new id.
std::vector<int> ShapeIds(const std::string& xml)
{
    std::vector<int> ids;
    const std::regex object("<object type=\"([A-Za-z]+)\" guid=\"([0-9]+)\"");
    for (std::sregex_iterator it(xml.begin(), xml.end(), object), end; it != end; ++it)
        if ((*it)[1] != "Text")
            ids.push_back(std::stoi((*it)[2]));
    return ids;
}

} // namespace

class PasteStackingTest : public AutomationTest {
protected:
    std::string Xml() { return Doc()->WriteXmlDocument().str(); }
    std::vector<BYTE> Picture(const std::string& name)
    {
        const std::string path = dir.File(name);
        EXPECT_EQ(Call("ExportDocAsImage", {S(1), Str(path)}), B(true));
        return test_files::ReadBytes(path);
    }
    TempDir dir;
};

TEST_F(PasteStackingTest, PastedCopiesGoOnTopAndEveryFormatKeepsTheStacking)
{
    ASSERT_EQ(Call("OpenDocument", {Str(kDrawing)}), B(true));
    const std::vector<int> originals = ShapeIds(Xml());
    ASSERT_GE(originals.size(), 3u);
    Call("SelectAll");
    Call("Copy");
    Call("Paste");
    // The originals first, in their own order, then as many copies, none of them an original.
    const std::vector<int> pasted = ShapeIds(Xml());
    ASSERT_EQ(pasted.size(), 2 * originals.size());
    EXPECT_EQ(std::vector<int>(pasted.begin(), pasted.begin() + std::ptrdiff_t(originals.size())), originals);
    for (size_t i = originals.size(); i < pasted.size(); ++i)
        EXPECT_EQ(std::count(originals.begin(), originals.end(), pasted[i]), 0) << pasted[i];
    // The list as the view draws it, the copies' selection dissolved, stacks them the same way.
    View()->DeselectAll();
    EXPECT_EQ(ShapeIds(Xml()), pasted);
    const std::vector<BYTE> picture = Picture("pasted.bmp");
    // Saved and opened again in each format: the same stacking, the same picture.
    for (const char* extension : {".kvd", ".xml"}) {
        SCOPED_TRACE(extension);
        const std::string path = dir.File(std::string("pasted") + extension);
        ASSERT_EQ(Call("SaveDocument", {Str(path)}), B(true));
        ASSERT_EQ(Call("OpenDocument", {Str(path)}), B(true));
        EXPECT_EQ(ShapeIds(Xml()), pasted);
        EXPECT_EQ(Picture(std::string("reopened") + extension + ".bmp"), picture);
    }
}

// A group pasted over the drawing keeps its members' order inside it and lies over everything.
TEST_F(PasteStackingTest, APastedGroupLiesOverEveryShape)
{
    AddRect(100, 100, 40, 40);
    AddRect(120, 120, 40, 40);
    CVectorRect* top = AddRect(140, 140, 40, 40);
    View()->Select(Doc()->GetShapeList()[0], FALSE);
    View()->Select(Doc()->GetShapeList()[1], TRUE);
    View()->BuildMultiSelection(FALSE);
    Call("Group");
    // The group sent under the third rectangle; its copy goes over both.
    CBaseObj* group = Doc()->GetShapeList().back();
    Doc()->GetObjects().RemoveAt(Doc()->GetObjects().Find(group));
    Doc()->GetObjects().AddHead(group);
    Doc()->RenumberShapes();
    Call("Copy");
    Call("Paste");
    View()->DeselectAll();
    const std::vector<CBaseObj*> shapes = Doc()->GetShapeList();
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[1], top);
    EXPECT_EQ(shapes[2]->TypeCode, DWORD(TYPE_PACK));
    EXPECT_GT(shapes[2]->ZValue, top->ZValue);
    EXPECT_TRUE(Doc()->IsInZOrder());
}
