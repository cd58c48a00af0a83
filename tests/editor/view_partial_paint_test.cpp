// A paint draws only the area invalidated since the last one, and a drag step invalidates a part of
// the view only: after every step of the view's mouse and key operations on a flowchart, the
// picture those paints leave is the picture of one repaint of the whole view. A step that changes
// pixels it does not invalidate shows here.
#include "view_input_fixture.h"

#include <sstream>

namespace {

class ViewPartialPaintTest : public ViewInputTest {
public:
    void SetUp() override
    {
        ViewInputTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Doc()->OnOpenDocument(VISTREL_SOURCE_DIR "/scripts/demo/flowchart.xml"));
        // The flowchart's top, with its first boxes, connectors and labels, in the view.
        View()->ScrollToPosition(CPoint(380, 300));
        View()->InvalidateClient();
        vistrel::UpdateAllWindows();
    }

    // The shape whose centre is nearest the page point.
    CBaseObj* ShapeNear(float x, float y)
    {
        CBaseObj* best = nullptr;
        float distance = 1e30f;
        for (CBaseObj* s : Shapes()) {
            const float d = std::abs(s->CenterX - x) + std::abs(s->CenterY - y);
            if (s->Width > 0 && d < distance) {
                distance = d;
                best = s;
            }
        }
        return best;
    }

    // The view as its paints left it against one whole repaint; where they differ, the first pixel
    // and how many.
    void ExpectWholePicture(const std::string& step, bool partial = false)
    {
        // A drag step repaints a part of the view only.
        CRect update, client;
        View()->GetUpdateRect(&update);
        View()->GetClientRect(&client);
        if (partial) {
            EXPECT_LT(update.Width() * update.Height(), client.Width() * client.Height() / 4) << step;
        }
        vistrel::UpdateAllWindows();
        const vistrel::PixelBuffer painted = backend->Snapshot(View());
        View()->Invalidate(FALSE);
        vistrel::UpdateAllWindows();
        const vistrel::PixelBuffer whole = backend->Snapshot(View());
        ASSERT_EQ(painted.Width(), whole.Width());
        ASSERT_EQ(painted.Height(), whole.Height());
        ASSERT_FALSE(whole.IsEmpty());
        int differ = 0;
        std::ostringstream first;
        for (int y = 0; y < whole.Height(); ++y)
            for (int x = 0; x < whole.Width(); ++x)
                if (painted.GetPixel(x, y) != whole.GetPixel(x, y) && differ++ == 0)
                    first << " first at " << x << "," << y << std::hex << ": " << painted.GetPixel(x, y) << " for "
                          << whole.GetPixel(x, y);
        EXPECT_EQ(differ, 0) << "after " << step << first.str();
    }
};

