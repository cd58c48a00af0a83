// The arrange and flip commands on a control made as a container makes it: their update
// handlers, Group and Ungroup with the drawing order and pack codes, the stacking moves, the
// quarter turns, the nudges, the page centring with a glued connector, and mirrored pictures.
// Commands go along the frame's route as menus and keys send them, or to the handlers directly.

#include "command_enable_probe.h"
#include "view_input_fixture.h"

#include "lines/connect_line.h"
#include "parametric/srect.h"
#include "shapes/ddb_obj.h"
#include "shapes/meta_obj.h"
#include "shapes/vector_rect.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The six colours of the picture, rows top to bottom.
constexpr uint32_t kPicture[2][3] = {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, {0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF}};

// A 24-bit BMP file of 3 x 2 pixels, bottom row first, each row padded to 12 bytes.
std::vector<uint8_t> PictureFile()
{
    std::vector<uint8_t> f;
    auto u16 = [&](uint16_t v) {
        f.push_back(uint8_t(v));
        f.push_back(uint8_t(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(uint16_t(v));
        u16(uint16_t(v >> 16));
    };
    f.push_back('B');
    f.push_back('M');
    u32(54 + 24); // file size
    u32(0);
    u32(54); // pixel offset
    u32(40); // info header
    u32(3);
    u32(2);
    u16(1);
    u16(24);
    u32(0); // no compression
    u32(24);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (int row = 1; row >= 0; --row) {
        for (int x = 0; x < 3; ++x) {
            const uint32_t c = kPicture[row][x];
            f.push_back(uint8_t(c));       // blue
            f.push_back(uint8_t(c >> 8));  // green
            f.push_back(uint8_t(c >> 16)); // red
        }
        f.insert(f.end(), 3, 0);
    }
    return f;
}

// The picture's pixels, rows top to bottom.
std::vector<std::vector<uint32_t>> PixelsOf(CDdbObj* picture)
{
    std::vector<std::vector<uint32_t>> rows;
    Gdiplus::Bitmap* bitmap = picture ? picture->GetBitmap() : nullptr;
    if (!bitmap)
        return rows;
    for (unsigned y = 0; y < bitmap->GetHeight(); ++y) {
        rows.emplace_back();
        for (unsigned x = 0; x < bitmap->GetWidth(); ++x) {
            Gdiplus::Color c;
            bitmap->GetPixel(int(x), int(y), &c);
            rows.back().push_back(c.GetValue());
        }
    }
    return rows;
}

std::vector<std::vector<uint32_t>> Mirrored(bool horizontal)
{
    std::vector<std::vector<uint32_t>> rows(2, std::vector<uint32_t>(3));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            rows[y][x] = horizontal ? kPicture[y][2 - x] : kPicture[1 - y][x];
    return rows;
}

std::vector<std::vector<uint32_t>> Original()
{
    return {{kPicture[0][0], kPicture[0][1], kPicture[0][2]}, {kPicture[1][0], kPicture[1][1], kPicture[1][2]}};
}

} // namespace

class ViewArrangeTest : public ViewInputTest {
protected:
    void SetUp() override
    {
        ViewInputTest::SetUp();
        // A third rectangle overlapping b; a stays apart from both.
        c = AddRect(560, 330, 100, 60);
    }
    void SelectAll(std::vector<CBaseObj*> shapes)
    {
        View()->DeselectAll();
        for (size_t i = 0; i < shapes.size(); ++i)
            View()->Select(shapes[i], i > 0);
        if (shapes.size() > 1)
            View()->BuildMultiSelection(FALSE);
    }
    CImageObj* AddPicture(float cx, float cy)
    {
        const fs::path path = fs::path(testing::TempDir()) / "arrange_picture.bmp";
        const std::vector<uint8_t> bytes = PictureFile();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        auto* p = new CImageObj;
        Doc()->AddObject(p);
        EXPECT_TRUE(p->LoadFromFile(path.string().c_str()));
        p->SetPosition(Gdiplus::PointF(cx, cy), 60, 40, 0);
        Doc()->GetUndoStack().AddAction("Insert Image");
        return p;
    }
    // Two predefined rectangles, p at (300, 150) and q at (500, 150), and a smart connector drawn
    // with its tool from p's right point to q's left point.
    CSRect* AddTarget(float cx, float cy)
    {
        auto* t = new CSRect;
        Doc()->AddObject(t);
        t->SetPosition(Gdiplus::PointF(cx, cy), 100, 60, 1);
        t->InitParts();
        return t;
    }
    CConnectLine* GlueConnector()
    {
        p = AddTarget(300, 150);
        q = AddTarget(500, 150);
        Command(CKanvoView::kConnectorToolCommand);
        Drag(CPoint(350, 150), CPoint(450, 150));
        Command(CKanvoView::kSelectToolCommand);
        auto* line = dynamic_cast<CConnectLine*>(Shapes().back());
        EXPECT_NE(line, nullptr);
        if (line) {
            EXPECT_EQ(line->StartRec.ObjID, p->ObjectId);
            EXPECT_EQ(line->EndRec.ObjID, q->ObjectId);
        }
        View()->DeselectAll();
        return line;
    }
    std::vector<int> Order()
    {
        std::vector<int> ids;
        for (CBaseObj* s : Shapes())
            ids.push_back(s->ObjectId);
        return ids;
    }

    CVectorRect* c = nullptr;
    CSRect* p = nullptr;
    CSRect* q = nullptr;
};

TEST_F(ViewArrangeTest, UpdateHandlersFollowTheSelection)
{
    CImageObj* picture = AddPicture(200, 500);
    CImageObj* picture2 = AddPicture(300, 500);
    auto* meta = new CMetaObj;
    Doc()->AddObject(meta);
    meta->SetPosition(Gdiplus::PointF(400, 500), 50, 50, 0);
    CVectorRect* member = AddRect(700, 100, 40, 40);
    CPackObj* group = GroupAlone(member);

    // Group, Ungroup, Rotate L/R, Flip H/V, the four stacking commands, a nudge.
    const UINT ids[] = {32870, 32871, 32872, 32873, 32874, 32875, 32876, 32877, 32878, 32879, 32882, 32885};
    struct Row {
        const char* what;
        std::vector<CBaseObj*> selected;
        bool gather;
        std::vector<int> enabled;
    };
    const Row rows[] = {
        {"nothing", {}, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"one shape", {a}, false, {0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1}},
        {"a group", {group}, false, {0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1}},
        {"a multiple selection", {a, b}, true, {1, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1}},
        {"two listed shapes", {a, group}, false, {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1}},
        {"one picture", {picture}, false, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"two pictures", {picture, picture2}, true, {1, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1}},
        {"a metafile", {meta}, false, {0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1}},
    };
    for (const Row& row : rows) {
        View()->DeselectAll();
        for (size_t i = 0; i < row.selected.size(); ++i)
            View()->Select(row.selected[i], i > 0);
        if (row.gather)
            View()->BuildMultiSelection(FALSE);
        for (size_t i = 0; i < std::size(ids); ++i)
            EXPECT_EQ(MenuEnabled(View(), ids[i]), row.enabled[i]) << row.what << " " << ids[i];
    }
}

TEST_F(ViewArrangeTest, GroupTakesTheSelectionsPlaceAndUngroupGivesTheMembersBack)
{
    CConnectLine* line = GlueConnector();
    ASSERT_NE(line, nullptr);
    const std::vector<int> before = Order();
    ASSERT_EQ(before,
              (std::vector<int>{a->ObjectId, b->ObjectId, c->ObjectId, p->ObjectId, q->ObjectId, line->ObjectId}));
    // One plain shape: greyed, and the command changes nothing and records nothing.
    View()->Select(a, FALSE);
    size_t steps = Steps();
    Command(32870);
    View()->GroupSelection();
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Order(), before);
    // Three shapes by menu and key.
    SelectAll({p, q, c});
    CBaseObj* multiple = View()->Selection.GetHead();
    const int multiplePlace = int(Shapes().size()) - 1;
    ASSERT_EQ(Shapes()[size_t(multiplePlace)], multiple);
    Key({VK_CONTROL, VK_SHIFT}, 'G');
    ASSERT_EQ(View()->Selection.GetCount(), 1);
    auto* group = dynamic_cast<CPackObj*>(View()->Selection.GetHead());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetTypeCode(), DWORD(TYPE_PACK));
    EXPECT_EQ(Shapes()[size_t(multiplePlace)], group);
    EXPECT_EQ(Shapes().size(), 4u);
    // Members in the selection's member order (ascending z).
    EXPECT_EQ(group->GetMembers(), (std::vector<CBaseObj*>{c, p, q}));
    EXPECT_NE(group->PackCode, 0);
    for (CBaseObj* m : std::vector<CBaseObj*>{p, q, c}) {
        EXPECT_EQ(m->PackCode, group->PackCode);
        EXPECT_TRUE(m->SelectState & SELECT_GROUP_MEMBER);
        EXPECT_FALSE(m->SelectState & (SELECT_MULSEL_MEMBER | SELECT_MULSEL_ANCHOR));
    }
    EXPECT_EQ(line->StartRec.PackCode, group->PackCode);
    EXPECT_EQ(line->EndRec.PackCode, group->PackCode);
    EXPECT_EQ(LastStep(), "Group Shapes");
    EXPECT_TRUE(Doc()->IsInZOrder());
    // Ungroup by key: one multiple selection of the members, the step named.
    Key({VK_CONTROL, VK_SHIFT}, 'U');
    EXPECT_EQ(Members(), (std::vector<CBaseObj*>{c, p, q}));
    EXPECT_EQ(LastStep(), "Ungroup shape");
    // Dissolved, the members stand where the group was drawn, in member order.
    View()->DeselectAll();
    EXPECT_EQ(p->PackCode, 0);
    EXPECT_EQ(line->StartRec.PackCode, 0);
    EXPECT_EQ(Order(),
              (std::vector<int>{a->ObjectId, b->ObjectId, line->ObjectId, c->ObjectId, p->ObjectId, q->ObjectId}));
    // Called directly with no group, Ungroup still records.
    steps = Steps();
    View()->UngroupSelection();
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastStep(), "Ungroup shape");
}

