// Zooming rescales the drawing itself, so a chain of zooms that comes back to the factor it started
// at must give back every shape as it was: for every registered class at each of its kinds, with a
// label, a shadow and a smart connector glued to it, its frame, its labels, its handles and
// connection points, its adjustment values, its shadow offsets, the connector's route and the
// picture of the page.

#include "contract/contract_support.h"
#include "document/kanvo_doc.h"
#include "lines/connect_line.h"
#include "parametric/srect.h"
#include "platform/win/gdi_objects.h"
#include "shapes/extend_obj.h"
#include "shapes/pack_obj.h"
#include "shapes/text_obj.h"
#include "shapes/vector_base.h"
#include "support/canvas_test_support.h"
#include "support/stack_doc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using Gdiplus::PointF;

using namespace contract;

namespace {

// Every number of the shape's XML element in order (frames, labels, handles and their scales,
// connection points, adjustment value, shadow offsets, members, routes), written with two decimals.
std::vector<double> XmlNumbers(CBaseObj& shape)
{
    const std::string text = WithoutIds(WriteShapeXml(shape));
    std::vector<double> out;
    for (size_t at = text.find("=\""); at != std::string::npos; at = text.find("=\"", at + 2)) {
        const char* s = text.c_str() + at + 2;
        char* end = nullptr;
        const double v = std::strtod(s, &end);
        if (end != s && *end == '"')
            out.push_back(v);
    }
    return out;
}

// The values a zoom moves, read from the shape itself at full precision, for the shape and for
// each shape inside it (labels and group members).
void Collect(CBaseObj& shape, std::vector<double>* out)
{
    for (float v : {shape.CenterX, shape.CenterY, shape.Width, shape.Height, shape.Angle})
        out->push_back(v);
    out->push_back(shape.ShadowInfo.OffsetX);
    out->push_back(shape.ShadowInfo.OffsetY);
    // The ratios of the frame the shape was last rescaled in, which its record keeps: a zoom takes
    // its own in the page and leaves these as they were.
    CBaseObj::FrameRatios ratios;
    shape.GetFrameRatios(&ratios);
    for (float v : {ratios.anchor.X, ratios.anchor.Y, ratios.size[0], ratios.size[1], ratios.size[2], ratios.size[3]})
        out->push_back(v);
    for (const PointF& scale : ratios.scales) {
        out->push_back(scale.X);
        out->push_back(scale.Y);
    }
    if (auto* vector = dynamic_cast<CVectorBase*>(&shape))
        out->push_back(vector->AdjustValue);
    if (auto* extended = dynamic_cast<CExtendObj*>(&shape)) {
        for (int n = 0; n < 8; ++n) {
            out->push_back(extended->HandlePos(n).X);
            out->push_back(extended->HandlePos(n).Y);
        }
        for (const auto* list : {&extended->ConnectCpt, &extended->CptAlter})
            for (POSITION pos = list->GetHeadPosition(); pos;) {
                const PointF p = list->GetNext(pos)->GetPos();
                out->push_back(p.X);
                out->push_back(p.Y);
            }
    }
    if (auto* connector = dynamic_cast<CConnectLine*>(&shape))
        for (POSITION pos = connector->ConnectPoint.GetHeadPosition(); pos;) {
            const PointF p = connector->ConnectPoint.GetNext(pos)->GetPos();
            out->push_back(p.X);
            out->push_back(p.Y);
        }
    for (POSITION pos = shape.Labels.GetHeadPosition(); pos;)
        if (CBaseObj* label = shape.Labels.GetNext(pos))
            Collect(*label, out);
    if (auto* group = dynamic_cast<CPackObj*>(&shape))
        for (CBaseObj* member : group->GetMembers())
            Collect(*member, out);
}

constexpr int kPageW = 640, kPageH = 400;

// The page's shapes drawn on a white canvas, read back in one go.
vistrel::PixelBuffer Draw(CKanvoDoc& doc)
{
    canvas_test::Canvas canvas(kPageW, kPageH, RGB(255, 255, 255));
    for (CBaseObj* shape : doc.GetShapeList())
        shape->Draw(&canvas.mem);
    return vistrel::BitmapPixels(HBITMAP(canvas.bitmap.m_hObject));
}

// Pixels whose colour differs by more than 64 levels in a channel, and where they lie.
struct Difference {
    int count = 0;
    CRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
};

Difference Differing(const vistrel::PixelBuffer& a, const vistrel::PixelBuffer& b)
{
    Difference d;
    for (int y = 0; y < a.Height() && y < b.Height(); ++y)
        for (int x = 0; x < a.Width() && x < b.Width(); ++x) {
            const uint32_t p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            bool differs = false;
            for (int shift : {0, 8, 16})
                differs = differs || std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > 64;
            if (!differs)
                continue;
            ++d.count;
            d.box = CRect(std::min(int(d.box.left), x), std::min(int(d.box.top), y), std::max(int(d.box.right), x + 1),
                          std::max(int(d.box.bottom), y + 1));
        }
    return d;
}

void ExpectSamePicture(const vistrel::PixelBuffer& before, const vistrel::PixelBuffer& after)
{
    const Difference d = Differing(before, after);
    EXPECT_LE(d.count, 4) << "the page picture changed in (" << d.box.left << ", " << d.box.top << ")-(" << d.box.right
                          << ", " << d.box.bottom << ")";
}

// The document's zoom set as the view's zoom sets it: every shape rescaled about the page's
// top-left corner, then the factor kept as the zoom of the last rescale.
void ZoomTo(CKanvoDoc& doc, float zoom)
{
    const float from = doc.m_PageInfo.Zoom;
    doc.m_PageInfo.Zoom = zoom;
    doc.UpdatePageRects();
    doc.ScaleWithLabels(from, zoom);
    doc.m_PageInfo.LastZoom = zoom;
}

// A page with the subject's shape, dressed with a label, a solid fill and a shadow, and, when it
// takes glue, a smart connector drawn from its first connection point to a second shape's.
struct Page {
    StackDoc doc;
    CBaseObj* shape = nullptr;
    CConnectLine* connector = nullptr;

