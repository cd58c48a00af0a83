#include "document/kanvo_doc.h"
#include "editor/kanvo_view.h"
#include "shapes/mul_sel_obj.h"
#include "support/doc_test_support.h"
#include "support/pack_test_support.h"
#include "support/stack_doc.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

// A document with a view and unturned extended shapes placed by their outline bounds.
struct Page {
    StackDoc doc;
    CKanvoView view;
    Page() { doc.AddView(&view); }
    CExtendObj* Add(float x, float y, float w, float h, float angle = 0)
    {
        auto* s = new CExtendObj;
        doc.AddObject(s);
        s->SetPosition(PointF(x + w / 2, y + h / 2), w, h, 0);
        if (angle != 0) {
            s->RotateAt(angle, x + w / 2, y + h / 2);
            s->AddAngle2(angle);
        }
        s->GetBounds(nullptr, TRUE);
        return s;
    }
    std::vector<CBaseObj*> Shapes() { return doc.GetShapeList(); }
    std::vector<CBaseObj*> Selected() { return view.GetSelection(); }
    // Selects the shapes and gathers them as the rubber band does.
    CMulSelObj* Gather(std::initializer_list<CBaseObj*> shapes, BOOL adopt = FALSE)
    {
        for (CBaseObj* s : shapes)
            view.Select(s, TRUE);
        view.BuildMultiSelection(adopt);
        return Multi();
    }
    CMulSelObj* Multi()
    {
        const std::vector<CBaseObj*> sel = Selected();
        return sel.size() == 1 ? dynamic_cast<CMulSelObj*>(sel.front()) : nullptr;
    }
};

void ExpectRect(const RectF& r, float x, float y, float w, float h)
{
    EXPECT_NEAR(r.X, x, 1e-3);
    EXPECT_NEAR(r.Y, y, 1e-3);
    EXPECT_NEAR(r.Width, w, 1e-3);
    EXPECT_NEAR(r.Height, h, 1e-3);
}

} // namespace

TEST(MulSel, BuiltFromTheSelectionAndDissolvedBackIntoZOrder)
{
    Page p;
    CExtendObj* s1 = p.Add(100, 100, 10, 10);
    CExtendObj* s2 = p.Add(0, 0, 10, 10);
    CExtendObj* s3 = p.Add(200, 100, 10, 10);
    CExtendObj* s4 = p.Add(20, 20, 10, 10);
    CMulSelObj* m = p.Gather({s2, s4});
    ASSERT_NE(m, nullptr);

    EXPECT_EQ(m->TypeCode, TYPE_MULSEL);
    EXPECT_EQ(p.Shapes(), (std::vector<CBaseObj*>{s1, s3, m}));
    EXPECT_EQ(m->ZValue, 4.0f);
    EXPECT_EQ(m->GetMembers(), (std::vector<CBaseObj*>{s2, s4}));
    EXPECT_EQ(m->Angle, 0.0f);
    ExpectRect(RectF(m->HandlePos(0).X, m->HandlePos(0).Y, m->Width, m->Height), -5, -5, 40, 40);
    EXPECT_NE(m->PackCode, 0);
    for (CBaseObj* s : {s2, s4}) {
        EXPECT_EQ(s->PackCode, m->PackCode);
        EXPECT_EQ(s->SelectState & (SELECT_SELECTED | SELECT_MULSEL_MEMBER), SELECT_MULSEL_MEMBER);
    }
    EXPECT_TRUE(m->SelectState & SELECT_SELECTED);
    // The rubber band's anchor: the smallest left edge.
    EXPECT_EQ(m->GetAnchor(), s2);
    EXPECT_TRUE(s2->SelectState & SELECT_MULSEL_ANCHOR);

    // Clearing the selection dissolves it; the members return to their places.
    p.view.DeselectAll();
    EXPECT_EQ(p.Shapes(), (std::vector<CBaseObj*>{s1, s2, s3, s4}));
    EXPECT_TRUE(p.Selected().empty());
    for (CBaseObj* s : {s2, s4}) {
        EXPECT_EQ(s->PackCode, 0);
        EXPECT_EQ(s->SelectState & (SELECT_SELECTED | SELECT_MULSEL_MEMBER | SELECT_MULSEL_ANCHOR), 0u);
    }

    // Fewer than two selected shapes make no multiple selection; Rebuild wraps even one.
    p.view.Select(s3, FALSE);
    p.view.BuildMultiSelection(TRUE);
    EXPECT_EQ(p.Selected(), std::vector<CBaseObj*>{s3});
    p.view.RebuildMultiSelection();
    ASSERT_NE(p.Multi(), nullptr);
    EXPECT_EQ(p.Multi()->GetMembers(), std::vector<CBaseObj*>{s3});
    EXPECT_EQ(p.Multi()->GetAnchor(), s3);
    EXPECT_FALSE(s3->SelectState & SELECT_MULSEL_ANCHOR);
    // Replacing the selection dissolves it too.
    p.view.Select(s1, FALSE);
    EXPECT_EQ(p.Shapes(), (std::vector<CBaseObj*>{s1, s2, s3, s4}));
}

