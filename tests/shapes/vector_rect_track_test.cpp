#include "document/kanvo_doc.h"
#include "shapes/text_obj.h"
#include "shapes/vector_rect.h"

#include "platform/win/win_messages.h"
#include "support/style_test_support.h"

#include <gtest/gtest.h>

using Gdiplus::PointF;

namespace {

// The view's rectangle or ellipse tool: the shape is made at the press point and added to the
// document, then follows the mouse and is finished by the release.
template <typename Shape> Shape* Drag(CKanvoDoc& doc, CPoint press, CPoint release)
{
    auto* s = new Shape(press, press);
    doc.AddObject(s);
    s->TrackMouse(MK_LBUTTON, (press.x + release.x) / 2, (press.y + release.y) / 2);
    s->TrackMouse(MK_LBUTTON, release.x, release.y);
    s->EndTrack(0, release.x, release.y);
    return doc.GetObjects().IsEmpty() ? nullptr : s;
}

} // namespace

TEST(VectorRectDrawing, ReleaseFinishesOrDiscardsTheShape)
{
    struct Case {
        CPoint press, release;
        bool made;
        float w, h, cx, cy;
    } cases[] = {
        {{100, 100}, {107, 93}, false, 0, 0, 0, 0},          // within 7 pixels both ways
        {{100, 100}, {103, 150}, true, 11, 50, 101.5f, 125}, // a thin drag is widened by 8
        {{100, 100}, {200, 160}, true, 100, 60, 150, 130},
        {{200, 160}, {100, 100}, true, 100, 60, 150, 130}, // the opposite drag gives the same shape
        {{100, 100}, {108, 100}, true, 8, 8, 104, 100},
    };
    for (const Case& c : cases) {
        for (bool ellipse : {false, true}) {
            CKanvoDoc doc;
            CBaseObj* s = ellipse ? static_cast<CBaseObj*>(Drag<CVectorEllipse>(doc, c.press, c.release))
                                  : Drag<CVectorRect>(doc, c.press, c.release);
            const auto at = testing::Message() << c.press.x << "," << c.press.y << " to " << c.release.x << ","
                                               << c.release.y << (ellipse ? " ellipse" : " rectangle");
            if (!c.made) {
                EXPECT_EQ(s, nullptr) << at;
                EXPECT_TRUE(doc.RecordedActions().empty()) << at;
                continue;
            }
            ASSERT_NE(s, nullptr) << at;
            EXPECT_EQ(s->Width, c.w) << at;
            EXPECT_EQ(s->Height, c.h) << at;
            EXPECT_EQ(s->CenterX, c.cx) << at;
            EXPECT_EQ(s->CenterY, c.cy) << at;
            EXPECT_EQ(s->SubID, 0) << at;
            EXPECT_EQ(doc.RecordedActions(), std::vector<UINT>{51452}) << at; // "Add Shape"
            EXPECT_EQ(s->PendingAction, 0) << at;
            EXPECT_EQ(s->Labels.GetCount(), 1) << at;
            Gdiplus::RectF b;
            s->Path.Path.GetBounds(&b);
            EXPECT_NEAR(b.Width, c.w, 1e-3) << at;
            EXPECT_NEAR(b.X, c.cx - c.w / 2, 1e-3) << at;
        }
    }
}

TEST(VectorRectDrawing, RubberBandIsADashedOutlineOnly)
{
    for (bool ellipse : {false, true}) {
        style_test::DcCanvas canvas(200, 200);
        CVectorBase* s = ellipse ? static_cast<CVectorBase*>(new CVectorEllipse(CPoint(20, 30), CPoint(20, 30)))
                                 : new CVectorRect(CPoint(20, 30), CPoint(20, 30));
        s->FillInfo.Mode = 2;
        s->FillInfo.ForeColor = 0xFF0000FF;
        s->TrackMouse(MK_LBUTTON, 180, 170);
        s->Draw(canvas.dc());
        // Dashes along the left edge (or through the ellipse's leftmost point), nothing inside.
        int dark = 0, light = 0;
        for (int y = 90; y < 110; ++y) {
            const Gdiplus::ARGB c = canvas.At(20, y);
            (style_test::Channel(c, 16) < 100 ? dark : light) += 1;
        }
        EXPECT_GT(dark, 4) << ellipse;
        EXPECT_GT(light, 4) << ellipse;
        EXPECT_TRUE(canvas.IsWhite(100, 100)) << ellipse;
        delete s;
    }
}
