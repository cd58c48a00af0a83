// The demo drawing the run script opens first (scripts/demo/flowchart.xml): each label lies in its
// shape where the Text command on that shape puts it, and each connector meets the shapes at its
// ends square to the side it is glued to, from outside.

#include "dialogs/text_dialog.h"
#include "editor/view_input_fixture.h"
#include "lines/connect_line.h"
#include "shapes/text_obj.h"

#include <cmath>
#include <string>

namespace {

const std::string kDemo = std::string(VISTREL_SOURCE_DIR) + "/scripts/demo/flowchart.xml";

struct Frame {
    float left, top, right, bottom;
};

Frame FrameOf(const CBaseObj& s)
{
    return {s.CenterX - s.Width / 2, s.CenterY - s.Height / 2, s.CenterX + s.Width / 2, s.CenterY + s.Height / 2};
}

// Whether an end of a connector meets a shape's frame square to the side it lies on, coming from
// outside: end lies on the side, next is the route's neighbouring corner. Empty when it does, else
// what is wrong.
std::string MeetsSquarely(Gdiplus::PointF end, Gdiplus::PointF next, const Frame& f)
{
    auto near = [](float a, float b) { return std::fabs(a - b) < 0.5f; };
    if (near(end.X, f.left))
        return next.X < end.X && near(next.Y, end.Y) ? "" : "not from the left of the left side";
    if (near(end.X, f.right))
        return next.X > end.X && near(next.Y, end.Y) ? "" : "not from the right of the right side";
    if (near(end.Y, f.top))
        return next.Y < end.Y && near(next.X, end.X) ? "" : "not from above the top side";
    if (near(end.Y, f.bottom))
        return next.Y > end.Y && near(next.X, end.X) ? "" : "not from below the bottom side";
    return "the end is on no side of the shape";
}

} // namespace

class DemoDrawingTest : public ViewInputTest {
protected:
    void SetUp() override
    {
        ViewInputTest::SetUp();
        ASSERT_EQ(Call("OpenDocument", {Str(kDemo)}), B(true));
    }
    CBaseObj* ShapeById(int id)
    {
        for (CBaseObj* s : Shapes())
            if (s->GetID() == id)
                return s;
        return nullptr;
    }
};

TEST_F(DemoDrawingTest, EveryLabelLiesWhereTheTextCommandOnItsShapePutsIt)
{
    int labels = 0;
    for (CBaseObj* shape : Shapes()) {
        if (shape->Labels.IsEmpty() || dynamic_cast<CConnectLine*>(shape))
            continue;
        auto* label = dynamic_cast<CTextObj*>(shape->Labels.GetHead());
        if (!label || label->Text.IsEmpty())
            continue;
        SCOPED_TRACE(label->Text.GetString());
        ++labels;
        const CString text = label->Text;
        const float cx = label->CenterX, cy = label->CenterY, w = label->Width, h = label->Height;
        // Centred in its shape.
        EXPECT_NEAR(cx, shape->CenterX, 0.5f);
        EXPECT_NEAR(cy, shape->CenterY, 0.5f);
        // The Text command on the shape, its text typed again: the label takes the text's size
        // about its centre.
        View()->Select(shape, FALSE);
        bool opened = false;
        backend->onDialog = [&](CDialog& d) {
            auto* dlg = dynamic_cast<CTextDlg*>(&d);
            ASSERT_NE(dlg, nullptr);
            auto* edit = dynamic_cast<CEdit*>(dlg->FontPage().GetDlgItem(CTextFontPage::kTextEdit));
            ASSERT_NE(edit, nullptr);
            opened = true;
            // Typed afresh: another text, then the label's own again.
            edit->SetSel(0, -1);
            edit->TypeText("-");
            edit->SetSel(0, -1);
            edit->TypeText(text.GetString());
            dlg->ClickButton(IDOK);
        };
        Frame()->SendMessage(WM_COMMAND, MAKEWPARAM(CKanvoView::kFormatTextCommand, 0), 0);
        backend->onDialog = nullptr;
        EXPECT_TRUE(opened) << "the Text dialog opened";
        EXPECT_EQ(label->Text, text);
        EXPECT_NEAR(label->CenterX, cx, 0.5f);
        EXPECT_NEAR(label->CenterY, cy, 0.5f);
        EXPECT_NEAR(label->Width, w, 0.5f) << "the drawing's label is " << w << " x " << h << ", the text's size "
                                           << label->Width << " x " << label->Height;
        EXPECT_NEAR(label->Height, h, 0.5f);
    }
    EXPECT_GE(labels, 9);
}

TEST_F(DemoDrawingTest, EveryConnectorMeetsItsShapesSquarelyFromOutside)
{
    int connectors = 0;
    for (CBaseObj* s : Shapes()) {
        auto* line = dynamic_cast<CConnectLine*>(s);
        if (!line)
            continue;
        ++connectors;
        SCOPED_TRACE("connector " + std::to_string(line->GetID()));
        const std::vector<Gdiplus::PointF>& route = line->TempPT;
        ASSERT_GE(route.size(), 2u);
        for (const bool start : {true, false}) {
            const CBaseObj* end = ShapeById((start ? line->StartRec : line->EndRec).ObjID);
            ASSERT_NE(end, nullptr) << "glued at both ends";
            const Gdiplus::PointF at = start ? route.front() : route.back();
            const Gdiplus::PointF next = start ? route[1] : route[route.size() - 2];
            EXPECT_EQ(MeetsSquarely(at, next, FrameOf(*end)), "")
                << (start ? "start" : "end") << " at " << at.X << "," << at.Y << " next " << next.X << "," << next.Y;
        }
    }
    EXPECT_GE(connectors, 7);
}
