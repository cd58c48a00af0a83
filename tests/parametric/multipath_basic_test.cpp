// Multi-path basic figures: the outline points of each kind with the limits of their values, the
// dark corner, the grey side faces, colour schemes, the header band's hit test, the depth handle
// choosing the faces, and a group rescale of both adjustment values.

#include "multipath_test_support.h"

#include "parametric/base_mul_objs.h"

using namespace multipath_test;

namespace {

// Centre (200, 150): with 120 x 60, L = 140, T = 120, R = 260, B = 180.
std::unique_ptr<CBaseMulObjs> Basic(int kind, float w = 120, float h = 60, float angle = 0)
{
    auto s = std::make_unique<CBaseMulObjs>();
    s->FillInfo.Mode = 2;
    s->FillInfo.BackColor = s->FillInfo.ForeColor = 0xFFFF0000;
    s->SetPosition(PointF(200, 150), w, h, kind);
    if (angle != 0)
        s->RotateAt(angle, 200, 150);
    return s;
}

void ExpectPoints(const CBaseMulObjs& s, int piece, std::vector<PointF> want, const char* what)
{
    const std::vector<PointF> got = PiecePoints(s, piece);
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE(Near(got[i], want[i], 0.02f))
            << what << " point " << i << ": (" << got[i].X << ", " << got[i].Y << ")";
}

} // namespace

TEST(BasicFigures, PiecesAndFlagsOfEachKind)
{
    const std::vector<std::vector<int>> flags = {{0x18, 0x210}, {0x18, 0x314}, {0x10, 0x08}, {0x18, 0x10, 0x10}};
    for (int kind = 1; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        auto s = Basic(kind);
        ASSERT_EQ(s->GetPieceCount(), int(flags[size_t(kind - 1)].size()));
        for (int i = 0; i < s->GetPieceCount(); ++i)
            EXPECT_EQ(s->PieceAt(i)->Flags, flags[size_t(kind - 1)][size_t(i)]);
        EXPECT_EQ(s->ColorLock, kind >= 3 ? 1 : 0);
        EXPECT_EQ(s->GetConnectPointCount(), 4);
        EXPECT_EQ(s->CptAlter.GetCount(), kind == 4 ? 1 : 0);
    }
    auto none = Basic(5);
    EXPECT_EQ(none->GetPieceCount(), 0);
}

TEST(BasicFigures, CardCornerIsLimitedToThreeQuartersOfTheHeight)
{
    struct Row {
        float w, h, angle;
        int a;
        float f;
    };
    // a = W/4; the corner f = a, or 0.75 H truncated when a is larger.
    const Row rows[] = {{120, 60, 0, 30, 30}, {120, 20, 0, 30, 15}, {120, 60, 30, 30, 30}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.h);
        auto s = Basic(1, r.w, r.h, r.angle);
        EXPECT_EQ(s->AdjustValue, r.a);
        const float hw = r.w / 2, hh = r.h / 2;
        ExpectPoints(*s, 0, {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}, "card");
        ExpectPoints(*s, 1, {{hw, hh - r.f}, {hw, hh}, {hw - r.f, hh}}, "corner");
    }
}

TEST(BasicFigures, DocumentWaveAndCornerLimits)
{
    struct Row {
        float w, h;
        int a2; // -1: the value made with the pieces
        float wave, f;
    };
    // a = W/8 = 15; the wave is a when 4a < H, else H/4; the corner a2 (H/2 at first) is limited
    // to H, then to W/2.
    const Row rows[] = {
        {120, 80, -1, 15, 40},  // 4a = 60 < 80
        {120, 50, -1, 12, 25},  // 4a >= 50: H/4 = 12.5 truncated
        {120, 80, 500, 15, 60}, // limited to H = 80, then to W/2 = 60
        {200, 80, 500, 20, 80}, // a = 25, 4a >= 80; limited to H
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.w) + " x " + std::to_string(r.h));
        auto s = Basic(2, r.w, r.h);
        if (r.a2 >= 0) {
            s->SecondAdjustValue = r.a2;
            s->BuildPath();
        }
        const float hw = r.w / 2, hh = r.h / 2, yb = hh - float(int(r.wave) / 2);
        const std::vector<PointF> doc = PiecePoints(*s, 0);
        ASSERT_GE(doc.size(), 4u);
        EXPECT_TRUE(Near(doc[0], PointF(-hw, yb)));
        EXPECT_TRUE(Near(doc[1], PointF(-hw + r.w / 3, yb + 1.7f * r.wave), 0.05f));
        EXPECT_TRUE(Near(doc[2], PointF(hw - r.w / 3, yb - 1.7f * r.wave), 0.05f));
        EXPECT_TRUE(Near(doc[3], PointF(hw, yb)));
        ExpectPoints(*s, 1, {{hw - r.f, yb}, {hw, hh - r.f}, {hw, yb}}, "corner");
    }
}

TEST(BasicFigures, RoundedBoxCornersBecomeHalfCirclesWhenTheRadiusIsTooLarge)
{
    for (const int a : {10, 40}) {
        SCOPED_TRACE(a);
        auto s = Basic(3);
        EXPECT_EQ(s->AdjustValue, 10) << "H/6";
        s->AdjustValue = a;
        s->BuildPath();
        const float r = a == 10 ? 10 : 30;
        // The header band runs along the top and down to T + r: the upper half for r = H/2.
        RectF b;
        s->PieceAt(0)->Path.GetBounds(&b);
        EXPECT_NEAR(b.Y, 120, 0.01);
        EXPECT_NEAR(b.Y + b.Height, 120 + r, 0.01);
        RectF o;
        s->PieceAt(1)->Path.GetBounds(&o);
        EXPECT_NEAR(o.X, 140, 0.01);
        EXPECT_NEAR(o.Y + o.Height, 180, 0.01);
    }
}

