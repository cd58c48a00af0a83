// Real lines in groups, multiple selections and the page zoom: free ends follow the frame, glued
// ends stay with their shapes, a group's clone relinks the glue between its copies, pack codes
// follow, and the zoom keeps glued ends on their points.

#include "line_test_support.h"
#include "shapes/brush_factory.h"
#include "shapes/frame_math.h"
#include "shapes/mul_sel_obj.h"
#include "shapes/pack_obj.h"

using Gdiplus::PointF;
using namespace line_test;

namespace {

// A free line from a to b, in no list yet.
CStraightLine* FreeLine(IKanvoDoc* doc, PointF a, PointF b)
{
    auto* line = new CStraightLine;
    line->SetDocument(doc);
    line->EndPt.SetPos(b);
    line->SetStartPoint(a);
    line->SetPosition(PointF((a.X + b.X) / 2, (a.Y + b.Y) / 2), line->Width, 0.01f, 0);
    return line;
}

// Glues end `end` of the line to connection point `index` of the shape, on both sides.
void Glue(CStraightLine* line, int end, CExtendObj* shape, int index)
{
    line->Connect(index, end, shape);
    shape->AddConnection(index, end, line);
    line->MoveConnectedEnd(end, shape->GetConnectPointPos(nullptr, index));
}

Target* NewTarget(IKanvoDoc* doc, float cx, float cy, float w, float h)
{
    auto* t = new Target;
    t->SetDocument(doc);
    t->SetPosition(PointF(cx, cy), w, h, 0);
    return t;
}

void ExpectOnPoint(CStraightLine* line, int end, CExtendObj* shape, int index, float tol = 1e-3f)
{
    const PointF p = shape->GetConnectPointPos(nullptr, index);
    const PointF e = end == END_START ? line->GetStartPos() : line->GetEndPos();
    ExpectAt(e, p.X, p.Y, tol);
}

} // namespace

