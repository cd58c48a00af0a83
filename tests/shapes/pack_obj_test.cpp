#include "platform/win/dc.h"
#include "shapes/pack_obj.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using Gdiplus::PointF;

namespace {

// A placed frame shape with a z value.
CExtendObj* Box(float cx, float cy, float w, float h, float z = 0)
{
    auto* s = new CExtendObj;
    s->SetPosition(PointF(cx, cy), w, h, 0);
    s->ZValue = z;
    return s;
}

std::vector<int> Ids(const std::vector<CBaseObj*>& shapes)
{
    std::vector<int> ids;
    for (CBaseObj* s : shapes)
        ids.push_back(s->ObjectId);
    return ids;
}

// Whether the next two codes handed out are 2 and 3.
bool FirstTwoCodesAreTwoAndThree()
{
    CPackObj a;
    CPackObj b;
    a.AssignPackCode();
    b.AssignPackCode();
    return a.PackCode == 2 && b.PackCode == 3;
}

} // namespace

TEST(PackObj, IdentityAndRegistration)
{
    CPackObj g;
    EXPECT_EQ(g.TypeCode, 0xA0100001u);
    EXPECT_EQ(g.ClassName, CString("CPackObj"));
    EXPECT_EQ(g.ItemCount, 0);
    EXPECT_EQ(g.GetMemberCount(), 0);
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CPackObj"));
    EXPECT_NE(dynamic_cast<CPackObj*>(made.get()), nullptr);
    // An empty group has all-zero bounds and leaves style outputs untouched.
    EXPECT_EQ(g.GetBounds(nullptr, TRUE).Width, 0);
    LINEINFO line;
    line.Width = 7;
    g.GetLineInfo(&line);
    EXPECT_EQ(line.Width, 7);
}

