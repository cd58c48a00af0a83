// A group holding two shapes with a block arrow, a bar connector and a straight line glued between
// them, copied as the editor copies groups: by the group's Clone (a Ctrl-drag drops one) and
// through the clipboard. The line's copy is glued to the copied shapes; the arrow's and the bar's
// copies come out unglued on both sides, and the originals keep their glue.

#include "sarrow_test_support.h"

#include "lines/con_bar_vector_obj.h"
#include "lines/straight_line.h"
#include "parametric/srect.h"
#include "shapes/pack_obj.h"

using Gdiplus::PointF;
using namespace sarrow_test;

namespace {

// Glues end `end` of the connector to connection point `index` of the shape, on both sides.
void Glue(CConVectorObj* connector, int end, CExtendObj* shape, int index)
{
    connector->Connect(index, end, shape);
    shape->AddConnection(index, end, connector);
    connector->MoveConnectedEnd(end, shape->GetConnectPointPos(nullptr, index));
}

template <class T> T* Placed(Drawing& d, PointF c, float w, float h, int kind)
{
    auto* s = new T;
    s->SetDocument(&d.doc);
    s->SetPosition(c, w, h, kind);
    return s;
}

// Two process boxes, left (100, 100) and right (400, 100), 60 x 40; the arrow glued from the left
// one's connection point 1 to the right one's point 3, the bar between their points 2, the line
// between their points 0; all five in one group in the document.
struct GluedGroup {
    Drawing d;
    CSRect* left = Placed<CSRect>(d, PointF(100, 100), 60, 40, 1);
    CSRect* right = Placed<CSRect>(d, PointF(400, 100), 60, 40, 1);
    CSArrow* arrow = Placed<CSArrow>(d, PointF(250, 100), 240, 40, 1);
    CConBarVectorObj* bar = Placed<CConBarVectorObj>(d, PointF(250, 140), 300, 20, 0);
    CStraightLine* line = nullptr;
    // The group, or the multiple selection the view made of the five.
    CPackObj* group = nullptr;