// Every second of sixty shapes selected in a shuffled order and gathered, as a rubber band or an
// automation client selects them, then one more added with Ctrl: the members follow the z order
// whatever the order of selection, the others stay in theirs, and dissolving puts every shape back.
TEST(MulSel, ShapesSelectedOutOfOrderAreGatheredInZOrderAndPutBack)
{
    Page p;
    std::vector<CBaseObj*> all, chosen, rest;
    for (int i = 0; i < 60; ++i) {
        all.push_back(p.Add(float(i) * 20, 0, 10, 10));
        (i % 2 ? chosen : rest).push_back(all.back());
    }
    for (size_t i = 0; i < chosen.size(); ++i)
        p.view.Select(chosen[(i * 7) % chosen.size()], TRUE);
    p.view.BuildMultiSelection(FALSE);
    CMulSelObj* m = p.Multi();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetMembers(), chosen);
    std::vector<CBaseObj*> listed = rest;
    listed.push_back(m);
    EXPECT_EQ(p.Shapes(), listed);

    p.view.Select(rest[3], TRUE);
    p.view.BuildMultiSelection(TRUE);
    m = p.Multi();
    ASSERT_NE(m, nullptr);
    std::vector<CBaseObj*> members = chosen;
    members.insert(members.begin() + 3, rest[3]);
    EXPECT_EQ(m->GetMembers(), members);

    p.view.DeselectAll();
    EXPECT_EQ(p.Shapes(), all);
    EXPECT_TRUE(p.Selected().empty());
    for (CBaseObj* s : all)
        EXPECT_EQ(s->SelectState & (SELECT_SELECTED | SELECT_MULSEL_MEMBER | SELECT_MULSEL_ANCHOR), 0u);
}

TEST(MulSel, CtrlClickAdoptsTheFirstShapesRotation)
{
    Page p;
    CExtendObj* a = p.Add(100, 100, 60, 30, 30);
    CExtendObj* b = p.Add(300, 100, 40, 40);
    const float a2 = a->Angle2, b2 = b->Angle2;
    p.view.ClickSelect(0, 130, 115);
    p.view.ClickSelect(0x8, 320, 120);
    CMulSelObj* m = p.Multi();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetMemberCount(), 2);
    EXPECT_EQ(p.Shapes(), std::vector<CBaseObj*>{m});
    EXPECT_FLOAT_EQ(m->Angle, 30);
    EXPECT_FLOAT_EQ(m->AdoptedAngle, 30);
    EXPECT_NEAR(a2 - a->Angle2, 30, 1e-4);
    EXPECT_NEAR(b2 - b->Angle2, 30, 1e-4);
    // The frame is turned like the first shape: its top edge runs at 30 degrees.
    const PointF tl = m->HandlePos(0), tr = m->HandlePos(2);
    EXPECT_NEAR(std::atan2(tr.Y - tl.Y, tr.X - tl.X) * 180 / 3.14159265, 30, 1e-2);
    // The first member is the anchor.
    EXPECT_EQ(m->GetAnchor(), a);
    EXPECT_TRUE(a->SelectState & SELECT_MULSEL_ANCHOR);

    // Dissolving hands the rotation back.
    p.view.DeselectAll();
    EXPECT_NEAR(a->Angle2, a2, 1e-4);
    EXPECT_NEAR(b->Angle2, b2, 1e-4);
}

