// Gallery items dragged out of the real template bar onto the view, over a library of the test's
// own: an ordinary template, a shape with connection points, page backgrounds and items that give
// no shape, a drop over a region frame, and a drag of another control's gallery.

#include "view_input_fixture.h"

#include "document/library_file.h"
#include "shapes/back_obj.h"
#include "shapes/clip_obj.h"
#include "shapes/ctrl_pt.h"
#include "shapes/ddb_obj.h"
#include "support/doc_test_support.h"
#include "support/library_test_support.h"
#include "support/style_test_support.h"
#include "support/tool_state_print.h"

#include <cstdlib>
#include <filesystem>

using doc_test::TempDir;

namespace {

enum Item { kBox, kPicture, kSky, kNoBackground, kNoCopy, kGroup, kItemCount };
constexpr int kLibraryId = 7;

// The members of the group item, each by centre (X, Y) and size.
std::vector<Gdiplus::RectF> GroupMembers()
{
    return {{20, 15, 40, 30}, {70, 45, 20, 30}};
}

// The library, written by the library's own writer: what is tested here is the drop.
std::vector<BYTE> TestLibrary()
{
    CLibraryFile library;
    library.m_Name = "T";
    library.m_Images.resize(kItemCount);
    library.m_Names = {"box", "picture", "sky", "none", "plain", "group"};
    auto* box = new CVectorRect;
    box->SetPosition(Gdiplus::PointF(20, 15), 40, 30, 0);
    // A picture shape (here without its picture) takes glue at the middles of its edges.
    auto* picture = new CDdbObj;
    picture->SetPosition(Gdiplus::PointF(10, 10), 20, 20, 0);
    auto* sky = new CBackObj;
    sky->FileName = "Blue Sky.emf";
    auto* none = new CBackObj;
    none->FileName = "0.emf";
    // A group of two rectangles, 80 x 60 at (40, 30).
    auto* group = new CPackObj(CPoint(0, 0), CPoint(0, 0));
    for (const Gdiplus::RectF& r : GroupMembers()) {
        auto* member = new CVectorRect;
        member->SetPosition(Gdiplus::PointF(r.X, r.Y), r.Width, r.Height, 0);
        group->AppendMember(member);
    }
    group->AssignPackCode();
    group->SetPosition(Gdiplus::PointF(40, 30), 80, 60, 0);
    group->GetBounds(nullptr, TRUE);
    for (CBaseObj* t : std::initializer_list<CBaseObj*>{box, picture, sky, none, new CBaseObj, group})
        library.m_Templates.AddTail(t);
    return doc_test::Stored([&](CArchive& ar) { library.Serialize(ar); });
}

// The visibility of every connection point of a shape.
std::vector<int> PointVisibility(CBaseObj* shape)
{
    std::vector<int> out;
    if (auto* extended = dynamic_cast<CExtendObj*>(shape))
        for (POSITION pos = extended->ConnectCpt.GetHeadPosition(); pos;)
            out.push_back(extended->ConnectCpt.GetNext(pos)->GetVisible());
    return out;
}

} // namespace

class ViewGalleryDropTest : public ViewInputTest {
public:
    void SetUp() override
    {
        std::filesystem::create_directory(system.File("Libraries"));
        doc_test::WriteBytes(system.File("Libraries/t.fcl"), TestLibrary());
        doc_test::WriteText(system.File("Config.xml"),
                            library_test::Config(library_test::Entry("7", "T", "Libraries\\t.fcl")));
        systemDir.Set(system.Path());
        ViewInputTest::SetUp();
        ASSERT_NE(Bar().GetCurrentLibrary(), nullptr);
        ASSERT_EQ(Bar().GetCurrentLibraryId(), kLibraryId);
        ASSERT_EQ(Gallery().GetItemCount(), int(kItemCount));
    }
    void TearDown() override
    {
        ViewInputTest::TearDown();
        systemDir.Restore();
    }
    CTemplateBar& Bar() { return Frame()->GetTemplateBar(); }
    CQmListCtrl& Gallery() { return Bar().GetGallery(); }

