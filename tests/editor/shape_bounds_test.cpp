// The repaint and drag rectangles of shapes and labels read from a drawing lie around what they
// draw, as those of shapes made in the editor do; only the archive's copy of a label's repaint
// rectangle takes in its reserved rectangle at the page origin.
#include "bench/bench_drag_drawing.h"
#include "shapes/extend_obj.h"
#include "shapes/text_obj.h"
#include "support/doc_test_support.h"
#include "view_input_fixture.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

// Room around a frame for the line width, the handles, the rotation handle and the connection
// points.
constexpr float kRoom = 40.0f;

std::string Describe(const CRect& r)
{
    std::ostringstream s;
    s << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
    return s.str();
}

void ExpectAround(const CRect& r, const RectF& frame, const std::string& what)
{
    EXPECT_GE(r.left, frame.X - kRoom) << what << " " << Describe(r);
    EXPECT_GE(r.top, frame.Y - kRoom) << what << " " << Describe(r);
    EXPECT_LE(r.right, frame.GetRight() + kRoom) << what << " " << Describe(r);
    EXPECT_LE(r.bottom, frame.GetBottom() + kRoom) << what << " " << Describe(r);
    EXPECT_TRUE(r.PtInRect(CPoint(int(frame.X + frame.Width / 2), int(frame.Y + frame.Height / 2))))
        << what << " " << Describe(r);
}

CRect Box(const RectF& r)
{
    return CRect(int(r.X), int(r.Y), int(r.GetRight()), int(r.GetBottom()));
}

class ShapeBoundsTest : public ViewInputTest {
public:
    // Opens the drag benchmark's drawing of that many objects.
    void Open(int objects)
    {
        doc_test::WriteText(path, bench::MakeDragDrawing(objects).xml);
        ASSERT_TRUE(Doc()->OnOpenDocument(path.c_str()));
    }
    doc_test::TempDir dir;
    const std::string path = dir.File("drag.xml");
};

} // namespace

TEST_F(ShapeBoundsTest, ShapesAndLabelsReadFromXmlRepaintAndDragAroundThemselves)
{
    Open(32);
    int boxes = 0, labels = 0;
    for (CBaseObj* shape : Shapes()) {
        if (!dynamic_cast<CExtendObj*>(shape))
            continue;
        ++boxes;
        const std::string what = "shape " + std::to_string(shape->GetID());
        ExpectAround(shape->RepaintRect, shape->Frame, what + " repaint");
        for (CBaseObj* label : shape->Labels) {
            auto* text = dynamic_cast<CTextObj*>(label);
            if (!text || text->Text.IsEmpty())
                continue;
            ++labels;
            ExpectAround(label->RepaintRect, label->Frame, what + " label repaint");
        }
        // The first step of a body drag fixes the area the drag covers.
        const CPoint c(int(shape->CenterX), int(shape->CenterY));
        shape->SelectState |= SELECT_SELECTED;
        shape->BeginTrack(0, c.x, c.y);
        shape->HitCode = 1000;
        shape->TrackHandle(1000, c.x + 3, c.y + 2);
        if (shape->TrackRect.Width > 0)
            ExpectAround(Box(shape->TrackRect), shape->Frame, what + " drag");
        shape->EndTrack(0, c.x + 3, c.y + 2);
    }
    EXPECT_EQ(boxes, 2 * (8 + 3 + 1));
    EXPECT_EQ(labels, 2 * 8);
}

TEST_F(ShapeBoundsTest, ALabelReadFromXmlHasTheRepaintRectangleOfOneMadeInTheEditor)
{
    Open(16);
    int compared = 0;
    for (CBaseObj* shape : Shapes())
        if (auto* text = dynamic_cast<CTextObj*>(shape)) {
            CTextObj made;
            made.SetPosition(PointF(text->CenterX, text->CenterY), text->Width, text->Height, 0);
            EXPECT_EQ(Describe(text->RepaintRect), Describe(made.RepaintRect));
            ExpectAround(made.RepaintRect, made.Frame, "made");
            ++compared;
        }
    EXPECT_EQ(compared, 3);
}

namespace {

// Every shape's repaint rectangle and those of its labels, one a line in list order.
std::string RepaintRects(const std::vector<CBaseObj*>& shapes)
{
    std::string out;
    for (CBaseObj* shape : shapes) {
        out += std::to_string(shape->GetID()) + " " + Describe(shape->RepaintRect) + "\n";
        for (CBaseObj* label : shape->Labels)
            out += "  label " + Describe(label->RepaintRect) + "\n";
    }
    return out;
}

} // namespace

TEST_F(ShapeBoundsTest, RepaintRectanglesComeBackUnchangedFromAnUndoneStepAndASavedFile)
{
    Open(32);
    const std::string before = RepaintRects(Shapes());
    CBaseObj* target = nullptr;
    for (CBaseObj* shape : Shapes())
        if (dynamic_cast<CExtendObj*>(shape) && !shape->Labels.IsEmpty())
            target = shape;
    ASSERT_NE(target, nullptr);
    View()->Select(target, FALSE);
    View()->NudgeSelection(1, 0);
    View()->OnEditUndo();
    EXPECT_EQ(RepaintRects(Shapes()), before) << "after the nudge was undone";

    const std::string kvd = dir.File("drag.kvd");
    ASSERT_TRUE(Doc()->OnSaveDocument(kvd.c_str()));
    ASSERT_TRUE(Doc()->OnOpenDocument(kvd.c_str()));
    EXPECT_EQ(RepaintRects(Shapes()), before) << "after the drawing was saved and opened again";
}