TEST(MulSel, NewSelectionTakesOverTheMembersOfAnEarlierOne)
{
    Page p;
    CExtendObj* a = p.Add(0, 0, 10, 10);
    CExtendObj* b = p.Add(50, 0, 10, 10);
    CExtendObj* c = p.Add(100, 0, 10, 10);
    CMulSelObj* first = p.Gather({a, b});
    ASSERT_NE(first, nullptr);
    p.view.Select(c, TRUE);
    p.view.BuildMultiSelection(TRUE);
    CMulSelObj* m = p.Multi();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetMembers(), (std::vector<CBaseObj*>{a, b, c}));
    EXPECT_EQ(p.Shapes(), std::vector<CBaseObj*>{m});
    EXPECT_EQ(a->PackCode, m->PackCode);
    EXPECT_EQ(c->PackCode, m->PackCode);
    // The earlier anchor mark does not survive; the first member is the anchor now.
    EXPECT_EQ(m->GetAnchor(), a);
    p.view.DeselectAll();
    EXPECT_EQ(p.Shapes(), (std::vector<CBaseObj*>{a, b, c}));
}

TEST(MulSel, AnchorChoiceAndFocusSwitching)
{
    struct Case {
        PointF corners[3];
        int anchor;
    } cases[] = {
        {{PointF(50, 10), PointF(20, 40), PointF(20, 30)}, 2},
        {{PointF(20, 30), PointF(90, 90), PointF(20, 30)}, 0},
    };
    for (const Case& k : cases) {
        Page p;
        std::vector<CBaseObj*> s;
        for (const PointF& c : k.corners)
            s.push_back(p.Add(c.X, c.Y, 10, 10));
        CMulSelObj* m = p.Gather({s[0], s[1], s[2]});
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetAnchor(), s[size_t(k.anchor)]) << k.anchor;
    }

    Page p;
    CExtendObj* a = p.Add(0, 0, 10, 10);
    CExtendObj* b = p.Add(50, 0, 10, 10);
    CExtendObj* c = p.Add(100, 0, 10, 10);
    p.view.Select(a, TRUE);
    p.view.Select(b, TRUE);
    p.view.Select(c, TRUE);
    p.view.RebuildMultiSelection();
    CMulSelObj* m = p.Multi();
    ASSERT_NE(m, nullptr);
    // Without an anchor mark, Tab gives it to the first member; from the last it wraps around.
    EXPECT_EQ(m->GetAnchor(), c);
    p.view.SwitchSelectionFocus();
    EXPECT_EQ(m->GetAnchor(), a);
    p.view.SwitchSelectionFocus();
    p.view.SwitchSelectionFocus();
    EXPECT_EQ(m->GetAnchor(), c);
    p.view.SwitchSelectionFocus();
    EXPECT_EQ(m->GetAnchor(), a);
    int marked = 0;
    for (CBaseObj* s : m->GetMembers())
        marked += (s->SelectState & SELECT_MULSEL_ANCHOR) ? 1 : 0;
    EXPECT_EQ(marked, 1);

    // Giving the anchor back passes the mark on to the next member.
    m->SetMember(a);
    EXPECT_EQ(m->GetAnchor(), b);
    EXPECT_TRUE(b->SelectState & SELECT_MULSEL_ANCHOR);
}

TEST(MulSel, RemoveMemberAtWithTwoMembersLeavesOneShapeSelected)
{
    Page p;
    CExtendObj* a = p.Add(0, 0, 20, 20);
    CExtendObj* b = p.Add(100, 0, 20, 20);
    CMulSelObj* m = p.Gather({a, b});
    ASSERT_NE(m, nullptr);
    // A point on no member changes nothing.
    EXPECT_FALSE(m->RemoveMemberAt(60, 10));
    EXPECT_EQ(m->GetMemberCount(), 2);

    ASSERT_TRUE(m->RemoveMemberAt(110, 10));
    std::unique_ptr<CMulSelObj> ended(m);
    EXPECT_EQ(ended->GetMemberCount(), 0);
    EXPECT_EQ(p.Shapes(), (std::vector<CBaseObj*>{a, b}));
    EXPECT_EQ(p.Selected(), std::vector<CBaseObj*>{a});
    EXPECT_EQ(a->SelectState & (SELECT_SELECTED | SELECT_MULSEL_MEMBER | SELECT_MULSEL_ANCHOR), SELECT_SELECTED);
    EXPECT_EQ(b->SelectState & (SELECT_SELECTED | SELECT_MULSEL_MEMBER), 0u);
}