// Each step a few pixels on, the picture compared after every one.
TEST_F(ViewPartialPaintTest, EveryStepOfTheMouseOperationsLeavesTheWholePicture)
{
    CBaseObj* box = ShapeNear(520, 370);
    ASSERT_NE(box, nullptr);
    const CPoint centre(int(box->CenterX), int(box->CenterY));
    const CPoint corner(int(box->Frame.GetRight()), int(box->Frame.GetBottom()));
    struct Path {
        const char* name;
        CPoint from;
        CPoint delta; // per step
    };
    const Path paths[] = {
        // Left of the centre, clear of the connector glued below.
        {"a body drag", CPoint(centre.x - 40, centre.y), CPoint(7, 3)},
        {"a size handle drag", corner, CPoint(5, 4)},
        {"a rubber band", CPoint(centre.x - 120, centre.y - 40), CPoint(9, 6)},
    };
    for (const Path& p : paths) {
        if (std::string(p.name) == "a size handle drag") {
            Click(centre);
            ExpectWholePicture("the click that selects the box");
        }
        Move(p.from);
        ExpectWholePicture(std::string("the hover before ") + p.name);
        Down(p.from);
        ExpectWholePicture(std::string("the press of ") + p.name);
        for (int i = 1; i <= 6; ++i) {
            Move(p.from + CPoint(p.delta.x * i, p.delta.y * i));
            ExpectWholePicture(std::string(p.name) + ", step " + std::to_string(i), i > 1);
        }
        // Back three steps, as a pointer that turns.
        Move(p.from + CPoint(p.delta.x * 3, p.delta.y * 3));
        ExpectWholePicture(std::string(p.name) + ", back");
        Up(p.from + CPoint(p.delta.x * 3, p.delta.y * 3));
        ExpectWholePicture(std::string("the release of ") + p.name);
        backend->AdvanceClock(1000);
    }
    // The connection-point tool's cross and the connector tool's highlight over the box's points.
    View()->OnSelectTool();
    View()->DeselectAll();
    ExpectWholePicture("the selection gone");
    for (const bool connector : {false, true}) {
        if (connector)
            View()->OnConnectorTool();
        else
            View()->OnConnectPointTool();
        const CPoint points[] = {CPoint(int(box->CenterX), int(box->Frame.Y)),
                                 CPoint(int(box->Frame.GetRight()), int(box->CenterY)), centre,
                                 CPoint(int(box->CenterX), int(box->Frame.GetBottom()))};
        for (const CPoint& at : points) {
            Move(at);
            // The connection-point tool's hover repaints its old and new cross only.
            ExpectWholePicture(std::string(connector ? "the connector tool" : "the connection-point tool") + " over " +
                                   std::to_string(at.x) + "," + std::to_string(at.y),
                               !connector && at != points[0]);
        }
    }
    // A connector drawn from the box's bottom point, then undone.
    const CPoint bottom(int(box->CenterX), int(box->Frame.GetBottom()));
    Drag(bottom, bottom + CPoint(40, 60));
    ExpectWholePicture("a connector drawn");
    View()->OnSelectTool();
    Key({VK_CONTROL}, 'Z');
    ExpectWholePicture("the undo of the connector");
}

// The keys that move, delete and bring back the selection.
TEST_F(ViewPartialPaintTest, TheSelectionsKeysLeaveTheWholePicture)
{
    CBaseObj* box = ShapeNear(520, 370);
    ASSERT_NE(box, nullptr);
    Click(CPoint(int(box->CenterX), int(box->CenterY)));
    ExpectWholePicture("the click");
    for (UINT vk : {VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP}) {
        Key({}, vk);
        ExpectWholePicture("an arrow key");
    }
    Key({}, VK_DELETE);
    ExpectWholePicture("the delete");
    Key({VK_CONTROL}, 'Z');
    ExpectWholePicture("the undo");
}

// A paint of a small part of the view, wherever it lies, gives the pixels of a paint of the whole
// view: across the outlines, fills and labels of the flowchart's first shapes, where a part's edge
// cuts them.
TEST_F(ViewPartialPaintTest, APaintOfAnyPartGivesThePixelsOfAWholePaint)
{
    View()->Invalidate(FALSE);
    vistrel::UpdateAllWindows();
    const vistrel::PixelBuffer whole = backend->Snapshot(View());
    ASSERT_FALSE(whole.IsEmpty());
    CRect client;
    View()->GetClientRect(&client);
    int parts = 0, differ = 0;
    std::ostringstream first;
    for (int y = 0; y + 16 <= std::min(client.Height(), 260); y += 11)
        for (int x = 0; x + 16 <= std::min(client.Width(), 340); x += 11) {
            const CRect part(x, y, x + 16, y + 16);
            View()->InvalidateRect(&part, FALSE);
            vistrel::UpdateAllWindows();
            ++parts;
            const vistrel::PixelBuffer painted = backend->Snapshot(View());
            bool same = true;
            for (int py = part.top; py < part.bottom; ++py)
                for (int px = part.left; px < part.right; ++px)
                    if (painted.GetPixel(px, py) != whole.GetPixel(px, py)) {
                        if (same && differ == 0)
                            first << " first in the part at " << x << "," << y << ": pixel " << px << "," << py
                                  << std::hex << " " << painted.GetPixel(px, py) << " for " << whole.GetPixel(px, py)
                                  << std::dec;
                        same = false;
                    }
            if (!same) {
                ++differ;
                // The next part starts from the whole picture again.
                View()->Invalidate(FALSE);
                vistrel::UpdateAllWindows();
            }
        }
    ASSERT_GT(parts, 0);
    EXPECT_EQ(differ, 0) << "parts whose paint differs from the whole paint, of " << parts << first.str();
}

} // namespace
