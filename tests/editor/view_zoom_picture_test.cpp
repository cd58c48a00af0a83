// The view's picture away from 100 %: shapes are rescaled by the zoom, and their labels with
// them, so the client picture at zoom z is the 100 % picture scaled by z about the page's top-left
// corner. Sampled where each shape's outline and each label's text must be.
#include "automation_fixture.h"
#include "editor_window.h"

#include "parametric/srect.h"
#include "shapes/text_obj.h"
#include "support/doc_test_support.h"
#include "support/file_bytes.h"

#include <algorithm>
#include <cmath>
#include <vector>

using Gdiplus::PointF;

namespace {

struct Labelled {
    CSRect* shape;
    CTextObj* label;
};

// A parametric shape with a blue outline, no fill, and a red label of the given size on it, as
// the Text command leaves it (sized to its text about its own centre) or as a double click
// leaves it (the shape's text box).
Labelled AddLabelled(CKanvoDoc* doc, int kind, PointF c, float w, float h, const char* text, float lw, float lh)
{
    auto* s = new CSRect;
    doc->AddObject(s);
    s->SetPosition(c, w, h, kind);
    s->InitParts();
    s->LineInfo.Color = 0xFF0000FF;
    s->LineInfo.Width = 2;
    s->FillInfo.Mode = 0;
    auto* label = dynamic_cast<CTextObj*>(s->Labels.GetHead());
    EXPECT_NE(label, nullptr);
    label->Text = text;
    label->TextInfo.Color = 0xFFFF0000;
    label->TextInfo.FontSize = 14;
    label->Scale(lw / label->Width, lh / label->Height, 0.0f, 0.0f);
    s->BuildPath();
    s->UpdateBounds();
    return {s, label};
}

struct RedInk {
    int count = 0;
    double x = 0, y = 0;
};

struct Painted {
    EditorWindow w{1800, 1800};
    vistrel::PixelBuffer px;

    void Paint()
    {
        w.view->DeselectAll();
        // The zoom centres the canvas; the shapes lie near the page's top-left corner.
        w.view->ScrollToPosition(CPoint(0, 0));
        w.host.ShowWindow(SW_SHOW);
        w.view->Invalidate(FALSE);
        w.backend->PaintAll();
        px = w.backend->Snapshot(w.view);
    }
    // The pixel at a page point.
    uint32_t At(float x, float y)
    {
        const CPoint s = w.view->GetScrollPosition();
        const int cx = int(std::floor(x)) - s.x, cy = int(std::floor(y)) - s.y;
        if (cx < 0 || cy < 0 || cx >= px.Width() || cy >= px.Height())
            return 0xFFFFFFFF;
        return px.GetPixel(cx, cy) & 0x00FFFFFF;
    }
    // The red text pixels in a page rectangle: how many and their centre, in page units.
    RedInk Red(float l, float t, float r, float b)
    {
        RedInk ink;
        for (float y = t; y < b; y += 1)
            for (float x = l; x < r; x += 1) {
                const uint32_t c = At(x, y);
                const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
                if (r > g + 60 && r > b + 60) {
                    ++ink.count;
                    ink.x += x;
                    ink.y += y;
                }
            }
        if (ink.count) {
            ink.x /= ink.count;
            ink.y /= ink.count;
        }
        return ink;
    }
    // Whether a blue outline pixel lies within two pixels of a page point.
    bool BlueNear(float x, float y)
    {
        for (float dy = -2; dy <= 2; dy += 1)
            for (float dx = -2; dx <= 2; dx += 1) {
                const uint32_t c = At(x + dx, y + dy);
                if ((c & 0xFF) > 160 && ((c >> 16) & 0xFF) < 110)
                    return true;
            }
        return false;
    }
};

} // namespace

