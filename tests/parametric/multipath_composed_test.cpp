// Composed shapes: the members of each kind and where they go, the frame of the front member,
// the drawing order with the label on top, styles handed to the members (also after an XML
// read), turning, and a kind without members.

#include "multipath_test_support.h"

#include "parametric/compose_obj.h"
#include "parametric/srect.h"
#include "shapes/text_obj.h"

using namespace multipath_test;

namespace {

// The shape belongs to no document. With the default arguments its front member covers x 60 to 140
// and y 100 to 140.
std::unique_ptr<CBaseComObjs> Composed(int kind, float cx = 100, float cy = 120, float w = 80, float h = 40)
{
    auto s = std::make_unique<CBaseComObjs>();
    s->FillInfo.Mode = 2;
    s->SetPosition(PointF(cx, cy), w, h, kind);
    return s;
}

// A document whose library item n is a composed shape of kind n.
struct ComposedLibraryDoc : StackDoc {
    // The item number doubles as the kind, so a shape saved with "stacks,2" comes back as kind 2.
    // The prototype sits at (300, 300) with default styles, so a position or style found after
    // reading cannot have come from it.
    CBaseObj* LoadTemplateShape(const CString&, int item) override
    {
        auto* s = new CBaseComObjs;
        s->SetDocument(this);
        s->SetPosition(PointF(300, 300), 80, 40, item);
        s->SetTemplateInfo("stacks,1");
        return s;
    }
};

} // namespace

TEST(Composed, MembersOfEachKind)
{
    for (const int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        auto s = Composed(kind);
        ASSERT_EQ(s->GetMemberCount(), 3);
        EXPECT_EQ(s->AdjustValue, 20);
        // Members run from back to front. Member i lies (2 - i) times AdjustValue right of and
        // above the shape's centre, so with 20 the back one is at (100 + 40, 120 - 40).
        const PointF centres[3] = {{140, 80}, {120, 100}, {100, 120}};
        for (int i = 0; i < 3; ++i) {
            auto* m = dynamic_cast<CSRect*>(s->MemberAt(i));
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->SubID, kind == 1 ? 2 : 31);
            EXPECT_TRUE(Near(PointF(m->CenterX, m->CenterY), centres[i])) << "member " << i;
            EXPECT_FLOAT_EQ(m->Width, 80);
            EXPECT_FLOAT_EQ(m->Height, 40);
            EXPECT_TRUE(m->SelectState & SELECT_LABEL) << "marked as a part";
            EXPECT_EQ(m->GetConnectPointCount(), 0);
            EXPECT_TRUE(m->Labels.IsEmpty());
            if (kind == 2) {
                EXPECT_EQ(m->AdjustValue, 10) << "a wave a quarter of the height deep";
            }
        }
        // The frame is the front member's; the others reach 2a to the right and above.
        EXPECT_NEAR(s->Frame.X, 60, 0.01);
        EXPECT_NEAR(s->Frame.Width, 80, 0.01);
        // The back member sets these limits: its top is 80 - 20 = 60 and its right edge 140 + 40 =
        // 180.
        EXPECT_NEAR(s->MemberBounds.Y, 60, 0.01);
        EXPECT_NEAR(s->MemberBounds.X + s->MemberBounds.Width, 180, 0.01);
        // The shape itself offers the connection points, while its members have none.
        EXPECT_EQ(s->GetConnectPointCount(), 4);
    }
}

TEST(Composed, FrontMemberAndLabelDrawnLast)
{
    canvas_test::Canvas c;
    auto s = Composed(1, 80, 120, 80, 40);
    // Back member red, front member blue: the front covers the overlap.
    s->MemberAt(0)->FillInfo.BackColor = s->MemberAt(0)->FillInfo.ForeColor = 0xFFFF0000;
    // Green in the middle shows up at (115, 103) if the order is wrong, because the middle and
    // front members both cover that point and the back one ends at y = 100.
    s->MemberAt(1)->FillInfo.BackColor = s->MemberAt(1)->FillInfo.ForeColor = 0xFF00FF00;
    s->MemberAt(2)->FillInfo.BackColor = s->MemberAt(2)->FillInfo.ForeColor = 0xFF0000FF;
    auto* label = dynamic_cast<CTextObj*>(s->Labels.GetHead());
    ASSERT_NE(label, nullptr);
    label->Text = "WWWWWWWW";
    label->TextInfo.Color = 0xFF000000;
    s->Draw(&c.mem);
    // The back member covers x 80 to 160 and y 60 to 100, and the middle one starts only at y =
    // 80, so (150, 65) belongs to the back alone.
    EXPECT_EQ(c.At(150, 65), RGB(255, 0, 0)) << "the back member where nothing covers it";
    EXPECT_EQ(c.At(115, 103), RGB(0, 0, 255)) << "the front member over the middle one";
    // Glyph pixels depend on the font, so an area around the front member's centre (80, 120) is
    // searched instead of one point. Blended edge pixels count as well: plain fill has red 0 but
    // blue 255, so the blue limit is what tells text from fill.
    bool dark = false;
    for (int x = 60; x < 100 && !dark; ++x)
        for (int y = 112; y < 128 && !dark; ++y)
            dark = c.At(x, y) == RGB(0, 0, 0) || (GetRValue(c.At(x, y)) < 80 && GetBValue(c.At(x, y)) < 150);
    EXPECT_TRUE(dark) << "the label's text over the front member";
}

