// The multi-path shape base: bounds from the pieces, the repaint area, hit tests by piece, the
// body drag over the piece rectangle, the live drag outline and the winding shadow, copies.

#include "multipath_test_support.h"

#include "shapes/text_obj.h"

using namespace multipath_test;

namespace {

// A shape with its frame at (100, 100), 40 x 20, and no pieces yet.
std::unique_ptr<PieceShape> Bare()
{
    auto s = std::make_unique<PieceShape>();
    s->SetPosition(PointF(100, 100), 40, 20, 0);
    return s;
}

} // namespace

TEST(MultiPathBounds, FrameIsTheUnionOfThePiecesThatCountForIt)
{
    struct Row {
        const char* what;
        std::vector<std::pair<RectF, int>> pieces;
        RectF frame, pieceRect;
    };
    const Row rows[] = {
        {"no pieces", {}, {0, 0, 1, 1}, {0, 0, 0, 0}},
        {"one piece without the frame bit", {{{10, 20, 30, 40}, 0x10}}, {0, 0, 1, 1}, {10, 20, 30, 40}},
        {"frame pieces united, others only in the piece rectangle",
         {{{10, 20, 30, 40}, 0x08}, {{50, 10, 10, 10}, 0x18}, {{200, 200, 5, 5}, 0x10}},
         {10, 10, 50, 50},
         {10, 10, 195, 195}},
        {"a flat piece is raised to a height of 1",
         {{{10, 20, 30, 0.5f}, 0x08}},
         {10, 20, 30, 1.5f},
         {10, 20, 30, 0.5f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        PieceShape s;
        s.MemberBounds = RectF(0, 0, 0, 0);
        for (const auto& [rect, flags] : r.pieces)
            s.Rect(rect.X, rect.Y, rect.Width, rect.Height, flags);
        RectF out;
        s.GetBounds(&out, TRUE);
        EXPECT_FLOAT_EQ(out.X, r.frame.X);
        EXPECT_FLOAT_EQ(out.Y, r.frame.Y);
        EXPECT_FLOAT_EQ(out.Width, r.frame.Width);
        EXPECT_FLOAT_EQ(out.Height, r.frame.Height);
        EXPECT_FLOAT_EQ(s.Frame.Width, r.frame.Width) << "stored";
        EXPECT_FLOAT_EQ(s.MemberBounds.X, r.pieceRect.X);
        EXPECT_FLOAT_EQ(s.MemberBounds.Width, r.pieceRect.Width);
        EXPECT_FLOAT_EQ(s.MemberBounds.Height, r.pieceRect.Height);
    }
}

TEST(MultiPathBounds, RepaintAreaTakesInThePieceRectangleGrownByTheTruncatedLineWidthPlusSix)
{
    auto s = Bare();
    s->LineInfo.Width = 2.9f; // 8.9 truncates to 8
    s->Rect(300.7f, 50.2f, 99.5f, 30.0f, 0);
    s->UpdateBounds();
    EXPECT_EQ(s->RepaintRect.right, 300 - 8 + 99 + 16);
    EXPECT_EQ(s->RepaintRect.top, 50 - 8);
    // A piece rectangle of no width adds nothing.
    auto flat = Bare();
    flat->Rect(300, 50, 0, 30, 0);
    flat->UpdateBounds();
    EXPECT_LT(flat->RepaintRect.right, 200);
}

TEST(MultiPathHitTest, FilledPiecesByTheirInsideOtherwiseByTheirOutline)
{
    struct Row {
        const char* what;
        int flags, fillMode;
        float w;
        int startArrow;
        CPoint at;
        bool hit;
    };
    // The piece is the square (50, 50)-(150, 150); line width 2, so the outline tolerance is 4.
    const Row rows[] = {
        {"filled piece, inside", 0x10, 2, 40, 0, {100, 100}, true},
        {"unfilled piece, inside", 0x08, 2, 40, 0, {100, 100}, false},
        {"filled piece without a fill mode, inside", 0x10, 0, 40, 0, {100, 100}, false},
        {"filled piece without a fill mode, near the outline", 0x10, 0, 40, 0, {53, 100}, true},
        {"filled piece of a frame narrower than 1, inside", 0x10, 2, 0.5f, 0, {100, 100}, false},
        {"outline just within the widened pen", 0, 2, 40, 0, {100, 146}, true},
        {"outline just beyond it", 0, 2, 40, 0, {100, 145}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        PieceShape s;
        s.SetPosition(PointF(100, 100), r.w, 40, 0);
        s.LineInfo.Width = 2;
        s.FillInfo.Mode = r.fillMode;
        s.Rect(50, 50, 100, 100, r.flags);
        EXPECT_EQ(s.HitTest(r.at.x, r.at.y) != 0, r.hit);
    }
}

TEST(MultiPathHitTest, ArrowheadsAndLabelsHit)
{
    // An open stroke with a large end arrowhead: points beside the arrowhead, beyond the plain
    // tolerance, hit through the arrowed pen.
    PieceShape s;
    s.SetPosition(PointF(100, 100), 40, 40, 0);
    s.LineInfo.Width = 2;
    s.FillInfo.Mode = 0;
    CPath* stroke = s.AddPiece(0x08);
    stroke->Path.AddLine(20, 100, 180, 100);
    auto hits = [&s] {
        std::vector<CPoint> out;
        for (int y = 80; y <= 120; ++y)
            for (int x = 140; x <= 200; ++x)
                if (s.HitTest(x, y))
                    out.push_back(CPoint(x, y));
        return out;
    };
    const std::vector<CPoint> plain = hits();
    s.LineInfo.EndStyle = 14;
    s.LineInfo.EndSize = 6;
    const std::vector<CPoint> arrowed = hits();
    EXPECT_GT(arrowed.size(), plain.size()) << "the arrowhead is part of the piece";
    for (const CPoint& q : plain)
        EXPECT_LE(std::abs(q.y - 100), 4) << "plain tolerance: half of width + 6";

    // Without pieces only the labels answer.
    PieceShape bare;
    bare.SetPosition(PointF(100, 100), 40, 40, 0);
    auto* label = new CTextObj;
    label->SetSelectBits(SELECT_LABEL, TRUE);
    label->SetPositionMarked(PointF(100, 100), 40, 40, 0);
    label->Text = "a";
    bare.Labels.AddTail(label);
    EXPECT_TRUE(bare.HitTest(100, 100));
    EXPECT_FALSE(bare.HitTest(300, 300));
}

TEST(MultiPathDrag, BodyDragMovesPiecesAndRepaintsThePieceRectangle)
{
    struct Row {
        const char* what;
        DWORD lock;
        CPoint to;
        PointF moved;
    };
    const Row rows[] = {
        {"free", 0, {130, 90}, {30, -10}},
        {"locked both ways", LOCK_X | LOCK_Y, {130, 90}, {0, 0}},
        {"beyond the page's left edge: clamped at release", 0, {-500, 100}, {-100, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Page p;
        auto* s = new PieceShape;
        s->SetDocument(&p.doc);
        p.doc.AddObject(s);
        s->SetPosition(PointF(100, 100), 40, 20, 0);
        s->Rect(80, 90, 40, 20, 0x18);
        s->Rect(200, 90, 10, 10, 0x10);
        s->UpdateBounds();
        s->LockState = r.lock;
        s->SetSelectBits(SELECT_SELECTED, TRUE);
        const RectF before = s->MemberBounds;
        s->BeginTrack(0, 100, 100);
        s->TrackMouse(0, r.to.x, r.to.y);
        if (r.lock == 0) {
            EXPECT_EQ(s->HitCode, HIT_BODY_MOVING);
            // The first step widened the piece rectangle by the connection points' squares: the
            // left side point at (80, 100) reaches 5 further left.
            EXPECT_FLOAT_EQ(s->MemberBounds.X - s->DragDelta.X, before.X - 5);
        }
        s->EndTrack(0, r.to.x, r.to.y);
        EXPECT_NEAR(s->CenterX, 100 + r.moved.X, 1e-3);
        EXPECT_NEAR(s->CenterY, 100 + r.moved.Y, 1e-3);
        EXPECT_NEAR(s->PieceAt(1)->Path.Points()[0].X, 200 + r.moved.X, 1e-3) << "the pieces moved along";
        EXPECT_EQ(s->HitCode, HIT_NONE);
        p.doc.RemoveObject(s);
        delete s;
    }
}

TEST(MultiPathDraw, DragOutlineShowsTheFilledBodyAtTheOffset)
{
    canvas_test::Canvas c;
    PieceShape s;
    s.SetPosition(PointF(60, 60), 40, 40, 0);
    s.FillInfo.Mode = 2;
    s.FillInfo.BackColor = 0xFFFF0000;
    s.FillInfo.ForeColor = 0xFFFF0000;
    s.Rect(40, 40, 40, 40, 0x18);
    s.DrawDragOutline(&c.mem, 100, 50);
    EXPECT_EQ(c.At(160, 110), RGB(255, 0, 0)) << "filled at the dragged place";
    EXPECT_TRUE(IsPaper(c.At(60, 60))) << "nothing at the old place";
    EXPECT_FLOAT_EQ(s.CenterX, 60) << "the shape stays where it is";
    EXPECT_FLOAT_EQ(s.PieceAt(0)->Path.Points()[0].X, 40);
}

TEST(MultiPathDraw, ShadowOfAWindingPieceFillsItsOverlap)
{
    // Two overlapping squares in one piece: the alternate rule leaves their overlap open, the
    // winding rule (flag 0x04) fills it.
    for (const int winding : {0, 0x04}) {
        SCOPED_TRACE(winding);
        canvas_test::Canvas c;
        PieceShape s;
        s.SetPosition(PointF(60, 60), 60, 60, 0);
        s.FillInfo.Mode = 2;
        s.ShadowInfo.ShadowMode = 1;
        s.ShadowInfo.FillMode = 2;
        s.ShadowInfo.ForeColor = 0xFF0000FF;
        s.ShadowInfo.BackColor = 0xFF0000FF;
        s.ShadowInfo.OffsetX = 100;
        s.ShadowInfo.OffsetY = 0;
        CPath* piece = s.AddPiece(0x10 | winding);
        piece->Path.AddRectangle(RectF(30, 30, 40, 40));
        piece->Path.AddRectangle(RectF(50, 50, 40, 40));
        s.UpdateShadowAnchor();
        s.DrawShadow(&c.mem);
        EXPECT_FALSE(IsPaper(c.At(140, 40))) << "a square alone is filled";
        EXPECT_EQ(IsPaper(c.At(160, 60)), winding == 0) << "the overlap";
    }
}

TEST(MultiPathCopy, CopiesEveryPieceWithItsFlagsAsAnIndependentPath)
{
    PieceShape s;
    s.SetPosition(PointF(100, 100), 40, 20, 0);
    s.Rect(80, 90, 40, 20, 0x18);
    s.Rect(200, 90, 10, 10, 0x214);
    PieceShape copy;
    s.CopyTo(&copy, &s, nullptr);
    ASSERT_EQ(copy.GetPieceCount(), 2);
    EXPECT_EQ(copy.PieceAt(1)->Flags, 0x214);
    s.MoveBy(PointF(10, 0));
    EXPECT_FLOAT_EQ(copy.PieceAt(0)->Path.Points()[0].X, 80) << "the copy's paths are its own";
    EXPECT_NE(copy.PieceAt(0), s.PieceAt(0));
}