TEST(BasicFigures, ObliqueBoxFacesFollowTheDepthHandle)
{
    struct Row {
        const char* what;
        CPoint to; // -1: the default place (280, 100)
        std::vector<PointF> cap, side;
    };
    // Offsets from the centre (200, 150): L = -60, T = -30, R = 60, B = 30.
    const Row rows[] = {
        {"default: upper right",
         {-1, -1},
         {{-40, -50}, {80, -50}, {60, -30}, {-60, -30}},
         {{60, -30}, {80, -50}, {80, 10}, {60, 30}}},
        {"below the top edge: bottom face",
         {280, 140},
         {{-40, 50}, {80, 50}, {60, 30}, {-60, 30}},
         {{60, -30}, {80, -10}, {80, 50}, {60, 30}}},
        {"left of the right edge: left face",
         {200, 100},
         {{-120, -50}, {0, -50}, {60, -30}, {-60, -30}},
         {{-60, -30}, {-60, 30}, {-120, 10}, {-120, -50}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto s = Basic(4);
        const CCtrlPt* h = s->CptAlter.GetHead();
        EXPECT_NEAR(h->GetPos().X, 280, 0.01);
        EXPECT_NEAR(h->GetPos().Y, 100, 0.01);
        if (r.to.x >= 0) {
            s->SetSelectBits(SELECT_SELECTED, TRUE);
            s->BeginTrack(0, 280, 100);
            EXPECT_EQ(s->HitCode, HIT_ADJUST_HANDLE);
            s->TrackMouse(0, r.to.x, r.to.y);
            s->EndTrack(0, r.to.x, r.to.y);
        }
        ExpectPoints(*s, 0, {{-60, -30}, {60, -30}, {60, 30}, {-60, 30}}, "front");
        ExpectPoints(*s, 1, r.cap, "top or bottom");
        ExpectPoints(*s, 2, r.side, "side");
        // The frame is the front face; the others lie outside it but hit.
        EXPECT_NEAR(s->Frame.Width, 120, 0.01);
    }
    auto turned = Basic(4, 120, 60, 90);
    const PointF h = turned->CptAlter.GetHead()->GetPos();
    EXPECT_TRUE(Near(h, PointF(200 + 50, 150 + 80), 0.02f)) << "the handle turns with the faces";
}

TEST(BasicFigures, DarkCornerGreySidesAndColourSchemes)
{
    for (const DWORD alpha : {0xFF000000u, 0x80000000u}) {
        SCOPED_TRACE(alpha);
        canvas_test::Canvas c;
        auto s = Basic(1, 120, 60);
        s->MoveBy(PointF(-80, -50)); // onto the canvas: L = 60, T = 70, R = 180, B = 130
        s->FillInfo.BackColor = s->FillInfo.ForeColor = alpha | 0xFF0000;
        s->LineInfo.Style = 0;
        s->DrawPlain(&c.mem);
        const COLORREF corner = c.At(175, 125);
        if (alpha == 0xFF000000u)
            EXPECT_EQ(corner, RGB(0, 0, 0)) << "black over a solid fill";
        else
            EXPECT_LT(GetGValue(corner), 250) << "darkened, keeping the fill's alpha";
        EXPECT_NE(GetRValue(c.At(120, 100)), GetGValue(c.At(120, 100))) << "the card itself keeps its colour";
    }
    // Kind 4's sides are grey until a fill is applied.
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled);
        canvas_test::Canvas c;
        auto s = Basic(4);
        if (filled) {
            REGIONINFO fill;
            fill.Mode = 2;
            fill.BackColor = fill.ForeColor = 0xFF0000FF;
            s->SetFillInfo(&fill);
        }
        s->MoveBy(PointF(-80, -50));
        s->DrawPlain(&c.mem);
        EXPECT_EQ(c.At(190, 90), filled ? RGB(0, 0, 255) : RGB(0x80, 0x80, 0x80)) << "right face";
        EXPECT_EQ(c.At(120, 60), filled ? RGB(0, 0, 255) : RGB(0x80, 0x80, 0x80)) << "top face";
    }
    // A colour scheme reaches kinds 1 and 2, not the locked kinds 3 and 4.
    for (int kind = 1; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        auto s = Basic(kind);
        s->SetColors(0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C, 0xFF0D0E0F, 0xFF101112);
        EXPECT_EQ((s->LineInfo.Color & 0xFFFFFF) == 0x010203, kind <= 2);
    }
}

TEST(BasicFigures, HeaderBandHitsByItsInsideTheRestNearTheOutline)
{
    auto s = Basic(3);
    s->LineInfo.Width = 1;
    EXPECT_TRUE(s->HitTest(200, 125)) << "inside the header band";
    EXPECT_FALSE(s->HitTest(200, 155)) << "below the band, far from the outline";
    EXPECT_TRUE(s->HitTest(141, 155)) << "near the left edge";
    EXPECT_TRUE(s->HitTest(200, 179)) << "near the bottom edge";
}

TEST(BasicFigures, GroupRescaleScalesBothAdjustmentValues)
{
    auto s = Basic(2);
    ASSERT_EQ(s->AdjustValue, 15);
    ASSERT_EQ(s->SecondAdjustValue, 30);
    s->SetAnchorRatios(0.5f, 0.5f, 1, 1);
    s->ScaleWithLabels(0, 240, 120, 120, 60, 0, 0);
    EXPECT_EQ(s->AdjustValue, 30);
    EXPECT_EQ(s->SecondAdjustValue, 60);
}