    explicit Page(const Subject& s)
    {
        doc.m_PageInfo.LeftMargin = 40;
        doc.m_PageInfo.TopMargin = 30;
        doc.m_PageInfo.Zoom = 1.0f;
        doc.m_PageInfo.LastZoom = 1.0f;
        doc.UpdatePageRects();
        shape = PlaceAtTestFrame(s, &doc, [](CBaseObj& d) {
                    d.FillInfo.Mode = 1;
                    d.FillInfo.BackColor = 0xFF30A0F0;
                    d.LineInfo.Color = 0xFF000080;
                    d.LineInfo.Width = 3;
                    d.ShadowInfo.FillMode = 1;
                    d.ShadowInfo.OffsetX = 7;
                    d.ShadowInfo.OffsetY = 5;
                }).release();
        doc.AddObject(shape);
        if (auto* label = shape->Labels.IsEmpty() ? nullptr : dynamic_cast<CTextObj*>(shape->Labels.GetHead()))
            label->Text = "Label";
        auto* extended = dynamic_cast<CExtendObj*>(shape);
        if (!extended || !(shape->TypeCode & 0x80000000u) || extended->ConnectCpt.IsEmpty())
            return;
        auto* target = new CSRect;
        doc.AddObject(target);
        target->SetPosition(PointF(480, 300), 100, 60, 1);
        target->InitParts();
        target->BuildPath();
        target->UpdateBounds();
        const PointF from = extended->ConnectCpt.GetHead()->GetPos();
        const PointF to = target->ConnectCpt.GetHead()->GetPos();
        connector = new CConnectLine(CPoint(int(from.X), int(from.Y)), CPoint(int(to.X), int(to.Y)));
        doc.AddObject(connector);
        connector->Connect(0, END_START, shape);
        shape->AddConnection(0, END_START, connector);
        connector->Connect(0, END_END, target);
        target->AddConnection(0, END_END, connector);
        connector->MoveConnectedEnd(END_START, from);
        connector->MoveConnectedEnd(END_END, to);
        connector->UpdateBounds();
    }