namespace {

// Levels of groups, counted down the first member that is a group.
int GroupLevels(CBaseObj* shape)
{
    int levels = 0;
    for (CPackObj* g = CPackObj::AsPack(shape); g;) {
        ++levels;
        CPackObj* inner = nullptr;
        for (CBaseObj* m : g->GetMembers())
            if (!inner)
                inner = CPackObj::AsPack(m);
        g = inner;
    }
    return levels;
}

} // namespace

// Grouping, again and again, the last group with one more rectangle goes as deep as the readers
// follow and no deeper; the drawing, also with that group in a multiple selection, reads back
// whole from both formats.
TEST_F(ViewArrangeTest, GroupingStopsAtTheDepthTheReadersFollow)
{
    CBaseObj* top = a;
    int made = 0;
    for (int i = 0; i < 40; ++i) {
        CVectorRect* r = AddRect(100 + 10 * float(i), 500, 8, 8);
        SelectAll({top, r});
        const size_t steps = Steps();
        Command(32870);
        if (Steps() == steps) {
            // Refused: greyed, nothing changed, the rectangle left on its own.
            EXPECT_EQ(MenuEnabled(View(), 32870), 0) << i;
            EXPECT_EQ(Members(), (std::vector<CBaseObj*>{top, r})) << i;
            continue;
        }
        ++made;
        top = View()->Selection.GetHead();
    }
    EXPECT_EQ(made, CPackObj::kMaxNesting);
    EXPECT_EQ(GroupLevels(top), CPackObj::kMaxNesting);

    SelectAll({top, b});
    const size_t leaves = CPackObj::CollectLeafShapes(Shapes()).size();
    EXPECT_EQ(leaves, 3u + 40u);
    const fs::path dir = fs::path(testing::TempDir()) / "arrange_depth";
    fs::create_directories(dir);
    for (const char* name : {"deep.kvd", "deep.xml"}) {
        const std::string path = (dir / name).string();
        ASSERT_TRUE(Doc()->SaveDocument(path.c_str())) << name;
        CKanvoDoc back;
        ASSERT_TRUE(back.OnOpenDocument(path.c_str())) << name;
        EXPECT_EQ(CPackObj::CollectLeafShapes(back.GetShapeList()).size(), leaves) << name;
    }
    fs::remove_all(dir);
}