TEST(Composed, OneStyleChangeRestylesEveryMemberAndSurvivesXml)
{
    ComposedLibraryDoc doc;
    auto* s = new CBaseComObjs;
    s->SetDocument(&doc);
    doc.AddObject(s);
    s->SetPosition(PointF(200, 150), 80, 40, 2);
    // The item number has to match the kind given to SetPosition, since reading rebuilds the
    // members from the library item.
    s->SetTemplateInfo("stacks,2");
    LINEINFO line;
    line.Color = 0xFF123456;
    line.Width = 4;
    REGIONINFO fill;
    fill.Mode = 2;
    fill.BackColor = 0xFF00AA00;
    SHADOWINFO shadow;
    shadow.ShadowMode = 1;
    shadow.FillMode = 2;
    shadow.OffsetX = 7;
    // Styles are set on the composed shape only, and the check below looks at the members, so it
    // proves they were handed down.
    s->SetLineInfo(&line);
    s->SetFillInfo(&fill);
    s->SetShadowInfo(&shadow);
    // A failed ASSERT leaves only this lambda, and the test goes on after the call. Taking the
    // base class lets the same check serve the original and the shape read back.
    auto expectStyled = [](CComposeObj& c) {
        ASSERT_EQ(c.GetMemberCount(), 3);
        for (CBaseObj* m : c.Members) {
            EXPECT_EQ(m->LineInfo.Color, 0xFF123456u);
            EXPECT_FLOAT_EQ(m->LineInfo.Width, 4);
            EXPECT_EQ(m->FillInfo.BackColor, 0xFF00AA00u);
            EXPECT_EQ(m->ShadowInfo.OffsetX, 7);
        }
    };
    expectStyled(*s);

    const CString text = doc.WriteXmlDocument();
    ComposedLibraryDoc back;
    ASSERT_TRUE(back.ReadXmlDocument(text.GetString()));
    const std::vector<CBaseObj*> shapes = back.GetShapeList();
    ASSERT_EQ(shapes.size(), 1u);
    auto* read = dynamic_cast<CBaseComObjs*>(shapes[0]);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->SubID, 2);
    EXPECT_NEAR(read->MemberAt(2)->CenterX, 200, 0.01) << "the members re-placed at the element's frame";
    expectStyled(*read);
}

TEST(Composed, TurningAddsTheAngleToEveryMember)
{
    auto s = Composed(1);
    // The turn is about the shape's own centre, so the front member stays in place and only the
    // other two travel.
    s->RotateAt(90, 100, 120);
    EXPECT_NEAR(s->Angle, 90, 1e-3);
    for (CBaseObj* m : s->Members)
        EXPECT_NEAR(m->Angle, 90, 1e-3);
    // The back member's centre (CX + 2a, CY - 2a) turned a quarter about the centre.
    EXPECT_TRUE(Near(PointF(s->MemberAt(0)->CenterX, s->MemberAt(0)->CenterY), PointF(140, 160), 0.01f));
    // Rebuilding places the members again and has to keep the turn. The middle member's offset
    // (20, -20) becomes (20, 20), hence (120, 140); without the angle it would return to (120,
    // 100).
    s->BuildPath();
    EXPECT_TRUE(Near(PointF(s->MemberAt(1)->CenterX, s->MemberAt(1)->CenterY), PointF(120, 140), 0.01f));
}

TEST(Composed, AKindWithoutMembersShowsOnlyItsLabel)
{
    auto s = Composed(3);
    EXPECT_EQ(s->GetMemberCount(), 0);
    ASSERT_EQ(s->Labels.GetCount(), 1);
    EXPECT_FALSE(s->HitTest(300, 300));
    RectF r;
    s->GetBounds(&r, FALSE);
    // The bounds come out 1 wide although the shape was placed 80 wide, so the frame does not
    // count when there are no members.
    EXPECT_FLOAT_EQ(r.Width, 1);
    canvas_test::Canvas c;
    s->DrawPlain(&c.mem);
    int marked = 0;
    // Every second pixel in each direction is sampled, which is enough to notice a filled member
    // or an outline of some width.
    for (int y = 0; y < canvas_test::Canvas::kH; y += 2)
        for (int x = 0; x < canvas_test::Canvas::kW; x += 2)
            marked += !IsPaper(c.At(x, y));
    EXPECT_EQ(marked, 0) << "an empty label draws nothing";
}