TEST(GroupLines, TransformsCarryFreeEndsOnly)
{
    // Where a free end of the 200 x 100 group centred at (100, 50) goes under each operation.
    const struct {
        const char* op;
        PointF (*place)(PointF);
    } rows[] = {
        {"move", [](PointF q) { return PointF(q.X + 5, q.Y + 5); }},
        {"rotate", [](PointF q) { return RotatePointAbout(q, 10, PointF(100, 50)); }},
        {"resize", [](PointF q) { return PointF(105 + 210 * (q.X - 100) / 200, q.Y); }},
        {"nested", [](PointF q) { return PointF(100 + 2 * (q.X - 100), 50 + 2 * (q.Y - 50)); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.op);
        Page p;
        Target* outside = p.AddTarget(400, 300, 100, 50);
        const PointF aS(20, 20), aE(80, 40), bE(150, 80);
        CStraightLine* a = FreeLine(&p.doc, aS, aE);
        CStraightLine* b = FreeLine(&p.doc, PointF(0, 0), bE);
        CStraightLine* c = FreeLine(&p.doc, PointF(0, 0), PointF(10, 10));
        CPackObj* g = Group(p, {a, b, c});
        Glue(b, END_START, outside, 0);
        Glue(c, END_START, outside, 3);
        Glue(c, END_END, outside, 1);
        const std::string op = row.op;
        if (op == "move") {
            g->MoveBy(PointF(5, 5));
        } else if (op == "rotate") {
            g->RotateAt(10, 100, 50);
        } else if (op == "resize") {
            g->ResizeByHandle(10, 0, HANDLE_RIGHT);
        } else {
            // As a member of an outer group of the same frame that doubles.
            g->SetAnchorRatios(100, 50, 200, 100);
            g->SetSizeRatios(200, 100);
            g->ScaleAt(0, 400, 200, 200, 100, 100, 50);
        }
        const PointF as = row.place(aS), ae = row.place(aE), be = row.place(bE);
        ExpectAt(a->GetStartPos(), as.X, as.Y);
        ExpectAt(a->GetEndPos(), ae.X, ae.Y);
        ExpectOnPoint(b, END_START, outside, 0);
        ExpectAt(b->GetEndPos(), be.X, be.Y);
        ExpectOnPoint(c, END_START, outside, 3);
        ExpectOnPoint(c, END_END, outside, 1);
        // The glue is untouched and the frame stays derived from the ends.
        EXPECT_EQ(b->StartRec.ObjID, outside->ObjectId);
        EXPECT_EQ(c->EndRec.Index, 1);
        EXPECT_FLOAT_EQ(a->Width, PointDistance(as.X, as.Y, ae.X, ae.Y));
        ExpectAt(a->GetCenter(), (as.X + ae.X) / 2, (as.Y + ae.Y) / 2);
    }
}

TEST(GroupLines, AFreeLineResizedByAHandleGrowsInThickness)
{
    const struct {
        PointF a, b;
        int handle;
        float dw, dh, height;
    } cases[] = {
        // Across the drag the thickness grows by its share of the frame: 4 of 200 wide, 4 of 100 high.
        {{100, 20}, {100, 80}, HANDLE_RIGHT, 10, 0, 4.2f},
        {{40, 50}, {160, 50}, HANDLE_RIGHT, 10, 0, 4.0f},
        {{100, 20}, {100, 80}, HANDLE_BOTTOM, 0, 10, 4.0f},
        {{40, 50}, {160, 50}, HANDLE_BOTTOM, 0, 10, 4.4f},
    };
    for (const auto& c : cases) {
        Page p;
        CStraightLine* line = FreeLine(&p.doc, c.a, c.b);
        line->Height = 4;
        CPackObj* g = Group(p, {line});
        g->ResizeByHandle(c.dw, c.dh, c.handle);
        EXPECT_NEAR(line->Height, c.height, 1e-4) << c.a.X << " " << c.handle;
        EXPECT_FLOAT_EQ(line->Angle2, line->Angle);
    }
}

TEST(GroupLines, ALineGluedToTwoGroupedShapesFollowsTheGroup)
{
    Page p;
    Target* a = p.AddTarget(100, 100, 60, 40); // right point (130, 100)
    Target* b = p.AddTarget(300, 100, 60, 40); // left point (270, 100)
    CStraightLine* line = p.Draw(CPoint(131, 101), CPoint(269, 99));
    ASSERT_GE(line->StartRec.Index, 0);
    ASSERT_GE(line->EndRec.Index, 0);
    CPackObj* g = Group(p, {a, b}, PointF(200, 100), 260, 40);
    g->UpdateLinkPackCodes();
    EXPECT_EQ(line->StartRec.PackCode, g->PackCode);
    EXPECT_EQ(a->ConnectInfo[0].PackCode, 0) << "the line is in no group";

    g->RotateAt(30, 200, 100);
    ExpectOnPoint(line, END_START, a, 1);
    ExpectOnPoint(line, END_END, b, 3);
    g->ResizeByHandle(40, 20, HANDLE_BOTTOM_RIGHT);
    ExpectOnPoint(line, END_START, a, 1);
    ExpectOnPoint(line, END_END, b, 3);
    // Dragged by a member's body and dropped.
    g->SetSelectBits(SELECT_SELECTED, TRUE);
    const PointF inA = a->GetCenter();
    g->BeginTrack(0, int(inA.X), int(inA.Y) + 5);
    ASSERT_EQ(g->HitCode, 1000);
    g->TrackHandle(g->HitCode, int(inA.X) + 20, int(inA.Y) + 25);
    g->EndTrack(0, int(inA.X) + 20, int(inA.Y) + 25);
    EXPECT_NEAR(a->CenterX, inA.X + 20, 1e-3);
    ExpectOnPoint(line, END_START, a, 1);
    ExpectOnPoint(line, END_END, b, 3);
}

TEST(GroupLines, CloneRelinksGlueBetweenCopiedMembersOnly)
{
    Page p;
    Target* outside = p.AddTarget(500, 50, 40, 40);
    Target* a = NewTarget(&p.doc, 50, 50, 40, 40);
    Target* b = NewTarget(&p.doc, 150, 50, 40, 40);
    CStraightLine* inner = FreeLine(&p.doc, PointF(0, 0), PointF(1, 1));
    CStraightLine* outward = FreeLine(&p.doc, PointF(0, 0), PointF(1, 1));
    CPackObj* g = Group(p, {a, b, inner, outward}, PointF(100, 50), 200, 100);
    Glue(inner, END_START, a, 1);
    Glue(inner, END_END, b, 3);
    Glue(outward, END_START, b, 0);
    Glue(outward, END_END, outside, 2);
    g->UpdateLinkPackCodes();
    const int code = g->PackCode;
    ASSERT_EQ(inner->StartRec.PackCode, code);

    std::unique_ptr<CPackObj> copy(dynamic_cast<CPackObj*>(g->Clone(&p.doc)));
    ASSERT_TRUE(copy);
    auto* ca = dynamic_cast<CExtendObj*>(copy->GetMember(0));
    auto* cb = dynamic_cast<CExtendObj*>(copy->GetMember(1));
    auto* ci = dynamic_cast<CStraightLine*>(copy->GetMember(2));
    auto* co = dynamic_cast<CStraightLine*>(copy->GetMember(3));
    ASSERT_TRUE(ca && cb && ci && co);
    const int fresh = copy->PackCode;
    EXPECT_NE(fresh, code);
    EXPECT_EQ(ci->StartRec, (ConnectionRecord{1, 1, ca->ObjectId, fresh}));
    EXPECT_EQ(ci->EndRec, (ConnectionRecord{3, 2, cb->ObjectId, fresh}));
    EXPECT_EQ(ci->StartPt.Type, DWORD(CPT_GLUED_START));
    EXPECT_EQ(ci->EndPt.Type, DWORD(CPT_GLUED_END));
    EXPECT_EQ(co->StartRec, (ConnectionRecord{0, 1, cb->ObjectId, fresh}));
    EXPECT_LT(co->EndRec.Index, 0);
    EXPECT_EQ(co->EndPt.Type, DWORD(CPT_FREE_END));
    EXPECT_EQ(ca->ConnectInfo, (std::vector<ConnectionRecord>{{1, 1, ci->ObjectId, fresh}}));
    EXPECT_EQ(cb->ConnectInfo,
              (std::vector<ConnectionRecord>{{3, 2, ci->ObjectId, fresh}, {0, 1, co->ObjectId, fresh}}));
    // The source keeps its glue.
    EXPECT_EQ(inner->StartRec.ObjID, a->ObjectId);
    EXPECT_EQ(outside->ConnectInfo.size(), 1u);
}

TEST(GroupLines, PackCodesFollowIntoAndOutOfAGroup)
{
    Page p;
    Target* outside = p.AddTarget(300, 50, 40, 40);
    Target* a = p.AddTarget(50, 50, 40, 40);
    CStraightLine* line = FreeLine(&p.doc, PointF(0, 0), PointF(1, 1));
    p.doc.AddObject(line);
    Glue(line, END_START, a, 0);
    Glue(line, END_END, outside, 1);
    CPackObj* g = Group(p, {a, line}, PointF(50, 50), 60, 60);
    g->UpdateLinkPackCodes();
    const int code = g->PackCode;
    EXPECT_EQ(line->StartRec.PackCode, code);
    EXPECT_EQ(line->EndRec.PackCode, 0);
    EXPECT_EQ(a->ConnectInfo[0].PackCode, code);
    EXPECT_EQ(outside->ConnectInfo[0].PackCode, code);
    g->ReleasePackCodes();
    EXPECT_EQ(line->StartRec.PackCode, 0);
    EXPECT_EQ(a->ConnectInfo[0].PackCode, 0);
    EXPECT_EQ(outside->ConnectInfo[0].PackCode, 0);
}

TEST(GroupLines, LineEndsFindConnectionPointsOfMembersAtAnyDepth)
{
    Page p;
    Target* deep = NewTarget(&p.doc, 200, 200, 40, 40);
    auto* inner = new CPackObj;
    inner->AppendMember(deep);
    inner->SetPosition(PointF(200, 200), 40, 40, 0);
    Target* a = NewTarget(&p.doc, 50, 50, 40, 40);
    Group(p, {a, inner}, PointF(125, 125), 190, 190);
    CStraightLine* line = p.Place(PointF(0, 300), PointF(20, 300));
    p.view.Select(line, FALSE);
    Page::Drag(line, CPoint(20, 300), {CPoint(221, 199)});
    EXPECT_EQ(line->EndRec.ObjID, deep->ObjectId);
    EXPECT_EQ(line->EndRec.Index, 1);
    ASSERT_EQ(deep->ConnectInfo.size(), 1u);
    Page::Drag(line, CPoint(0, 300), {CPoint(71, 52)});
    EXPECT_EQ(line->StartRec.ObjID, a->ObjectId);
    EXPECT_EQ(line->StartRec.Index, 1);
}

TEST(GroupLines, DroppedSmallGroupGluesFreeLineEnds)
{
    for (int items : {5, 20}) {
        SCOPED_TRACE(items);
        Page p;
        Target* a = NewTarget(&p.doc, 50, 50, 40, 40);
        std::vector<CBaseObj*> members{a};
        for (int i = 1; i < items; ++i)
            members.push_back(NewTarget(&p.doc, 30 + 30 * float(i), 300, 20, 20));
        CPackObj* g = Group(p, members, PointF(0, 0), 1, 1);
        Gdiplus::RectF f;
        g->GetBounds(&f, TRUE);
        g->SetPosition(PointF(f.X + f.Width / 2, f.Y + f.Height / 2), f.Width, f.Height, 0);
        g->SetSelectBits(SELECT_SELECTED, TRUE);
        CStraightLine* line = p.Place(PointF(100, 50), PointF(200, 50));
        // a's right connection point (70, 50) is dropped onto the line's free start.
        g->BeginTrack(0, 50, 50);
        ASSERT_EQ(g->HitCode, 1000);
        g->TrackHandle(g->HitCode, 65, 50);
        g->TrackHandle(g->HitCode, 80, 50);
        g->EndTrack(0, 80, 50);
        EXPECT_FLOAT_EQ(a->CenterX, 80);
        if (items <= CPackObj::kFrameDragItems) {
            EXPECT_EQ(line->StartRec, (ConnectionRecord{1, 1, a->ObjectId, g->PackCode}));
            ASSERT_EQ(a->ConnectInfo.size(), 1u);
            EXPECT_EQ(a->ConnectInfo[0].ObjID, line->ObjectId);
            ExpectOnPoint(line, END_START, a, 1);
        } else {
            EXPECT_LT(line->StartRec.Index, 0);
            EXPECT_TRUE(a->ConnectInfo.empty());
        }
    }
}

TEST(GroupLines, MultipleSelectionReleasesOutsideGlueBeforeTurning)
{
    Page p;
    Target* a = p.AddTarget(10, 10, 20, 20);
    Target* b = p.AddTarget(110, 10, 20, 20);
    Target* outside = p.AddTarget(310, 310, 20, 20);
    CStraightLine* line = FreeLine(&p.doc, PointF(0, 0), PointF(1, 1));
    p.doc.AddObject(line);
    Glue(line, END_START, a, 1);
    Glue(line, END_END, outside, 3);
    for (CBaseObj* s : {static_cast<CBaseObj*>(a), static_cast<CBaseObj*>(b), static_cast<CBaseObj*>(line)})
        p.view.Select(s, TRUE);
    p.view.BuildMultiSelection(FALSE);
    ASSERT_EQ(p.view.GetSelection().size(), 1u);
    auto* m = dynamic_cast<CMulSelObj*>(p.view.GetSelection().front());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(line->StartRec.PackCode, m->PackCode);
    EXPECT_EQ(line->EndRec.PackCode, 0);

    // A glued line is not moved by aligning.
    const PointF start = line->GetStartPos();
    m->AlignLeft();
    ExpectAt(line->GetStartPos(), start.X, start.Y);

    // Turning unglues the end held outside, both sides, then turns that free end only.
    const PointF end = line->GetEndPos();
    const PointF c(m->CenterX, m->CenterY);
    m->RotateAt(90, c.X, c.Y);
    EXPECT_LT(line->EndRec.Index, 0);
    EXPECT_TRUE(outside->ConnectInfo.empty());
    const PointF turned = RotatePointAbout(end, 90, c);
    ExpectAt(line->GetEndPos(), turned.X, turned.Y);
    EXPECT_EQ(line->StartRec.Index, 1);
    ExpectOnPoint(line, END_START, a, 1);
}

TEST(GroupLines, ZoomToTwoAndBackKeepsGluedEndsOnTheirPoints)
{
    Page p;
    Target* t = p.AddTarget(400, 300, 100, 50);
    CStraightLine* line = p.Draw(CPoint(200, 250), CPoint(401, 276));
    ASSERT_EQ(line->EndRec.Index, 0);
    const PointF start = line->GetStartPos();
    const float left = p.doc.m_PageInfo.LeftMargin, top = p.doc.m_PageInfo.TopMargin;
    p.doc.ScaleWithLabels(1.0f, 2.0f);
    ExpectOnPoint(line, END_END, t, 0);
    ExpectAt(line->GetStartPos(), left + 2 * (start.X - left), top + 2 * (start.Y - top), 1e-2f);
    EXPECT_EQ(line->EndRec.Index, 0);
    p.doc.ScaleWithLabels(2.0f, 1.0f);
    ExpectOnPoint(line, END_END, t, 0);
    ExpectAt(line->GetStartPos(), start.X, start.Y, 1e-2f);
    ExpectAt(line->GetEndPos(), 400, 275, 1e-2f);
}
