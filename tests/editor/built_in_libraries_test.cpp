// The shape libraries built into the control: every kind of every shape family the registry knows is
// in one of them, and every template, dropped from the side bar, lands as its family places a
// shape and keeps through the document archive. The libraries reach the user both ways: as files
// that the build's Config.xml lists, and as the resources LoadTemplate loads.

#include "view_input_fixture.h"

#include "document/library_file.h"
#include "editor/built_in_libraries.h"
#include "editor/template_bar.h"
#include "parametric/compose_obj.h"
#include "parametric/multi_con_vector.h"
#include "shapes/extend_obj.h"
#include "shapes/shape_registry.h"
#include "support/doc_test_support.h"
#include "support/style_test_support.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>

using doc_test::TempDir;

namespace {

std::unique_ptr<CLibraryFile> LoadBuiltIn(int id)
{
    auto library = std::make_unique<CLibraryFile>();
    doc_test::Loaded(BuiltInLibraryBytes(id), [&](CArchive& ar) { library->Serialize(ar); });
    return library;
}

std::string KindOf(const CBaseObj* s)
{
    return std::string(s->ClassName.GetString()) + " " + std::to_string(s->SubID);
}

// What a placed shape is made of: the parts its family's placement gives it.
struct Parts {
    int adjust = 0, points = 0, links = 0, labels = 0, members = 0, pieces = 0;
    bool operator==(const Parts&) const = default;
};

Parts PartsOf(CBaseObj* s)
{
    Parts p;
    p.adjust = int(s->CptAlter.GetCount());
    p.labels = int(s->Labels.GetCount());
    if (auto* e = dynamic_cast<CExtendObj*>(s))
        p.points = e->GetConnectPointCount();
    if (auto* m = dynamic_cast<CMultiConVector*>(s))
        p.links = m->GetLinkHandleCount();
    if (auto* m = dynamic_cast<CMultiPathVector*>(s))
        p.pieces = m->GetPieceCount();
    if (auto* c = dynamic_cast<CComposeObj*>(s))
        p.members = c->GetMemberCount();
    return p;
}

std::ostream& operator<<(std::ostream& os, const Parts& p)
{
    return os << "adjust " << p.adjust << ", points " << p.points << ", links " << p.links << ", labels " << p.labels
              << ", members " << p.members << ", pieces " << p.pieces;
}

// A new shape of s's class and kind placed on s's frame, as the family places one.
std::unique_ptr<CBaseObj> PlacedLike(CBaseObj* s, IKanvoDoc* doc)
{
    const ShapeClass* c = FindShapeClass(s->GetRuntimeClass());
    if (!c)
        return nullptr;
    std::unique_ptr<CBaseObj> fresh(c->create());
    fresh->SetDocument(doc);
    fresh->SetPosition(Gdiplus::PointF(s->CenterX, s->CenterY), s->Width, s->Height, s->SubID);
    return fresh;
}

// Parts that the families' own descriptions fix, by kind (index kind - 1).
void CheckFamilyParts(CBaseObj* s, const Parts& p)
{
    const std::string name = s->ClassName.GetString();
    const int k = s->SubID;
    if (name == "CRemarkObj") {
        // One leader tip; only the bracket callout has an adjustment handle.
        EXPECT_EQ(p.links, 1);
        EXPECT_EQ(p.adjust, k == 13 ? 1 : 0);
    } else if (name == "CNetTopo") {
        const int links[] = {5, 8, 8, 0, 0, 8, 2, 0, 0, 3};
        const int points[] = {3, 1, 3, 4, 4, 1, 0, 4, 4, 0};
        const int adjust[] = {2, 1, 1, 8, 8, 8, 1, 1, 1, 0};
        ASSERT_TRUE(k >= 1 && k <= 10);
        EXPECT_EQ(p.links, links[k - 1]);
        EXPECT_EQ(p.points, points[k - 1]);
        EXPECT_EQ(p.adjust, adjust[k - 1]);
    } else if (name == "CBaseComObjs") {
        EXPECT_EQ(p.members, 3);
    } else if (name == "CBaseMulObjs") {
        // Only the oblique box has a depth handle.
        EXPECT_EQ(p.adjust, k == 4 ? 1 : 0);
        EXPECT_EQ(p.labels, 1);
    }
}

} // namespace