TEST_F(ViewArrangeTest, GroupAndUngroupKeepTheDrawingOrder)
{
    // a, b, c, then d in front of all.
    CVectorRect* d = AddRect(100, 100, 40, 40);
    const std::vector<int> before = Order();
    SelectAll({a, c});
    View()->GroupSelection();
    View()->DeselectAll();
    // The group is drawn where the multiple selection was: in front.
    EXPECT_EQ(Shapes().back()->GetTypeCode(), DWORD(TYPE_PACK));
    View()->Select(Shapes().back(), FALSE);
    View()->UngroupSelection();
    View()->DeselectAll();
    EXPECT_EQ(Order(), (std::vector<int>{b->ObjectId, d->ObjectId, a->ObjectId, c->ObjectId}));
    EXPECT_NE(Order(), before);
}

TEST_F(ViewArrangeTest, StackingMovesTheShapeAndKeepsItThere)
{
    // a apart; b and c overlap; e overlaps c, drawn last.
    CVectorRect* e = AddRect(600, 350, 40, 40);
    const int A = a->ObjectId, B = b->ObjectId, C = c->ObjectId, E = e->ObjectId;
    struct Case {
        UINT command;
        CBaseObj* shape;
        std::vector<int> order; // empty: no move, no step
    };
    const Case cases[] = {
        {32876, b, {A, C, E, B}}, {32877, e, {E, A, B, C}}, {32878, b, {A, C, B, E}}, {32879, e, {A, B, E, C}},
        {32878, e, {}},           {32879, b, {}},           {32878, a, {}},           {32879, a, {}},
    };
    Doc()->m_PageInfo.SnapMode = "snapgrid";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.command);
        // From the same start each time.
        for (CBaseObj* s : {static_cast<CBaseObj*>(a), static_cast<CBaseObj*>(b), static_cast<CBaseObj*>(c),
                            static_cast<CBaseObj*>(e)}) {
            Doc()->GetObjects().RemoveAt(Doc()->GetObjects().Find(s));
            Doc()->GetObjects().AddTail(s);
        }
        View()->Select(k.shape, FALSE);
        const size_t steps = Steps();
        Command(k.command);
        if (k.order.empty()) {
            EXPECT_EQ(Order(), (std::vector<int>{A, B, C, E}));
            EXPECT_EQ(Steps(), steps);
        } else {
            EXPECT_EQ(Order(), k.order);
            EXPECT_EQ(LastStep(), "Adjust Shape Order");
            EXPECT_TRUE(Doc()->IsInZOrder());
        }
        EXPECT_EQ(Doc()->m_PageInfo.SnapMode, "snapgrid");
    }
    // Brought to front, b stays in front after a multiple selection that holds it is dissolved.
    View()->Select(b, FALSE);
    Command(32876);
    SelectAll({a, b});
    View()->DeselectAll();
    EXPECT_EQ(Shapes().back(), b);
}