    // Presses on a gallery item's icon and drags it to a screen point; before lets go, runs the
    // step given (the drag still pending) and releases there.
    void DropFrom(CQmListCtrl& gallery, int item, CPoint screen, const std::function<void()>& before = {})
    {
        gallery.EnsureVisible(item, FALSE);
        CRect icon;
        ASSERT_TRUE(gallery.GetItemRect(item, &icon, LVIR_ICON));
        CPoint press = icon.CenterPoint();
        gallery.ClientToScreen(&press);
        vistrel::InputMouseMove(press);
        vistrel::InputMouseDown(vistrel::MouseButton::Left, press);
        vistrel::InputMouseMove(press + CPoint(10, 0));
        vistrel::InputMouseMove(screen);
        ASSERT_TRUE(gallery.IsDragging());
        ASSERT_EQ(gallery.GetDragItem(), item);
        if (before)
            before();
        vistrel::InputMouseUp(vistrel::MouseButton::Left, screen);
        vistrel::PumpMessages();
        backend->AdvanceClock(1000);
        EXPECT_FALSE(gallery.IsDragging());
    }
    void Drop(int item, CPoint page, const std::function<void()>& before = {})
    {
        DropFrom(Gallery(), item, Screen(page), before);
    }

    TempDir system;
    doc_test::ScopedEnv systemDir{"VISTREL_SYSTEM_DIR"};
};

TEST_F(ViewGalleryDropTest, AnItemLandsCentredSizedByTheZoomAndSelected)
{
    View()->SetZoom(2.0f);
    View()->ScrollToPosition(CPoint(0, 0));
    const size_t steps = Steps();
    const auto before = Shapes();
    // Dropped onto the rectangle a: the new shape comes on top of it and alone is selected.
    const CPoint at(int(a->CenterX), int(a->CenterY));
    Drop(kBox, at);
    ASSERT_EQ(Shapes().size(), before.size() + 1);
    CBaseObj* c = Shapes().back();
    EXPECT_EQ(c->ClassName, "CVectorRect");
    EXPECT_EQ(View()->GetSelection(), std::vector<CBaseObj*>{c});
    EXPECT_FLOAT_EQ(c->Width, 80);
    EXPECT_FLOAT_EQ(c->Height, 60);
    EXPECT_FLOAT_EQ(c->CenterX, float(at.x));
    EXPECT_FLOAT_EQ(c->CenterY, float(at.y));
    EXPECT_EQ(c->GetTemplateInfo(), "7,0");
    TEXTINFO text;
    c->GetTextInfo(&text);
    EXPECT_EQ(text.FontName, View()->DefaultText.FontName);
    EXPECT_EQ(text.FontSize, View()->DefaultText.FontSize);
    EXPECT_EQ(text.Color, View()->DefaultText.Color);
    // Every drop records the one step the drop has.
    EXPECT_EQ(LastStep(), "Add Background");
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(View()->ActionState, ToolState::Idle);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

// A group dropped at a zoom other than 100 % is sized by the zoom as a whole: its members follow
// the frame, placed and sized as they stood within it, so the frame it is saved with spans them;
// a zoom back to 100 % gives the item's own sizes again.
TEST_F(ViewGalleryDropTest, AGroupDroppedAtAZoomCarriesItsMembers)
{
    for (float zoom : {2.0f, 0.5f}) {
        SCOPED_TRACE(zoom);
        View()->SetZoom(zoom);
        View()->ScrollToPosition(CPoint(0, 0));
        const CPoint at(200, 150);
        Drop(kGroup, at);
        auto* group = dynamic_cast<CPackObj*>(Shapes().back());
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->GetMemberCount(), 2);
        EXPECT_EQ(group->GetTemplateInfo(), "7,5");
        auto expectPlaced = [&](float z, Gdiplus::PointF centre) {
            EXPECT_FLOAT_EQ(group->Width, 80 * z);
            EXPECT_FLOAT_EQ(group->Height, 60 * z);
            EXPECT_FLOAT_EQ(group->CenterX, centre.X);
            EXPECT_FLOAT_EQ(group->CenterY, centre.Y);
            Gdiplus::RectF span;
            for (int i = 0; i < 2; ++i) {
                const Gdiplus::RectF item = GroupMembers()[size_t(i)];
                const CBaseObj* m = group->GetMember(i);
                EXPECT_NEAR(m->CenterX, centre.X + (item.X - 40) * z, 1e-3) << i;
                EXPECT_NEAR(m->CenterY, centre.Y + (item.Y - 30) * z, 1e-3) << i;
                EXPECT_NEAR(m->Width, item.Width * z, 1e-3) << i;
                EXPECT_NEAR(m->Height, item.Height * z, 1e-3) << i;
                const Gdiplus::RectF r(m->CenterX - m->Width / 2, m->CenterY - m->Height / 2, m->Width, m->Height);
                if (i == 0)
                    span = r;
                else
                    Gdiplus::RectF::Union(span, span, r);
            }
            EXPECT_NEAR(group->Frame.X, span.X, 1e-3);
            EXPECT_NEAR(group->Frame.Y, span.Y, 1e-3);
            EXPECT_NEAR(group->Frame.Width, span.Width, 1e-3);
            EXPECT_NEAR(group->Frame.Height, span.Height, 1e-3);
        };
        expectPlaced(zoom, Gdiplus::PointF(float(at.x), float(at.y)));
        Call("ZoomView", {F(1.0f)});
        expectPlaced(1, Gdiplus::PointF(group->CenterX, group->CenterY));
    }
}