// The first code of a process is 2 and the next 3: checked in a fresh process, since other tests
// of this program hand out codes too.
TEST(PackCodes, FirstCodesOfAProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(FirstTwoCodesAreTwoAndThree() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(PackCodes, SharedByEveryShapeInsideAndReleasedByUngrouping)
{
    CPackObj outer;
    CBaseObj* rect = Box(10, 10, 10, 10, 1);
    auto* inner = new CPackObj;
    CBaseObj* a = Box(50, 50, 10, 10, 1);
    CBaseObj* b = Box(70, 50, 10, 10, 2);
    inner->AppendMember(a);
    inner->AppendMember(b);
    inner->AssignPackCode();
    const int innerCode = inner->PackCode;
    outer.AppendMember(rect);
    outer.AppendMember(inner);
    outer.AssignPackCode();
    const int code = outer.PackCode;
    EXPECT_GT(code, innerCode);
    for (CBaseObj* s : {rect, static_cast<CBaseObj*>(inner), a, b})
        EXPECT_EQ(s->PackCode, code);

    outer.ReleasePackCodes();
    EXPECT_EQ(outer.PackCode, 0);
    EXPECT_EQ(rect->PackCode, 0);
    // The nested group and both of its members share a fresh code.
    EXPECT_GT(inner->PackCode, code);
    EXPECT_EQ(a->PackCode, inner->PackCode);
    EXPECT_EQ(b->PackCode, inner->PackCode);
}

TEST(PackCodes, LoadedCodesRaiseTheCounter)
{
    NoteLoadedPackCode(PeekPackCode() + 1000);
    const int high = PeekPackCode();
    NoteLoadedPackCode(5);
    EXPECT_EQ(PeekPackCode(), high);
    EXPECT_EQ(NextPackCode(), high + 1);
}

TEST(PackObj, InsertMemberKeepsAscendingZ)
{
    // Each row inserts shapes with these z values, in order; the list must come out in this order
    // of insertion indices.
    struct Row {
        std::vector<float> z;
        std::vector<int> order;
    } rows[] = {
        {{3, 1, 2}, {1, 2, 0}},
        {{1, 1, 1}, {0, 1, 2}}, // equal values go after the members that have them
        {{2, 1, 2, 1}, {1, 3, 0, 2}},
        {{5}, {0}},
    };
    for (const Row& row : rows) {
        CPackObj g;
        std::vector<CBaseObj*> made;
        for (float z : row.z) {
            made.push_back(Box(0, 0, 10, 10, z));
            g.InsertMember(made.back());
        }
        std::vector<CBaseObj*> want;
        for (int i : row.order)
            want.push_back(made[size_t(i)]);
        EXPECT_EQ(g.GetMembers(), want);
    }
}

TEST(PackObj, InsertMembersPlacesAsInsertMemberOneAfterAnother)
{
    // Each row gives the members' z values (appended as they stand, in or out of order) and the z
    // values of the shapes inserted together; the list must come out as one InsertMember after
    // another makes it. The last row is a thousand shapes over forty z values in a shuffled order.
    const float nan = std::nanf("");
    std::vector<float> many;
    for (int i = 0; i < 1000; ++i)
        many.push_back(float((i * 7919) % 40));
    struct Row {
        std::vector<float> members;
        std::vector<float> adding;
    } rows[] = {
        {{}, {3, 1, 2, 1, 3}},
        {{1, 2, 3}, {2, 2, 0, 4, 1}},    // ties go after the members and keep their order
        {{1, 1, 5, 5}, {5, 1, 3, 1, 6}}, // between runs of equal members
        {{4, 2, 6}, {3, 5, 1, 7}},       // members out of order
        {{1, 2, 3}, {2, nan, 1}},        // a NaN among the shapes
        {{1, nan, 3}, {2, 0, 4}},        // a NaN among the members
        {{5, 10}, many},
    };
    for (size_t r = 0; r < std::size(rows); ++r) {
        // Twin groups given twin shapes; a shape is named by its place among its group's shapes.
        CPackObj together, single;
        std::vector<CBaseObj*> knownT, knownS;
        for (float z : rows[r].members) {
            knownT.push_back(Box(0, 0, 10, 10, z));
            knownS.push_back(Box(0, 0, 10, 10, z));
            together.AppendMember(knownT.back());
            single.AppendMember(knownS.back());
        }
        std::vector<CBaseObj*> adding;
        for (float z : rows[r].adding) {
            knownT.push_back(Box(0, 0, 10, 10, z));
            knownS.push_back(Box(0, 0, 10, 10, z));
            adding.push_back(knownT.back());
            single.InsertMember(knownS.back());
        }
        together.InsertMembers(adding);
        auto names = [](const std::vector<CBaseObj*>& list, const std::vector<CBaseObj*>& known) {
            std::vector<long> out;
            for (CBaseObj* m : list)
                out.push_back(long(std::find(known.begin(), known.end(), m) - known.begin()));
            return out;
        };
        EXPECT_EQ(names(together.GetMembers(), knownT), names(single.GetMembers(), knownS)) << "row " << r;
    }
}

TEST(PackObj, SetZValueNumbersMembersOnlyWhenUnnumbered)
{
    struct Row {
        float firstZ;
        float groupZ;
        std::vector<float> memberZ;
    } rows[] = {
        {0, 5, {6, 7, 8}},
        {2, 5, {2, 3, 4}},
    };
    for (const Row& row : rows) {
        CPackObj g;
        for (int i = 0; i < 3; ++i)
            g.AppendMember(Box(0, 0, 10, 10, row.firstZ == 0 ? 0 : row.firstZ + float(i)));
        g.SetZValue(5);
        EXPECT_EQ(g.ZValue, row.groupZ);
        std::vector<float> z;
        for (CBaseObj* m : g.GetMembers())
            z.push_back(m->ZValue);
        EXPECT_EQ(z, row.memberZ);
        EXPECT_EQ(g.GetMaxZValue(), std::max(row.groupZ, row.memberZ.back()));
    }
}

TEST(PackObj, FindMemberLooksThroughNestedGroupsButNotAtThem)
{
    CPackObj outer;
    CBaseObj* top = Box(0, 0, 10, 10);
    auto* inner = new CPackObj;
    CBaseObj* deep = Box(0, 0, 10, 10);
    inner->AppendMember(deep);
    outer.AppendMember(top);
    outer.AppendMember(inner);
    EXPECT_EQ(outer.FindMember(top->ObjectId), top);
    EXPECT_EQ(outer.FindMember(deep->ObjectId), deep);
    EXPECT_EQ(outer.FindMember(inner->ObjectId), nullptr);
    EXPECT_EQ(outer.FindMember(-5), nullptr);
    EXPECT_EQ(Ids(CPackObj::CollectLeafShapes({&outer})), (std::vector<int>{top->ObjectId, deep->ObjectId}));
}

TEST(PackObj, OwnershipOfMembers)
{
    // Released members belong to the caller; the rest go with the group (the sanitizer build
    // reports a leak or a double free here).
    CBaseObj* kept = Box(0, 0, 10, 10);
    CBaseObj* other = Box(0, 0, 10, 10);
    std::unique_ptr<CBaseObj> keptOwner;
    std::vector<std::unique_ptr<CBaseObj>> handed;
    {
        auto* g = new CPackObj;
        g->AppendMember(kept);
        g->AppendMember(other);
        g->AppendMember(Box(0, 0, 10, 10));
        EXPECT_EQ(g->ReleaseMember(kept), kept);
        keptOwner.reset(kept);
        EXPECT_EQ(g->ReleaseMember(kept), nullptr);
        EXPECT_EQ(g->GetMemberCount(), 2);
        delete g;
    }
    {
        CPackObj g;
        g.AppendMember(Box(0, 0, 10, 10));
        g.AppendMember(Box(0, 0, 10, 10));
        for (CBaseObj* m : g.ReleaseMembers())
            handed.emplace_back(m);
        EXPECT_EQ(g.GetMemberCount(), 0);
    }
    EXPECT_EQ(handed.size(), 2u);
}

TEST(PackObj, StylesReachMembersAndReadFromTheFirst)
{
    CPackObj g;
    CBaseObj* a = Box(0, 0, 10, 10);
    CBaseObj* b = Box(0, 0, 10, 10);
    g.AppendMember(a);
    g.AppendMember(b);
    LINEINFO line;
    line.Width = 4.5f;
    g.SetLineInfo(&line);
    EXPECT_EQ(a->LineInfo.Width, 4.5f);
    EXPECT_EQ(b->LineInfo.Width, 4.5f);
    EXPECT_EQ(g.LineInfo.Width, 4.5f);
    a->LineInfo.Width = 2;
    LINEINFO out;
    g.GetLineInfo(&out);
    EXPECT_EQ(out.Width, 2);

    g.ColorLock = 1;
    g.SetColors(0xFF112233, 0, 0, 0, 0, 0);
    EXPECT_NE(a->LineInfo.Color & 0xFFFFFF, 0x112233u);
    g.ColorLock = 0;
    g.SetColors(0xFF112233, 0, 0, 0, 0, 0);
    EXPECT_EQ(a->LineInfo.Color & 0xFFFFFF, 0x112233u);
    EXPECT_EQ(g.LineInfo.Color & 0xFFFFFF, 0x112233u);
}

namespace {

// A member that records how it is drawn.
class DrawnBox : public CExtendObj {
public:
    DrawnBox(std::vector<std::string>* log, const char* name, bool shadow) : Log(log), Name(name)
    {
        ShadowInfo.FillMode = shadow ? 1 : 0;
    }
    void Draw(CDC*) override { Log->push_back(Name + " draw"); }
    void DrawBody(CDC*) override { Log->push_back(Name + " body"); }
    void DrawShadow(CDC*) override { Log->push_back(Name + " shadow"); }
    std::vector<std::string>* Log;
    std::string Name;
};

} // namespace

TEST(PackObj, DrawingGoesThroughTheMembersInOrder)
{
    std::vector<std::string> log;
    CPackObj g;
    auto* inner = new CPackObj;
    inner->AppendMember(new DrawnBox(&log, "c", true));
    g.AppendMember(new DrawnBox(&log, "a", true));
    g.AppendMember(new DrawnBox(&log, "b", false));
    g.AppendMember(inner);
    g.ShadowInfo.FillMode = 0;
    g.DrawPlain(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a shadow", "a body", "b body", "c shadow", "c body"}));
    log.clear();
    g.Draw(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a draw", "b draw", "c draw"}));
}

TEST(PackObj, OrderAndSelectionReachMembers)
{
    CPackObj g;
    CBaseObj* a = Box(0, 0, 10, 10, 0);
    CBaseObj* b = Box(0, 0, 10, 10, 3);
    g.AppendMember(a);
    g.AppendMember(b);
    g.ZValue = 0;
    g.ShiftOrder(-2); // no floor for the group itself
    EXPECT_EQ(g.ZValue, -2);
    EXPECT_EQ(b->ZValue, 1);
    float counter = 10;
    g.AssignOrder(&counter);
    EXPECT_EQ(g.ZValue, 10);
    EXPECT_EQ(a->ZValue, 11);
    EXPECT_EQ(b->ZValue, 12);
    EXPECT_EQ(counter, 13);

    g.SetSelectBits(SELECT_SELECTED, TRUE);
    EXPECT_EQ(a->SelectState, 0u);
    g.SetSelectBits(SELECT_MULSEL_MEMBER, TRUE);
    EXPECT_EQ(a->SelectState, DWORD(SELECT_MULSEL_MEMBER));
    g.SetSelectBits(SELECT_MULSEL_MEMBER, FALSE);
    EXPECT_EQ(b->SelectState, 0u);
}

TEST(PackObj, ItemCountTakesLabels)
{
    CPackObj g;
    for (int i = 0; i < 9; ++i)
        g.AppendMember(Box(0, 0, 10, 10));
    CBaseObj* labelled = Box(0, 0, 10, 10);
    g.AppendMember(labelled);
    g.CountItems();
    EXPECT_EQ(g.ItemCount, 10);
    labelled->Labels.AddTail(Box(0, 0, 5, 5));
    g.CountItems();
    EXPECT_EQ(g.ItemCount, 11);
}