TEST_F(ViewArrangeTest, QuarterTurnsAboutTheMovedPivotStoreTheTurnedBounds)
{
    // a's pivot moved to its top-left corner (250, 270).
    a->FrameHandles[9].SetPos(250, 270);
    View()->Select(a, FALSE);
    Key({VK_CONTROL}, 'R');
    EXPECT_EQ(LastStep(), "Right Rotate Shape");
    EXPECT_FLOAT_EQ(a->Angle, 90.0f);
    // The centre (300, 300) turned clockwise about (250, 270): (220, 320).
    EXPECT_NEAR(a->CenterX, 220.0f, 1e-3);
    EXPECT_NEAR(a->CenterY, 320.0f, 1e-3);
    // The turned outline spans x 190..250, y 270..370: a band round it selects it.
    View()->DeselectAll();
    View()->SelectInRect(CRect(185, 265, 255, 375));
    EXPECT_EQ(View()->GetSelection(), std::vector<CBaseObj*>{a});
    Key({VK_CONTROL}, 'L');
    EXPECT_EQ(LastStep(), "Left Rotate Shape");
    EXPECT_NEAR(a->Angle, 0.0f, 1e-3);
    EXPECT_NEAR(a->CenterX, 300.0f, 1e-3);
    // A multiple selection turns its members.
    SelectAll({b, c});
    View()->RotateSelectionRight();
    View()->DeselectAll();
    EXPECT_FLOAT_EQ(b->Angle, 90.0f);
    EXPECT_FLOAT_EQ(c->Angle, 90.0f);
}

TEST_F(ViewArrangeTest, NudgeMethodsMoveByTheirPairing)
{
    View()->Select(a, FALSE);
    struct Case {
        const char* method;
        float dx, dy;
    };
    for (const Case& k :
         {Case{"NudgeUp", -1, 0}, Case{"NudgeDown", 1, 0}, Case{"NudgeLeft", 0, -1}, Case{"NudgeRight", 0, 1}}) {
        const float x = a->CenterX, y = a->CenterY;
        const size_t steps = Steps();
        Call(k.method);
        EXPECT_FLOAT_EQ(a->CenterX - x, k.dx) << k.method;
        EXPECT_FLOAT_EQ(a->CenterY - y, k.dy) << k.method;
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_EQ(LastStep(), "Move");
    }
    // SendToHigherLayer sends back; SendToLowerLayer brings forward.
    View()->Select(c, FALSE);
    Call("SendToHigherLayer");
    EXPECT_EQ(Order(), (std::vector<int>{a->ObjectId, c->ObjectId, b->ObjectId}));
    Call("SendToLowerLayer");
    EXPECT_EQ(Order(), (std::vector<int>{a->ObjectId, b->ObjectId, c->ObjectId}));
    Call("SendToBottomLayer");
    EXPECT_EQ(Shapes().front(), c);
    Call("SendToTopLayer");
    EXPECT_EQ(Shapes().back(), c);
}