TEST(ViewZoomPicture, ShapesAndLabelsAreTheHundredPercentPictureScaled)
{
    Painted p;
    CKanvoDoc* doc = p.w.doc;
    // A process box with a label set by the Text command, a terminator with the label of its text
    // box, and a decision with a wide label.
    std::vector<Labelled> shapes = {
        AddLabelled(doc, 2, PointF(330, 260), 160, 60, "Read input", 110, 24),
        AddLabelled(doc, 40, PointF(560, 300), 150, 50, "Checked daily", 130, 24),
        AddLabelled(doc, 4, PointF(420, 420), 170, 90, "Valid?", 90, 24),
    };
    const PAGEINFO& page = doc->m_PageInfo;
    const float L = page.LeftMargin, T = page.TopMargin;
    std::vector<RedInk> at100;
    p.Paint();
    for (const Labelled& s : shapes) {
        const CTextObj* t = s.label;
        at100.push_back(
            p.Red(t->CenterX - t->Width, t->CenterY - t->Height, t->CenterX + t->Width, t->CenterY + t->Height));
        ASSERT_GT(at100.back().count, 20) << "no text drawn at 100 %";
    }
    // Where a page point at 100 % lies at zoom z.
    for (const float z : {0.5f, 2.0f, 1.0f}) {
        SCOPED_TRACE(z);
        ASSERT_TRUE(p.w.view->SetZoom(z));
        p.Paint();
        auto zx = [&](double x) { return float(L + (x - L) * z); };
        auto zy = [&](double y) { return float(T + (y - T) * z); };
        for (size_t i = 0; i < shapes.size(); ++i) {
            SCOPED_TRACE(i);
            const CSRect* s = shapes[i].shape;
            // The frame's left and top edges at their zoomed places (kinds 2 and 40 draw there,
            // the decision its corners at the edge middles).
            const float cx = s->CenterX, cy = s->CenterY, hw = s->Width / 2, hh = s->Height / 2;
            EXPECT_TRUE(p.BlueNear(cx - hw, cy)) << "outline at the left edge";
            EXPECT_TRUE(p.BlueNear(cx, cy - hh)) << "outline at the top edge";
            // The text: as much of it as the zoom's square makes, about the zoomed centre of the
            // text at 100 %, and none where it was when that is elsewhere.
            const RedInk& was = at100[i];
            const float ex = zx(was.x), ey = zy(was.y);
            const float rw = 80 * z, rh = 30 * z;
            const RedInk now = p.Red(ex - rw, ey - rh, ex + rw, ey + rh);
            EXPECT_GT(now.count, was.count * z * z * 0.4) << "text missing at its zoomed place";
            EXPECT_LT(now.count, was.count * z * z * 2.0 + 20) << "text not sized with the zoom";
            EXPECT_NEAR(now.x, ex, 3.0 * std::max(1.0f, z)) << "text centre";
            EXPECT_NEAR(now.y, ey, 3.0 * std::max(1.0f, z)) << "text centre";
        }
    }
}

// Flowcharts through zoom chains that pass below 100 % and come back: their XML and their page
// picture are as they were before the first zoom. One is the demo drawing as it first was, with
// labels larger than their text; the other has its labels sized to their measured text, which puts
// their frames' edges at half pixels, where a hair's error moves the text a pixel.
class FlowchartZoom : public AutomationTest {};

TEST_F(FlowchartZoom, ChainsBelowAHundredPercentGiveTheDrawingBack)
{
    doc_test::TempDir dir;
    const char* const drawings[] = {"flowchart_chains.xml", "flowchart_fitted_labels.xml"};
    const std::vector<std::vector<float>> chains = {
        {0.5f, 1.0f}, {2.0f, 0.5f, 1.0f}, {1.5f, 0.75f, 3.0f, 1.0f}, {0.1f, 5.0f, 1.0f}};
    for (const char* drawing : drawings)
        for (const std::vector<float>& chain : chains) {
            std::string trace = drawing;
            for (float z : chain)
                trace += " -> " + std::to_string(z);
            SCOPED_TRACE(trace);
            const std::string source = std::string(VISTREL_FIXTURES_DIR "/zoom/") + drawing;
            ASSERT_EQ(Call("OpenDocument", {Str(source)}), B(true));
            ASSERT_EQ(Call("SaveDocument", {Str(dir.File("before.xml"))}), B(true));
            const vistrel::PixelBuffer before = ctrl->GetKanvoView()->RenderPagePixels(FALSE);
            for (float z : chain)
                Call("ZoomView", {F(z)});
            ASSERT_EQ(Call("SaveDocument", {Str(dir.File("after.xml"))}), B(true));
            EXPECT_EQ(doc_test::ReadText(dir.File("after.xml")), doc_test::ReadText(dir.File("before.xml")));
            const vistrel::PixelBuffer after = ctrl->GetKanvoView()->RenderPagePixels(FALSE);
            ASSERT_EQ(after.Width(), before.Width());
            ASSERT_EQ(after.Height(), before.Height());
            int differing = 0;
            for (int y = 0; y < before.Height(); ++y)
                for (int x = 0; x < before.Width(); ++x) {
                    const uint32_t a = before.GetPixel(x, y), b = after.GetPixel(x, y);
                    for (int shift : {0, 8, 16})
                        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 64) {
                            ++differing;
                            break;
                        }
                }
            EXPECT_LE(differing, 8) << "pixels of the page picture changed";
        }
}
