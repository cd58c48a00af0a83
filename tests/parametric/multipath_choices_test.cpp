// What this implementation settles where the design leaves a choice: the header label of a newly
// placed rounded box, connectors on a linked shape's own connection point moved by the
// connection-point tool, and glued link handles through a zoomed page's XML.

#include "multipath_test_support.h"

#include "parametric/base_mul_objs.h"
#include "parametric/net_topo.h"
#include "parametric/remark_obj.h"

using namespace multipath_test;

TEST(MultiPathChoices, NewRoundedBoxSizesItsHeaderLabelFromItsNewValue)
{
    CBaseMulObjs s;
    s.SetPosition(PointF(200, 150), 120, 60, 3);
    ASSERT_EQ(s.AdjustValue, 10);
    ASSERT_EQ(s.Labels.GetCount(), 1);
    const CBaseObj* label = s.Labels.GetHead();
    EXPECT_FLOAT_EQ(label->Height, 10) << "the header band's height";
    EXPECT_FLOAT_EQ(label->Width, 100);
    EXPECT_FLOAT_EQ(label->CenterY, 125);
}

TEST(MultiPathChoices, ConnectorsFollowAConnectionPointMovedByTheTool)
{
    Page p;
    auto* hub = Add<CNetTopo>(p, 8, 200, 150, 100, 60); // right point at (250, 150)
    CStraightLine* line = p.Draw(CPoint(400, 150), CPoint(251, 151));
    ASSERT_TRUE(line->IsEndGlued(END_END));
    p.view.ActionState = ToolState::ConnectPointDrag;
    hub->BeginTrack(0, 250, 150);
    ASSERT_EQ(hub->HitCode, HIT_CONNECT_POINT + 1);
    hub->TrackMouse(0, 260, 170);
    hub->EndTrack(0, 260, 170);
    EXPECT_TRUE(Near(line->GetEndPos(), PointF(260, 170))) << "the glued end follows at mouse-up";
}

TEST(MultiPathChoices, GluedLinksKeepTheirPlaceThroughAZoomedPagesXml)
{
    Page p;
    p.doc.m_PageInfo.Zoom = 2;
    Target* t = p.AddTarget(400, 300, 100, 50);
    auto* c = Add<CRemarkObj>(p, 1, 200, 150, 120, 60);
    c->SetTemplateInfo("lib,1");
    t->SetTemplateInfo("lib,0");
    Page::Drag(c, CPoint(100, 210), {{352, 301}});
    ASSERT_TRUE(c->IsLinkGlued(0));
    const PointF tip = LinkAt(*c, 0);
    const CString text = p.doc.WriteXmlDocument();
    EXPECT_TRUE(Near(LinkAt(*c, 0), tip)) << "writing leaves the drawing as it is";
    // The file holds the page at zoom 1.0: the tip at half its place from the page's corner.
    const float left = p.doc.m_PageInfo.LeftMargin;
    const std::string s = text.GetString();
    const size_t cpt = s.find("<LinkCpt");
    ASSERT_NE(cpt, std::string::npos);
    const size_t x = s.find("XCenter=\"", cpt);
    EXPECT_NEAR(std::stof(s.substr(x + 9)), left + (tip.X - left) / 2, 0.01);
}