TEST_F(ViewGalleryDropTest, ConnectionPointsAreHiddenWhileTheViewHidesThem)
{
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        if (bool(View()->ViewFlags & 0x2) != shown)
            View()->ToggleConnectPoints();
        Drop(kPicture, {150, 150});
        CBaseObj* c = Shapes().back();
        ASSERT_EQ(c->TypeCode, DWORD(TYPE_DDB));
        EXPECT_EQ(c->GetTemplateInfo(), "7,1");
        const std::vector<int> visibility = PointVisibility(c);
        ASSERT_FALSE(visibility.empty());
        EXPECT_EQ(visibility, std::vector<int>(visibility.size(), shown ? 1 : 2));
    }
}

TEST_F(ViewGalleryDropTest, BackgroundItemsReplaceOrRemoveThePageBackground)
{
    const auto shapes = Shapes();
    struct Step {
        int item;
        const char* background; // the file name of the background after the drop, null: none
    } script[] = {{kSky, "Blue Sky.emf"}, {kSky, "Blue Sky.emf"}, {kNoBackground, nullptr}, {kNoBackground, nullptr}};
    CBackObj* previous = nullptr;
    for (const Step& s : script) {
        SCOPED_TRACE(s.item);
        const size_t steps = Steps();
        Drop(s.item, {150, 150});
        // Never a shape of the list; the step is recorded all the same.
        EXPECT_EQ(Shapes(), shapes);
        EXPECT_EQ(LastStep(), "Add Background");
        EXPECT_EQ(Steps(), steps + 1);
        CBackObj* now = View()->BackgroundShape;
        if (!s.background) {
            EXPECT_EQ(now, nullptr);
            continue;
        }
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->FileName, s.background);
        EXPECT_EQ(now->GetTemplateInfo(), "7,2");
        // A new copy each time over the zoomed page (the old one freed, as the sanitizer build sees).
        EXPECT_NE(now, previous);
        EXPECT_FLOAT_EQ(now->Width, Doc()->m_PageInfo.PageWidth * Doc()->GetZoom());
        EXPECT_FLOAT_EQ(now->Height, Doc()->m_PageInfo.PageHeight * Doc()->GetZoom());
        previous = now;
    }
    // A background that stays is freed with the view.
    Drop(kSky, {150, 150});
    EXPECT_NE(View()->BackgroundShape, nullptr);
}