    explicit GluedGroup(bool grouped = true)
    {
        line = new CStraightLine;
        line->SetDocument(&d.doc);
        line->EndPt.SetPos(PointF(400, 80));
        line->SetStartPoint(PointF(100, 80));
        line->SetPosition(PointF(250, 80), line->Width, 0.01f, 0);
        Glue(arrow, END_END, left, 1);
        Glue(arrow, END_START, right, 3);
        Glue(bar, END_END, left, 2);
        Glue(bar, END_START, right, 2);
        Glue(line, END_START, left, 0);
        Glue(line, END_END, right, 0);
        const std::initializer_list<CBaseObj*> members{left, right, arrow, bar, line};
        if (!grouped) {
            for (CBaseObj* m : members)
                d.doc.AddObject(m);
            bool first = true;
            for (CBaseObj* m : members) {
                d.view.Select(m, first ? FALSE : TRUE);
                first = false;
            }
            d.view.BuildMultiSelection(FALSE);
            const std::vector<CBaseObj*> selection = d.view.GetSelection();
            group = selection.size() == 1 ? CPackObj::AsPack(selection[0]) : nullptr;
            return;
        }
        group = new CPackObj(CPoint(0, 0), CPoint(0, 0));
        for (CBaseObj* m : members)
            group->AppendMember(m);
        d.doc.AddObject(group);
        group->SetDocument(&d.doc);
        group->AssignPackCode();
        group->CountItems();
        group->SetPosition(PointF(250, 110), 360, 80, 0);
        group->UpdateLinkPackCodes();
    }
};

struct Copied {
    CPackObj* group;
    CSRect* left;
    CSRect* right;
    CSArrow* arrow;
    CConBarVectorObj* bar;
    CStraightLine* line;
};

Copied Members(CPackObj* g)
{
    EXPECT_EQ(g ? g->GetMemberCount() : 0, 5);
    auto at = [g](int i) { return g ? g->GetMember(i) : nullptr; };
    return {g,
            dynamic_cast<CSRect*>(at(0)),
            dynamic_cast<CSRect*>(at(1)),
            dynamic_cast<CSArrow*>(at(2)),
            dynamic_cast<CConBarVectorObj*>(at(3)),
            dynamic_cast<CStraightLine*>(at(4))};
}

// Which of the shape's glue records name the connector.
int RecordsNaming(const CExtendObj* shape, const CBaseObj* connector)
{
    int n = 0;
    for (const ConnectionRecord& r : shape->ConnectInfo)
        n += r.ObjID == connector->ObjectId;
    return n;
}

void ExpectUnglued(CConVectorObj* c)
{
    EXPECT_LT(c->StartRec.Index, 0);
    EXPECT_LT(c->EndRec.Index, 0);
    EXPECT_EQ(c->StartPt.Type, DWORD(CPT_FREE_START));
    EXPECT_EQ(c->EndPt.Type, DWORD(CPT_FREE_END));
}

// The copy's arrow and bar are free on both sides, its line glued to its shapes, and moving a
// copied shape carries the line's end only.
void ExpectCopyGlue(const Copied& c)
{
    ASSERT_TRUE(c.left && c.right && c.arrow && c.bar && c.line);
    for (CConVectorObj* free : std::initializer_list<CConVectorObj*>{c.arrow, c.bar}) {
        SCOPED_TRACE(free->GetRuntimeClass()->m_lpszClassName);
        ExpectUnglued(free);
        EXPECT_EQ(RecordsNaming(c.left, free), 0);
        EXPECT_EQ(RecordsNaming(c.right, free), 0);
    }
    EXPECT_EQ(c.line->StartRec, (ConnectionRecord{0, END_START, c.left->ObjectId, c.group->PackCode}));
    EXPECT_EQ(c.line->EndRec, (ConnectionRecord{0, END_END, c.right->ObjectId, c.group->PackCode}));
    EXPECT_EQ(c.left->ConnectInfo,
              (std::vector<ConnectionRecord>{{0, END_START, c.line->ObjectId, c.group->PackCode}}));
    EXPECT_EQ(c.right->ConnectInfo, (std::vector<ConnectionRecord>{{0, END_END, c.line->ObjectId, c.group->PackCode}}));

    const PointF arrowStart = c.arrow->GetStartPos(), barStart = c.bar->GetStartPos();
    c.right->MoveBy(PointF(0, 60));
    c.right->UpdateConnectors();
    EXPECT_EQ(c.arrow->GetStartPos(), arrowStart);
    EXPECT_EQ(c.bar->GetStartPos(), barStart);
    const PointF top = c.right->GetConnectPointPos(nullptr, 0);
    EXPECT_NEAR(c.line->GetEndPos().X, top.X, 1e-3);
    EXPECT_NEAR(c.line->GetEndPos().Y, top.Y, 1e-3);
}

void ExpectOriginalGlue(GluedGroup& g)
{
    EXPECT_EQ(g.arrow->EndRec.ObjID, g.left->ObjectId);
    EXPECT_EQ(g.arrow->StartRec.ObjID, g.right->ObjectId);
    EXPECT_EQ(g.bar->EndRec.ObjID, g.left->ObjectId);
    EXPECT_GE(g.arrow->StartRec.Index, 0);
    EXPECT_GE(g.bar->StartRec.Index, 0);
    for (CBaseObj* c : std::initializer_list<CBaseObj*>{g.arrow, g.bar, g.line}) {
        EXPECT_EQ(RecordsNaming(g.left, c), 1);
        EXPECT_EQ(RecordsNaming(g.right, c), 1);
    }
}

} // namespace

TEST(ArrowGroupCopies, ACopyGluesOnlyItsLineToTheCopiedShapes)
{
    struct Case {
        const char* name;
        bool grouped;
        bool paste; // through the clipboard, or the Clone a Ctrl-drag drops
    };
    const Case cases[] = {
        {"a group dropped by a Ctrl-drag", true, false},
        {"a group pasted", true, true},
        {"a multiple selection pasted", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GluedGroup g(c.grouped);
        ASSERT_NE(g.group, nullptr);
        ASSERT_NE(g.right->GetConnectPoint(3), nullptr);
        ASSERT_EQ(g.arrow->StartRec.PackCode, g.group->PackCode);
        ASSERT_EQ(g.right->ConnectInfo.size(), 3u);
        CPackObj* copy = nullptr;
        if (c.paste) {
            if (c.grouped)
                g.d.view.Select(g.group, FALSE);
            g.d.doc.GetClipboard().Copy();
            g.d.doc.GetClipboard().Paste();
            const std::vector<CBaseObj*> selection = g.d.view.GetSelection();
            ASSERT_EQ(selection.size(), 1u);
            copy = CPackObj::AsPack(selection[0]);
        } else {
            // Dropped into the document as a Ctrl-drag drops it, so that its connectors are found.
            copy = dynamic_cast<CPackObj*>(g.group->Clone(&g.d.doc));
            ASSERT_NE(copy, nullptr);
            g.d.doc.AddObject(copy);
        }
        ASSERT_NE(copy, nullptr);
        ExpectCopyGlue(Members(copy));
        ExpectOriginalGlue(g);
    }
}