TEST(MulSel, AlignmentAgainstTheAnchor)
{
    // Members 20 x 10 at different places; the anchor is the first (smallest x).
    struct Case {
        int id;
        bool vertical;
        float expect[3];
    } cases[] = {
        {32802, false, {100, 100, 100}}, // left: x
        {32803, false, {100, 100, 100}}, // right: x + w, equal widths
        {32804, false, {100, 100, 100}}, // centre
        {32805, true, {40, 40, 40}},     // top: y
        {32806, true, {40, 40, 40}},     // bottom
        {32808, true, {40, 40, 40}},     // middle
    };
    for (const Case& k : cases) {
        Page p;
        CExtendObj* s[3] = {p.Add(100, 40, 20, 10), p.Add(150, 90, 20, 10), p.Add(300, 10, 20, 10)};
        CMulSelObj* m = p.Gather({s[0], s[1], s[2]}, FALSE);
        ASSERT_NE(m, nullptr);
        m->Angle = 12;
        m->AdoptedAngle = 12;
        m->DoAlignCommand(k.id);
        for (int i = 0; i < 3; ++i) {
            const RectF f = s[i]->GetBounds(nullptr, FALSE);
            EXPECT_NEAR(k.vertical ? f.Y : f.X, k.expect[i], 1e-3) << k.id << " member " << i;
            EXPECT_NEAR(k.vertical ? f.Y : f.X, k.vertical ? s[i]->Frame.Y : s[i]->Frame.X, 1e-3);
        }
        EXPECT_EQ(m->Angle, 0.0f) << k.id;
        EXPECT_EQ(m->AdoptedAngle, 0.0f) << k.id;
    }

    // An unknown id changes nothing.
    Page p;
    CExtendObj* a = p.Add(0, 0, 10, 10);
    CExtendObj* b = p.Add(50, 50, 10, 10);
    CMulSelObj* m = p.Gather({a, b});
    m->DoAlignCommand(32807);
    EXPECT_FLOAT_EQ(b->Frame.X, 50);
}

TEST(MulSel, HorizontalSpacingLaysOutBetweenTheOuterMembers)
{
    struct Case {
        std::vector<float> lefts;
        std::vector<float> expect;
    } cases[] = {
        {{0, 25, 300, 100}, {0, 100, 300, 200}},
        // Fewer than three movable members: nothing moves.
        {{0, 25}, {0, 25}},
        // Equal left edges keep the list order.
        {{0, 50, 50, 300}, {0, 100, 200, 300}},
    };
    for (const Case& k : cases) {
        Page p;
        std::vector<CExtendObj*> s;
        for (float x : k.lefts)
            s.push_back(p.Add(x, 10 * float(s.size()), 20, 10));
        for (CExtendObj* shape : s)
            p.view.Select(shape, TRUE);
        p.view.BuildMultiSelection(FALSE);
        CMulSelObj* m = p.Multi();
        ASSERT_NE(m, nullptr);
        m->Angle = 20;
        m->AdoptedAngle = 20;
        m->EvenlyHSpace();
        for (size_t i = 0; i < s.size(); ++i)
            EXPECT_NEAR(s[i]->Frame.X, k.expect[i], 1e-3) << "member " << i;
        // The frame ends upright either way.
        EXPECT_EQ(m->Angle, 0.0f);
        EXPECT_EQ(m->AdoptedAngle, 0.0f);
        EXPECT_NEAR(m->HandlePos(0).Y, m->HandlePos(2).Y, 1e-3);
    }

    // The vertical twin works on y and heights.
    Page p;
    CExtendObj* s[3] = {p.Add(0, 0, 10, 20), p.Add(0, 200, 10, 20), p.Add(0, 30, 10, 20)};
    CMulSelObj* m = p.Gather({s[0], s[1], s[2]});
    m->DoAlignCommand(32816);
    EXPECT_NEAR(s[2]->Frame.Y, 100, 1e-3);
    EXPECT_NEAR(s[1]->Frame.Y, 200, 1e-3);
}