TEST_F(ViewGalleryDropTest, ADropOverARegionFrameTakesTheFrameAway)
{
    View()->OnCmdMsg(CKanvoView::kSaveRegionToolCommand, CN_COMMAND, nullptr, nullptr);
    Drag({100, 100}, {300, 200});
    ASSERT_EQ(View()->ActionState, ToolState::RegionShown);
    ASSERT_NE(View()->SelectedRegionFrame(), nullptr);
    Drop(kBox, {200, 150});
    for (CBaseObj* s : Shapes())
        EXPECT_NE(s->TypeCode, DWORD(TYPE_CLIP));
    EXPECT_EQ(Shapes().size(), 3u);
    EXPECT_EQ(Shapes().back()->GetTemplateInfo(), "7,0");
    EXPECT_EQ(View()->ActionState, ToolState::Idle);
    EXPECT_EQ(View()->ToolId, 1);
    // The frame's timer went with it: ticks animate nothing.
    EXPECT_EQ(View()->SelectedRegionFrame(), nullptr);
}

// A drop that gives no shape adds nothing, records nothing and leaves no drag pending.
TEST_F(ViewGalleryDropTest, ADropThatGivesNoShapeChangesNothing)
{
    struct Case {
        const char* name;
        int item;
        std::function<void(ViewGalleryDropTest&)> meanwhile; // while the drag is pending
    };
    CLibraryFile* library = nullptr;
    const Case cases[] = {
        {"an index outside the library", kBox, [](ViewGalleryDropTest& t) { t.Gallery().m_nItem = kItemCount; }},
        {"a negative index", kBox, [](ViewGalleryDropTest& t) { t.Gallery().m_nItem = -1; }},
        {"an item without a copy", kNoCopy, {}},
        {"no open library", kBox,
         [&library](ViewGalleryDropTest& t) {
             library = t.Bar().m_pLibrary;
             t.Bar().m_pLibrary = nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shapes = Shapes();
        const size_t steps = Steps();
        Drop(c.item, {150, 150}, c.meanwhile ? std::function<void()>([&] { c.meanwhile(*this); }) : nullptr);
        if (library) {
            Bar().m_pLibrary = library;
            library = nullptr;
        }
        EXPECT_EQ(Shapes(), shapes);
        EXPECT_EQ(Steps(), steps);
        EXPECT_EQ(View()->BackgroundShape, nullptr);
    }
}

// Another control's gallery released over this view drops into neither control.
TEST_F(ViewGalleryDropTest, AnotherControlsDragInsertsNothing)
{
    CWnd host2;
    ASSERT_TRUE(host2.CreateEx(0, nullptr, "host2", WS_OVERLAPPEDWINDOW, CRect(0, 620, 900, 1220), nullptr, 0));
    IDispatch* dispatch = NewControl();
    ASSERT_NE(dispatch, nullptr);
    auto* second = static_cast<CVistrelCtrl*>(static_cast<COleControl*>(dispatch));
    SIZE extent{};
    second->GetExtent(&extent);
    ASSERT_EQ(second->Activate(&host2, CRect(0, 0, extent.cx, extent.cy)), S_OK);
    host2.ShowWindow(SW_SHOW);
    vistrel::PumpMessages();
    CQmListCtrl& gallery2 = second->GetMainFrame()->GetTemplateBar().GetGallery();
    ASSERT_EQ(gallery2.GetItemCount(), int(kItemCount));

    const auto shapes = Shapes();
    const size_t steps = Steps(), steps2 = second->GetKanvoDoc()->GetUndoStack().GetUndoList().size();
    DropFrom(gallery2, kBox, Screen({150, 150}));
    EXPECT_EQ(Shapes(), shapes);
    EXPECT_EQ(Steps(), steps);
    EXPECT_TRUE(second->GetKanvoDoc()->GetShapeList().empty());
    EXPECT_EQ(second->GetKanvoDoc()->GetUndoStack().GetUndoList().size(), steps2);
    // This view's own gallery still drops.
    Drop(kBox, {150, 150});
    EXPECT_EQ(Shapes().size(), shapes.size() + 1);

    dispatch->Release();
    host2.DestroyWindow();
}