// The methods by id that move or size a shape take its glued connector along, as the view's own
// moves do: both ends stay on the connection points they are glued to.
TEST_F(ViewArrangeTest, MovesAndSizesByIdTakeGluedConnectorsAlong)
{
    CConnectLine* line = GlueConnector();
    ASSERT_NE(line, nullptr);
    const CPoint scroll = View()->GetScrollPosition();
    struct Case {
        const char* method;
        std::vector<VARIANT> args; // after the id
    } cases[] = {
        {"MoveTo", {F(float(250 - scroll.x)), F(float(100 - scroll.y))}},
        {"MoveOffset", {F(-20), F(30)}},
        {"ScaleItem", {F(140), F(90)}},
        {"ScaleItem2", {F(-20), F(10)}},
        {"ScaleItem3", {F(0.5f), F(2)}},
    };
    for (const Case& c : cases)
        for (CSRect* moved : {p, q}) {
            SCOPED_TRACE(std::string(c.method) + (moved == p ? " start" : " end"));
            const float cx = moved->CenterX, cy = moved->CenterY, w = moved->Width;
            std::vector<VARIANT> args{L(moved->ObjectId)};
            args.insert(args.end(), c.args.begin(), c.args.end());
            Call(c.method, args);
            EXPECT_TRUE(moved->CenterX != cx || moved->CenterY != cy || moved->Width != w) << "nothing changed";
            const Gdiplus::PointF start = p->GetConnectPointPos(nullptr, line->StartRec.Index);
            const Gdiplus::PointF end = q->GetConnectPointPos(nullptr, line->EndRec.Index);
            EXPECT_NEAR(line->GetStartPos().X, start.X, 1e-3);
            EXPECT_NEAR(line->GetStartPos().Y, start.Y, 1e-3);
            EXPECT_NEAR(line->GetEndPos().X, end.X, 1e-3);
            EXPECT_NEAR(line->GetEndPos().Y, end.Y, 1e-3);
        }
}