TEST(BuiltInLibraries, EveryKindOfEveryFamilyIsInALibrary)
{
    std::set<std::string> offered;
    std::set<int> resources;
    for (const BuiltInLibrary& lib : BuiltInLibraries()) {
        SCOPED_TRACE(lib.name);
        EXPECT_TRUE(resources.insert(lib.resource).second);
        std::unique_ptr<CLibraryFile> library = LoadBuiltIn(lib.resource);
        EXPECT_EQ(library->m_Name.str(), lib.name);
        const int count = int(library->m_Templates.GetCount());
        ASSERT_GT(count, 0);
        EXPECT_EQ(int(library->m_Names.size()), count);
        ASSERT_EQ(int(library->m_Images.size()), count);
        for (int i = 0; i < count; ++i) {
            CBaseObj* t = library->GetItem(i);
            SCOPED_TRACE(library->m_Names[i].str());
            Gdiplus::Bitmap* picture = library->m_Images[i].Picture();
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->GetWidth(), 32u);
            EXPECT_EQ(picture->GetHeight(), 32u);
            offered.insert(KindOf(t));
        }
    }
    // The numbers drawings and automation scripts already use stay.
    for (int id : CTemplateBar::kBuiltInLibraries)
        EXPECT_TRUE(resources.count(id)) << id;
    // Every class of several kinds, every kind; the list comes from the registry.
    int families = 0;
    for (const ShapeClass* c : RegisteredShapeClasses()) {
        if (c->traits.kinds.empty())
            continue;
        ++families;
        for (int kind : c->traits.kinds)
            EXPECT_TRUE(offered.count(std::string(c->runtimeClass->m_lpszClassName) + " " + std::to_string(kind)))
                << c->runtimeClass->m_lpszClassName << " kind " << kind << " is in no library";
    }
    EXPECT_GT(families, 0);
    EXPECT_TRUE(offered.count("CVectorRect 0"));
    EXPECT_TRUE(offered.count("CVectorEllipse 0"));
}

// Drawings name a template by library and index: the items shipped before keep their places.
TEST(BuiltInLibraries, ItemsShippedBeforeKeepTheirPlaces)
{
    struct Item {
        const char* name;
        const char* kind;
    };
    const std::map<int, std::vector<Item>> shipped = {
        {3005,
         {{"Rectangle", "CVectorRect 0"},
          {"Ellipse", "CVectorEllipse 0"},
          {"Rounded Rectangle", "CSRect 19"},
          {"Parallelogram", "CSRect 5"},
          {"Trapezoid", "CSRect 21"},
          {"Cross", "CSRect 18"},
          {"Cylinder", "CSRect 25"},
          {"Card", "CSRect 58"}}},
        {241,
         {{"Predefined Process", "CSRect 1"},
          {"Manual Input", "CSRect 6"},
          {"Document", "CSRect 31"},
          {"Delay", "CSRect 49"},
          {"Display", "CSRect 51"},
          {"Stored Data", "CSRect 41"},
          {"Terminal", "CSRect 78"}}},
        {3007,
         {{"Concave Corners", "CSRect 30"},
          {"Cut Corners", "CSRect 33"},
          {"Rounded Bar", "CSRect 39"},
          {"Stacked Cylinder", "CSRect 66"},
          {"Divided Box", "CSRect 86"},
          {"Frame", "CSRect 88"}}},
    };
    for (const auto& [id, items] : shipped) {
        SCOPED_TRACE(id);
        std::unique_ptr<CLibraryFile> library = LoadBuiltIn(id);
        ASSERT_GE(library->m_Names.size(), items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(library->m_Names[i].str(), items[i].name);
            EXPECT_EQ(KindOf(library->GetItem(int(i))), items[i].kind);
        }
    }
}

// The build's system folder holds the same libraries, listed in its Config.xml under their ids.
TEST(BuiltInLibraries, TheBuildsSystemFolderListsTheSameLibraries)
{
    const std::filesystem::path system = VISTREL_BINARY_DIR "/system";
    const std::string config = doc_test::ReadText((system / "Config.xml").string());
    for (const BuiltInLibrary& lib : BuiltInLibraries()) {
        SCOPED_TRACE(lib.name);
        const std::string entry = "<Template id=\"" + std::to_string(lib.configId) + "\" name=\"" + lib.name +
                                  "\" path=\"Libraries\\" + lib.file + "\" bShow=\"TRUE\"";
        EXPECT_NE(config.find(entry), std::string::npos) << config;
        EXPECT_EQ(doc_test::ReadBytes((system / "Libraries" / lib.file).string()), BuiltInLibraryBytes(lib.resource));
    }
}

class BuiltInLibraryDrop : public ViewInputTest {
public:
    CTemplateBar& Bar() { return Frame()->GetTemplateBar(); }
    CQmListCtrl& Gallery() { return Bar().GetGallery(); }

    // Presses on a gallery item's icon and lets it go over the page point.
    void Drop(int item, CPoint page)
    {
        CQmListCtrl& gallery = Gallery();
        gallery.EnsureVisible(item, FALSE);
        CRect icon;
        ASSERT_TRUE(gallery.GetItemRect(item, &icon, LVIR_ICON));
        CPoint press = icon.CenterPoint();
        gallery.ClientToScreen(&press);
        const CPoint screen = Screen(page);
        vistrel::InputMouseMove(press);
        vistrel::InputMouseDown(vistrel::MouseButton::Left, press);
        vistrel::InputMouseMove(press + CPoint(10, 0));
        vistrel::InputMouseMove(screen);
        ASSERT_TRUE(gallery.IsDragging());
        vistrel::InputMouseUp(vistrel::MouseButton::Left, screen);
        vistrel::PumpMessages();
        backend->AdvanceClock(1000);
    }