TEST(MulSel, SameSizeAsTheAnchorKeepsCentres)
{
    struct Case {
        int id;
        float w, h;
    } cases[] = {{32811, 100, 40}, {32812, 40, 50}, {32813, 100, 50}};
    for (const Case& k : cases) {
        Page p;
        CExtendObj* anchor = p.Add(0, 0, 100, 50);
        CExtendObj* other = p.Add(180, 180, 40, 40);
        CMulSelObj* m = p.Gather({anchor, other});
        ASSERT_EQ(m->GetAnchor(), anchor);
        m->DoAlignCommand(k.id);
        EXPECT_FLOAT_EQ(other->Width, k.w) << k.id;
        EXPECT_FLOAT_EQ(other->Height, k.h) << k.id;
        EXPECT_FLOAT_EQ(other->CenterX, 200);
        EXPECT_FLOAT_EQ(other->CenterY, 200);
        ExpectRect(other->Frame, 200 - k.w / 2, 200 - k.h / 2, k.w, k.h);
    }

    // An anchor of the line family: nothing changes.
    Page p;
    CExtendObj* anchor = p.Add(0, 0, 100, 50);
    CExtendObj* other = p.Add(180, 180, 40, 40);
    CMulSelObj* m = p.Gather({anchor, other});
    anchor->TypeCode |= TYPE_CLINE_FAMILY;
    m->AdjustSameWidth();
    EXPECT_FLOAT_EQ(other->Width, 40);
}

TEST(MulSel, ResizeDeltaKeepsTheLeadingSizeAboveTwenty)
{
    CMulSelObj m(CPoint(0, 0), CPoint(0, 0));
    m.SetFrame(0.0f, 0.0f, 100.0f, 50.0f);
    struct Case {
        int n;
        PointF h, to;
        DWORD lock;
        float w, hgt;
        float dw, dh;
    } cases[] = {
        {3, PointF(100, 25), PointF(10, 25), 0, 100, 50, -80, 0},
        {4, PointF(200, 100), PointF(230, 110), 0, 200, 100, 30, 15},
        {4, PointF(200, 100), PointF(230, 110), LOCK_ASPECT, 200, 100, 30, 15},
        {1, PointF(100, 0), PointF(100, -10), LOCK_ASPECT, 200, 100, 20, 10},
        {4, PointF(200, 100), PointF(10, 10), 0, 200, 100, -180, -80},
    };
    for (const Case& k : cases) {
        m.SetFrame(0.0f, 0.0f, k.w, k.hgt);
        m.LockState = k.lock;
        float dw = 0, dh = 0;
        m.CalcResizeDelta(k.h, k.to, k.n, &dw, &dh);
        EXPECT_FLOAT_EQ(dw, k.dw) << k.n;
        EXPECT_FLOAT_EQ(dh, k.dh) << k.n;
    }
    // A handle outside 0 to 7 leaves the outputs alone.
    float dw = 7, dh = 9;
    m.CalcResizeDelta(PointF(0, 0), PointF(5, 5), 8, &dw, &dh);
    EXPECT_EQ(dw, 7);
    EXPECT_EQ(dh, 9);
}