// A group or the multiple selection sized by id takes the connector glued to a member along, in
// it or outside it: the glued ends stay on the members' connection points, wherever the members
// went, and through a zoom there and back after.
TEST_F(ViewArrangeTest, SizesOfAGroupByIdTakeTheConnectorsGluedToMembersAlong)
{
    CConnectLine* line = GlueConnector();
    ASSERT_NE(line, nullptr);
    auto expectGlued = [&] {
        const Gdiplus::PointF start = p->GetConnectPointPos(nullptr, line->StartRec.Index);
        EXPECT_NEAR(line->GetStartPos().X, start.X, 1e-3);
        EXPECT_NEAR(line->GetStartPos().Y, start.Y, 1e-3);
        const Gdiplus::PointF end = q->GetConnectPointPos(nullptr, line->EndRec.Index);
        EXPECT_NEAR(line->GetEndPos().X, end.X, 1e-3);
        EXPECT_NEAR(line->GetEndPos().Y, end.Y, 1e-3);
    };
    const struct {
        const char* what;
        std::vector<CBaseObj*> members;
        bool grouped;
    } cases[] = {
        {"group", {p, c}, true},
        {"multiple selection", {p, c}, false},
        {"group holding the connector", {p, q, line}, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        SelectAll(k.members);
        if (k.grouped)
            Command(32870);
        ASSERT_EQ(View()->Selection.GetCount(), 1);
        CBaseObj* holder = View()->Selection.GetHead();
        const float x = p->CenterX, w = p->Width;
        Call("ScaleItem3", {L(holder->ObjectId), F(0.5f), F(2)});
        EXPECT_NEAR(p->Width, w * 0.5f, 1e-3);
        EXPECT_NE(p->CenterX, x);
        expectGlued();
        Call("ZoomView", {F(2.0f)});
        Call("ZoomView", {F(1.0f)});
        expectGlued();
        if (k.grouped)
            Command(32871);
        View()->DeselectAll();
    }
}

// Same width, same height and same size on a multiple selection that holds a group: the group's
// frame takes the anchor's size about its centre and its members follow it, placed and sized as
// they were within it; the connector glued to a member stays on its point, and the frame the group
// is saved with spans the members, through a zoom there and back too. The view's command records
// its one step, which undoes all of it; the methods record none.
TEST_F(ViewArrangeTest, SameSizeOnASelectionHoldingAGroupCarriesTheMembers)
{
    CConnectLine* line = GlueConnector();
    ASSERT_NE(line, nullptr);
    const struct {
        const char* what;
        float anchorWidth, anchorHeight; // the anchor a is sized to these first
        bool width, height, command;
    } cases[] = {
        {"AdjustSameWidth", 180, 60, true, false, false},
        {"AdjustSameHeight", 100, 300, false, true, false},
        {"same size command", 250, 90, true, true, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Call("ScaleItem", {L(a->ObjectId), F(k.anchorWidth), F(k.anchorHeight)});
        SelectAll({p, c});
        Command(32870);
        ASSERT_EQ(View()->Selection.GetCount(), 1);
        CBaseObj* group = View()->Selection.GetHead();
        ASSERT_EQ(group->TypeCode, DWORD(TYPE_PACK));
        SelectAll({group, a});
        auto* multiple = dynamic_cast<CMulSelObj*>(View()->Selection.GetHead());
        ASSERT_NE(multiple, nullptr);
        ASSERT_EQ(multiple->GetAnchor(), a);
        const float gx = group->CenterX, gy = group->CenterY, gw = group->Width, gh = group->Height;
        const float rx = k.width ? a->Width / group->Width : 1, ry = k.height ? a->Height / group->Height : 1;
        ASSERT_FALSE(rx == 1 && ry == 1);
        struct Placed {
            float cx, cy, w, h;
        };
        std::vector<Placed> want;
        for (CBaseObj* m : {static_cast<CBaseObj*>(p), static_cast<CBaseObj*>(c)})
            want.push_back({gx + (m->CenterX - gx) * rx, gy + (m->CenterY - gy) * ry, m->Width * rx, m->Height * ry});
        // Every shape's place and size, the groups' and their members' included, in sorted order.
        auto places = [&] {
            std::vector<std::array<float, 4>> out;
            std::vector<CBaseObj*> all = Shapes();
            for (size_t i = 0; i < all.size(); ++i) {
                CBaseObj* s = all[i];
                if (CPackObj* pack = CPackObj::AsPack(s))
                    for (CBaseObj* m : pack->GetMembers())
                        all.push_back(m);
                if (s->TypeCode != TYPE_MULSEL)
                    out.push_back({s->CenterX, s->CenterY, s->Width, s->Height});
            }
            std::sort(out.begin(), out.end());
            return out;
        };
        const auto before = places();
        const size_t steps = Steps();

        if (k.command)
            Command(CKanvoView::kAlignSameSizeCommand);
        else
            Call(k.what);

        EXPECT_EQ(Steps(), steps + (k.command ? 1 : 0));
        EXPECT_NEAR(group->Width, k.width ? a->Width : gw, 1e-3);
        EXPECT_NEAR(group->Height, k.height ? a->Height : gh, 1e-3);
        EXPECT_NEAR(group->CenterX, gx, 1e-3);
        EXPECT_NEAR(group->CenterY, gy, 1e-3);
        auto expectMembers = [&] {
            float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
            for (size_t i = 0; i < want.size(); ++i) {
                CBaseObj* m = i == 0 ? static_cast<CBaseObj*>(p) : c;
                EXPECT_NEAR(m->CenterX, want[i].cx, 1e-2) << i;
                EXPECT_NEAR(m->CenterY, want[i].cy, 1e-2) << i;
                EXPECT_NEAR(m->Width, want[i].w, 1e-2) << i;
                EXPECT_NEAR(m->Height, want[i].h, 1e-2) << i;
                left = std::min(left, want[i].cx - want[i].w / 2);
                right = std::max(right, want[i].cx + want[i].w / 2);
                top = std::min(top, want[i].cy - want[i].h / 2);
                bottom = std::max(bottom, want[i].cy + want[i].h / 2);
            }
            EXPECT_NEAR(group->Frame.X, left, 1e-2);
            EXPECT_NEAR(group->Frame.Y, top, 1e-2);
            EXPECT_NEAR(group->Frame.Width, right - left, 1e-2);
            EXPECT_NEAR(group->Frame.Height, bottom - top, 1e-2);
            const Gdiplus::PointF start = p->GetConnectPointPos(nullptr, line->StartRec.Index);
            EXPECT_NEAR(line->GetStartPos().X, start.X, 1e-2);
            EXPECT_NEAR(line->GetStartPos().Y, start.Y, 1e-2);
        };
        expectMembers();
        if (k.command) {
            Call("Undo", {S(1)});
            EXPECT_EQ(places(), before);
            break;
        }
        Call("ZoomView", {F(2.0f)});
        Call("ZoomView", {F(1.0f)});
        expectMembers();
        SelectAll({group});
        Command(32871);
        View()->DeselectAll();
    }
}

TEST_F(ViewArrangeTest, PageCentringMovesTheShapeAndItsGluedConnector)
{
    CConnectLine* line = GlueConnector();
    ASSERT_NE(line, nullptr);
    const Gdiplus::SizeF extent = Doc()->GetPageExtent();
    View()->Select(p, FALSE);
    const float wantX = float(int(extent.Width * 0.5f)), wantY = float(int(extent.Height * 0.5f));
    Call("AdjustPosVCenter");
    EXPECT_NEAR(p->CenterX, wantX, 1e-3) << extent.Width;
    EXPECT_NEAR(p->CenterY, 150.0f, 1e-3);
    EXPECT_EQ(LastStep(), "Align Shapes");
    Command(32809);
    EXPECT_NEAR(p->CenterY, wantY, 1e-3);
    // The glued start sits on p's connection point still.
    const Gdiplus::PointF at = p->GetConnectPointPos(nullptr, line->StartRec.Index);
    EXPECT_NEAR(line->GetStartPos().X, at.X, 1e-3);
    EXPECT_NEAR(line->GetStartPos().Y, at.Y, 1e-3);
    EXPECT_NEAR(at.X, wantX + 50, 1e-3);
    // Another alignment on one shape moves nothing but is recorded.
    const size_t steps = Steps();
    Command(32802);
    EXPECT_NEAR(p->CenterX, wantX, 1e-3);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastStep(), "Align Shapes");
    // On a multiple selection it aligns the members.
    SelectAll({b, c});
    Command(32805);
    View()->DeselectAll();
    EXPECT_NEAR(b->CenterY - b->Height / 2, c->CenterY - c->Height / 2, 1e-3);
}

TEST_F(ViewArrangeTest, AligningGluedShapesLeavesNoZeroLengthSegment)
{
    // One shape above and to the left of the other, a connector from the upper one's bottom point
    // to the lower one's top point: an elbow.
    p = AddTarget(250, 170);
    q = AddTarget(400, 450);
    Command(CKanvoView::kConnectorToolCommand);
    Drag(CPoint(250, 200), CPoint(400, 420));
    Command(CKanvoView::kSelectToolCommand);
    auto* line = dynamic_cast<CConnectLine*>(Shapes().back());
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->StartRec.ObjID, p->ObjectId);
    ASSERT_EQ(line->EndRec.ObjID, q->ObjectId);
    ASSERT_EQ(line->TempPT.size(), 4u);
    // Align Left puts both on one vertical: the route becomes one straight segment.
    SelectAll({p, q});
    Command(32802);
    View()->DeselectAll();
    ASSERT_FLOAT_EQ(p->CenterX, q->CenterX);
    const Gdiplus::PointF from = p->GetConnectPointPos(nullptr, line->StartRec.Index);
    const Gdiplus::PointF to = q->GetConnectPointPos(nullptr, line->EndRec.Index);
    const std::vector<Gdiplus::PointF>& route = line->TempPT;
    std::string text;
    for (const Gdiplus::PointF& at : route)
        text += "(" + std::to_string(at.X) + ", " + std::to_string(at.Y) + ") ";
    ASSERT_EQ(route.size(), 2u) << text;
    EXPECT_FLOAT_EQ(route.front().X, from.X);
    EXPECT_FLOAT_EQ(route.front().Y, from.Y);
    EXPECT_FLOAT_EQ(route.back().X, to.X);
    EXPECT_FLOAT_EQ(route.back().Y, to.Y);
    // Three handles, none on another's spot.
    std::vector<Gdiplus::PointF> handles;
    for (POSITION pos = line->ConnectPoint.GetHeadPosition(); pos;)
        handles.push_back(line->ConnectPoint.GetNext(pos)->GetPos());
    ASSERT_EQ(handles.size(), 3u);
    for (size_t i = 0; i < handles.size(); ++i)
        for (size_t k = i + 1; k < handles.size(); ++k)
            EXPECT_FALSE(handles[i].X == handles[k].X && handles[i].Y == handles[k].Y) << i << " " << k;
}