    // Drops every item of the library shown and checks what lands; libraryId is the id the drop
    // marks its shapes with.
    void DropEveryItem(int libraryId)
    {
        CLibraryFile* library = Bar().GetCurrentLibrary();
        ASSERT_NE(library, nullptr);
        ASSERT_EQ(Gallery().GetItemCount(), int(library->m_Templates.GetCount()));
        const CPoint at(350, 220);
        for (int i = 0; i < Gallery().GetItemCount(); ++i) {
            CBaseObj* t = library->GetItem(i);
            SCOPED_TRACE(library->m_Names[i].str() + " (" + KindOf(t) + ")");
            const size_t before = Shapes().size();
            Drop(i, at);
            ASSERT_EQ(Shapes().size(), before + 1);
            CBaseObj* c = Shapes().back();
            EXPECT_EQ(KindOf(c), KindOf(t));
            EXPECT_EQ(c->GetTemplateInfo().str(), std::to_string(libraryId) + "," + std::to_string(i));
            EXPECT_EQ(View()->GetSelection(), std::vector<CBaseObj*>{c});
            EXPECT_NEAR(c->CenterX, float(at.x), 0.5f);
            EXPECT_NEAR(c->CenterY, float(at.y), 0.5f);
            const Parts parts = PartsOf(c);
            std::unique_ptr<CBaseObj> fresh = PlacedLike(c, Doc());
            ASSERT_TRUE(fresh);
            EXPECT_EQ(parts, PartsOf(fresh.get()));
            CheckFamilyParts(c, parts);
        }
    }
};

TEST_F(BuiltInLibraryDrop, EveryTemplateOfTheSideBarLandsAsItsFamilyPlacesItAndKeepsThroughTheArchive)
{
    // The build's Config.xml gives one folder per library.
    for (const BuiltInLibrary& lib : BuiltInLibraries()) {
        SCOPED_TRACE(lib.name);
        const auto& entries = Bar().GetLibraries();
        const auto entry = entries.find(lib.configId);
        ASSERT_NE(entry, entries.end());
        EXPECT_EQ(entry->second.name.str(), lib.name);
        Bar().GetOutBar().SetSelFolder(entry->second.folder);
        vistrel::PumpMessages();
        ASSERT_EQ(Bar().GetCurrentLibraryId(), lib.configId);
        DropEveryItem(lib.configId);
    }
    // Saved and opened again, every shape comes back with its class, kind, frame, parts and outline.
    TempDir dir;
    const std::string path = dir.File("all.kvd");
    ASSERT_TRUE(Doc()->SaveDocument(path.c_str()));
    CKanvoDoc back;
    ASSERT_TRUE(back.OnOpenDocument(path.c_str()));
    const std::vector<CBaseObj*> shapes = Shapes();
    const std::vector<CBaseObj*> loaded = back.GetShapeList();
    ASSERT_EQ(loaded.size(), shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i) {
        CBaseObj* s = shapes[i];
        CBaseObj* r = loaded[i];
        SCOPED_TRACE(KindOf(s) + " " + s->GetTemplateInfo().str());
        EXPECT_EQ(KindOf(r), KindOf(s));
        EXPECT_EQ(r->GetTemplateInfo(), s->GetTemplateInfo());
        EXPECT_FLOAT_EQ(r->CenterX, s->CenterX);
        EXPECT_FLOAT_EQ(r->CenterY, s->CenterY);
        EXPECT_FLOAT_EQ(r->Width, s->Width);
        EXPECT_FLOAT_EQ(r->Height, s->Height);
        EXPECT_EQ(PartsOf(r), PartsOf(s));
        const std::vector<Gdiplus::PointF> want = s->Path.Path.Points();
        const std::vector<Gdiplus::PointF> got = r->Path.Path.Points();
        ASSERT_EQ(got.size(), want.size());
        for (size_t p = 0; p < want.size(); ++p) {
            EXPECT_NEAR(got[p].X, want[p].X, 0.01f);
            EXPECT_NEAR(got[p].Y, want[p].Y, 0.01f);
        }
    }
}

TEST_F(BuiltInLibraryDrop, LoadTemplateOffersEveryBuiltInLibrary)
{
    for (const BuiltInLibrary& lib : BuiltInLibraries()) {
        SCOPED_TRACE(lib.name);
        EXPECT_EQ(Call("LoadTemplate", {Str(std::to_string(lib.resource)), Str(lib.name)}), S(1));
        ASSERT_EQ(Bar().GetCurrentLibraryId(), lib.resource);
        EXPECT_EQ(Bar().GetLibraryPath(lib.resource).str(), Bar().BuiltInLibraryPath(lib.resource).str());
        CLibraryFile* library = Bar().GetCurrentLibrary();
        ASSERT_NE(library, nullptr);
        EXPECT_EQ(library->m_Name.str(), lib.name);
        EXPECT_EQ(library->m_Names, LoadBuiltIn(lib.resource)->m_Names);
    }
    // Dropped from a library LoadTemplate added, a shape is marked with the library's number.
    DropEveryItem(BuiltInLibraries().back().resource);
}