    std::vector<double> Values()
    {
        std::vector<double> v;
        for (CBaseObj* s : doc.GetShapeList())
            Collect(*s, &v);
        return v;
    }
    std::vector<double> Numbers()
    {
        std::vector<double> v;
        for (CBaseObj* s : doc.GetShapeList()) {
            const std::vector<double> n = XmlNumbers(*s);
            v.insert(v.end(), n.begin(), n.end());
        }
        return v;
    }
};

struct Chain {
    float start;
    std::vector<float> zooms;
};

// Down to a tenth and up to five times; through the zoom box's entries (4, 2, 1.5, 1, 0.75, 0.5),
// a page-width and a whole-page fit of a usual window, and a user-defined factor.
const Chain kChains[] = {
    {1.0f, {0.5f, 1.0f}},
    {1.0f, {2.0f, 0.5f, 1.0f}},
    {1.0f, {1.5f, 0.75f, 3.0f, 1.0f}},
    {1.0f, {0.1f, 1.0f}},
    {1.0f, {5.0f, 0.1f, 4.0f, 1.0f}},
    {1.0f, {0.8039f, 0.6242f, 1.25f, 0.33f, 1.0f}},
    {0.75f, {0.1f, 5.0f, 0.5f, 0.75f}},
};

std::string Describe(const Chain& c)
{
    std::ostringstream os;
    os << c.start;
    for (float z : c.zooms)
        os << " -> " << z;
    return os.str();
}

class ZoomRoundTripContract : public ::testing::TestWithParam<Subject> {};

std::string SubjectName(const ::testing::TestParamInfo<Subject>& info)
{
    const Subject& s = info.param;
    const std::string name = s.cls->runtimeClass->m_lpszClassName;
    return TestName(s.cls->traits.kinds.empty() ? name : name + " kind " + std::to_string(s.kind));
}

void ExpectSame(const std::vector<double>& before, const std::vector<double>& after, double tolerance, const char* what)
{
    ASSERT_EQ(before.size(), after.size()) << what;
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(after[i], before[i], tolerance) << what << " value " << i;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Registered, ZoomRoundTripContract, ::testing::ValuesIn(EveryClassAndKind()), SubjectName);

TEST_P(ZoomRoundTripContract, ChainsBackToTheStartGiveTheDrawingBack)
{
    for (const Chain& chain : kChains) {
        SCOPED_TRACE(Describe(chain));
        Page page(GetParam());
        if (chain.start != 1.0f)
            ZoomTo(page.doc, chain.start);
        const std::vector<double> values = page.Values();
        const std::vector<double> numbers = page.Numbers();
        const vistrel::PixelBuffer picture = Draw(page.doc);
        for (float z : chain.zooms)
            ZoomTo(page.doc, z);
        ExpectSame(values, page.Values(), 0.01, "value");
        // Written with two decimals: one hundredth either way of a value within one hundredth.
        ExpectSame(numbers, page.Numbers(), 0.0201, "XML number");
        ExpectSamePicture(picture, Draw(page.doc));
        if (HasFailure())
            return;
    }
}

// A group of a parametric shape and an ellipse, both labelled and shadowed: the group's frame and
// every member come back.
TEST(ZoomRoundTripGroups, MembersComeBack)
{
    for (const Chain& chain : kChains) {
        SCOPED_TRACE(Describe(chain));
        StackDoc doc;
        doc.m_PageInfo.LeftMargin = 40;
        doc.m_PageInfo.TopMargin = 30;
        doc.m_PageInfo.Zoom = 1.0f;
        doc.m_PageInfo.LastZoom = 1.0f;
        doc.UpdatePageRects();
        auto* group = new CPackObj(CPoint(0, 0), CPoint(0, 0));
        const int kinds[] = {40, 31, 41};
        for (int i = 0; i < 3; ++i) {
            auto* member = new CSRect;
            member->SetDocument(&doc);
            member->SetPosition(PointF(150.0f + 133.0f * float(i), 170.0f + 17.0f * float(i)), 117, 53, kinds[i]);
            member->InitParts();
            member->ShadowInfo.FillMode = 1;
            member->ShadowInfo.OffsetX = 5;
            member->ShadowInfo.OffsetY = 3;
            group->AppendMember(member);
        }
        group->SetDocument(&doc);
        group->GetBounds(nullptr, TRUE);
        group->SetPosition(PointF(group->Frame.X + group->Frame.Width / 2, group->Frame.Y + group->Frame.Height / 2),
                           group->Frame.Width, group->Frame.Height, 0);
        doc.AddObject(group);
        if (chain.start != 1.0f)
            ZoomTo(doc, chain.start);
        std::vector<double> before;
        Collect(*group, &before);
        const vistrel::PixelBuffer picture = Draw(doc);
        for (float z : chain.zooms)
            ZoomTo(doc, z);
        std::vector<double> after;
        Collect(*group, &after);
        ExpectSame(before, after, 0.01, "value");
        ExpectSamePicture(picture, Draw(doc));
    }
}

// At every zoom the labels are where the zoom carries their shape and as large as it makes them:
// a zoom scales every point about the page's top-left corner.
TEST_P(ZoomRoundTripContract, LabelsGoWithTheirShape)
{
    for (const float z : {0.5f, 2.0f, 0.1f, 5.0f, 0.75f}) {
        SCOPED_TRACE(z);
        Page page(GetParam());
        CBaseObj& shape = *page.shape;
        struct Was {
            const CBaseObj* label;
            float cx, cy, w, h;
        };
        std::vector<Was> was;
        for (POSITION pos = shape.Labels.GetHeadPosition(); pos;)
            if (const CBaseObj* label = shape.Labels.GetNext(pos))
                was.push_back({label, label->CenterX, label->CenterY, label->Width, label->Height});
        const float cx = shape.CenterX, cy = shape.CenterY;
        ZoomTo(page.doc, z);
        const PAGEINFO& p = page.doc.m_PageInfo;
        // A class that the zoom leaves as it is keeps its labels too.
        const bool scaled = shape.CenterX != cx || shape.CenterY != cy;
        const float k = scaled ? z : 1.0f;
        auto at = [&](float v, float o) { return o + (v - o) * k; };
        for (const Was& w : was) {
            EXPECT_NEAR(w.label->CenterX, at(w.cx, p.LeftMargin), 0.01) << "label centre";
            EXPECT_NEAR(w.label->CenterY, at(w.cy, p.TopMargin), 0.01) << "label centre";
            EXPECT_NEAR(w.label->Width, w.w * k, 0.01) << "label width";
            EXPECT_NEAR(w.label->Height, w.h * k, 0.01) << "label height";
        }
        if (HasFailure())
            return;
    }
}