TEST_F(ViewArrangeTest, PageCentringTakesWholePixelsOfTheExtent)
{
    // 801 wide: the middle is 400, so a shape at 100.4 moves by 299.6.
    const Gdiplus::SizeF extent = Doc()->GetPageExtent();
    const float scale = 801.0f / extent.Width;
    Doc()->m_PageInfo.PageWidth *= scale;
    Doc()->m_PageInfo.LeftMargin *= scale;
    Doc()->m_PageInfo.RightMargin *= scale;
    ASSERT_NEAR(Doc()->GetPageExtent().Width, 801.0f, 0.01f);
    a->SetPosition(Gdiplus::PointF(100.4f, 300), 100, 60, 0);
    View()->Select(a, FALSE);
    View()->OnAlignCommand(32807);
    EXPECT_NEAR(a->CenterX - 100.4f, 299.6f, 1e-3);
}

TEST_F(ViewArrangeTest, FlipsMirrorThePictureAndTheirStepsHoldIt)
{
    CImageObj* picture = AddPicture(200, 500);
    ASSERT_EQ(PixelsOf(picture), Original());
    View()->Select(picture, FALSE);
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal);
        const Gdiplus::RectF frame = picture->Frame;
        Key({VK_CONTROL}, horizontal ? 'H' : 'F');
        EXPECT_EQ(PixelsOf(picture), Mirrored(horizontal));
        EXPECT_EQ(LastStep(), horizontal ? "Flip Horizontal" : "Flip Vertical");
        EXPECT_EQ(picture->Frame.Width, frame.Width);
        EXPECT_EQ(picture->Frame.Height, frame.Height);
        // A paint right after it is clean; undo gives the original back, redo the mirror.
        backend->PaintAll();
        const int id = picture->ObjectId;
        View()->OnEditUndo();
        picture = dynamic_cast<CImageObj*>(Doc()->FindObjectById(id));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(PixelsOf(picture), Original());
        View()->OnEditRedo();
        picture = dynamic_cast<CImageObj*>(Doc()->FindObjectById(id));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(PixelsOf(picture), Mirrored(horizontal));
        // The second flip gives the original, and so does its step.
        View()->Select(picture, FALSE);
        Command(horizontal ? 32874 : 32875);
        EXPECT_EQ(PixelsOf(picture), Original());
        View()->OnEditUndo();
        View()->OnEditRedo();
        picture = dynamic_cast<CImageObj*>(Doc()->FindObjectById(id));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(PixelsOf(picture), Original());
        View()->Select(picture, FALSE);
    }
}