// The record: the group's record, then the adopted angle as a 4-byte float.
TEST(MulSel, ArchiveRecordWithTheAdoptedAngle)
{
    const int code = PeekPackCode() + 700;
    CMulSelObj head(CPoint(0, 0), CPoint(0, 0));
    head.SetPosition(PointF(100, 50), 200, 100, 0);
    head.PackCode = code;
    auto member = std::make_unique<CExtendObj>();
    member->SetPosition(PointF(60, 40), 40, 20, 0);
    member->PackCode = code;
    member->SelectState = SELECT_MULSEL_MEMBER | SELECT_MULSEL_ANCHOR;
    while (!member->ConnectCpt.IsEmpty())
        delete member->ConnectCpt.RemoveHead();
    const std::vector<BYTE> fixture = doc_test::Bytes()
                                          .raw(FramePartOf(head))
                                          .u32(1)
                                          .u16(1)
                                          .newClass("CExtendObj")
                                          .raw(doc_test::RecordOf(*member))
                                          .u32(0x41F00000) // 30.0f
                                          .b;
    CMulSelObj m;
    EXPECT_EQ(m.TypeCode, TYPE_PACK);
    doc_test::ReadRecord(m, fixture);
    EXPECT_EQ(m.TypeCode, TYPE_MULSEL);
    EXPECT_FLOAT_EQ(m.AdoptedAngle, 30);
    EXPECT_EQ(m.HitMember, nullptr);
    ASSERT_EQ(m.GetMemberCount(), 1);
    EXPECT_EQ(m.GetMember(0)->ObjectId, member->ObjectId);
    EXPECT_EQ(m.GetAnchor(), m.GetMember(0));
    EXPECT_EQ(doc_test::RecordOf(m), fixture);

    // A record cut inside the angle fails to read.
    std::vector<BYTE> cut(fixture.begin(), fixture.end() - 2);
    CMulSelObj bad;
    EXPECT_THROW(doc_test::ReadRecord(bad, cut), CArchiveException);

    // A copy keeps the angle and the class, with a pack code of its own.
    std::unique_ptr<CBaseObj> copy(m.Clone(nullptr));
    auto* c = dynamic_cast<CMulSelObj*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->TypeCode, TYPE_MULSEL);
    EXPECT_FLOAT_EQ(c->AdoptedAngle, 30);
    EXPECT_NE(c->PackCode, m.PackCode);
}

TEST(MulSel, HandlesAnswerFirstThenTheLowestMember)
{
    Page p;
    CExtendObj* low = p.Add(0, 0, 40, 40);
    CExtendObj* high = p.Add(20, 0, 40, 40);
    CMulSelObj* m = p.Gather({low, high});
    ASSERT_NE(m, nullptr);
    const PointF br = m->HandlePos(4);
    EXPECT_EQ(m->HitTestHandle(int(br.X), int(br.Y)), 104);
    EXPECT_EQ(m->HitMember, nullptr);
    EXPECT_EQ(m->HitTestHandle(30, 20), 1000);
    EXPECT_EQ(m->HitMember, low);
    EXPECT_EQ(m->HitTestHandle(500, 500), -1);
    EXPECT_EQ(m->HitMember, nullptr);
    // Not selected: nothing answers.
    m->SetSelectBits(SELECT_SELECTED, FALSE);
    EXPECT_EQ(m->HitTestHandle(30, 20), -1);
}

TEST(MulSel, MoreThanTenItemsDragAFrameAndMoveOnRelease)
{
    for (int count : {10, 11}) {
        Page p;
        std::vector<CExtendObj*> s;
        for (int i = 0; i < count; ++i) {
            s.push_back(p.Add(float(30 * i), 100, 20, 20));
            p.view.Select(s.back(), TRUE);
        }
        p.view.BuildMultiSelection(FALSE);
        CMulSelObj* m = p.Multi();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->ItemCount, count);
        m->BeginTrack(0, 10, 110);
        m->TrackMouse(0, 25, 110);
        m->TrackMouse(0, 40, 110);
        // Members stay put during the drag: more than ten items show the stand-in frame, fewer
        // their own outlines moved with the drag.
        EXPECT_FLOAT_EQ(s[0]->CenterX, 10) << count;
        EXPECT_EQ(m->DragFrameRect.IsRectEmpty(), count <= 10) << count;
        EXPECT_EQ(m->TrackRect.Width > 0, count <= 10) << count;
        m->EndTrack(0, 40, 110);
        EXPECT_FLOAT_EQ(s[0]->CenterX, 40) << count;
        EXPECT_FLOAT_EQ(s.back()->CenterX, float(30 * (count - 1)) + 40) << count;
        EXPECT_EQ(p.doc.RecordedActions().size(), 1u) << count;
    }
}