TEST_F(ViewArrangeTest, FlipOfOtherShapesOnlyRecordsAndAMetafileIsNotReached)
{
    View()->Select(a, FALSE);
    const Gdiplus::RectF frame = a->Frame;
    View()->FlipVertical();
    EXPECT_EQ(LastStep(), "Flip Vertical");
    EXPECT_EQ(a->Frame.X, frame.X);
    auto* meta = new CMetaObj;
    Doc()->AddObject(meta);
    meta->SetPosition(Gdiplus::PointF(400, 500), 50, 50, 0);
    View()->Select(meta, FALSE);
    const size_t steps = Steps();
    Key({VK_CONTROL}, 'H');
    Command(32875);
    EXPECT_EQ(Steps(), steps);
}

// The shape's context menu greys the flips as the main menu does: offered for a bitmap picture
// only. A metafile picture cannot be mirrored, so even a direct call of the handler records nothing.
TEST_F(ViewArrangeTest, FlipsAreGreyedInTheContextMenuAndAMetafileRecordsNothing)
{
    auto* meta = new CMetaObj;
    Doc()->AddObject(meta);
    meta->SetPosition(Gdiplus::PointF(400, 500), 50, 50, 0);
    CImageObj* picture = AddPicture(480, 500);
    std::vector<vistrel::PopupMenuItem> shown;
    backend->onPopupMenu = [&](const std::vector<vistrel::PopupMenuItem>& items, POINT) {
        shown = items;
        return UINT(0);
    };
    std::function<const vistrel::PopupMenuItem*(const std::vector<vistrel::PopupMenuItem>&, UINT)> find =
        [&](const std::vector<vistrel::PopupMenuItem>& items, UINT id) -> const vistrel::PopupMenuItem* {
        for (const auto& item : items) {
            if (item.id == id)
                return &item;
            if (const vistrel::PopupMenuItem* sub = find(item.submenu, id))
                return sub;
        }
        return nullptr;
    };
    struct Case {
        const char* name;
        CBaseObj* shape;
        CPoint at;
        bool offered;
    } cases[] = {
        {"bitmap picture", picture, {480, 500}, true},
        {"metafile picture", meta, {400, 500}, false},
        {"rectangle", a, {300, 300}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // As a right click on the shape opens it: the shape selected alone, then its menu.
        View()->Select(k.shape, FALSE);
        shown.clear();
        k.shape->ShowContextMenu(0, k.at.x, k.at.y);
        for (UINT id : {32874u, 32875u}) {
            const vistrel::PopupMenuItem* item = find(shown, id);
            ASSERT_NE(item, nullptr) << id;
            EXPECT_EQ(item->grayed, !k.offered) << id;
        }
    }
    View()->Select(meta, FALSE);
    const size_t steps = Steps();
    View()->FlipHorizontal();
    View()->FlipVertical();
    EXPECT_EQ(Steps(), steps);
}

TEST_F(ViewArrangeTest, DestroyingTheControlRightAfterAFlipIsClean)
{
    CImageObj* picture = AddPicture(200, 500);
    View()->Select(picture, FALSE);
    Command(32874);
    EXPECT_EQ(PixelsOf(picture), Mirrored(true));
    driver.ReleaseDispatch();
    host.DestroyWindow();
}
