// Links in the XML element: a callout glued to a rectangle and a hub with three pulled-out links
// come back from a document through copies of their templates with their link handles and the
// glue on both sides; without the link children a shape keeps its template's links.

#include "multipath_test_support.h"

#include "parametric/net_topo.h"
#include "parametric/remark_obj.h"

#include <string>

using namespace multipath_test;

namespace {

// A library of three items: a rectangle target (0), a callout of kind 1 (1) and a hub of kind 8
// (8), each placed away from where the drawing puts them.
struct TemplateDoc : StackDoc {
    CBaseObj* LoadTemplateShape(const CString&, int item) override
    {
        CBaseObj* s = item == 0   ? static_cast<CBaseObj*>(new Target)
                      : item == 1 ? static_cast<CBaseObj*>(new CRemarkObj)
                                  : static_cast<CBaseObj*>(new CNetTopo);
        s->SetDocument(this);
        s->SetPosition(PointF(600, 600), 90, 45, item);
        return s;
    }
};

struct Drawing {
    TemplateDoc doc;
    CKanvoView view;
    Drawing() { doc.AddView(&view); }

    template <class T> T* Add(int item, PointF c, float w, float h)
    {
        auto* s = new T;
        s->SetDocument(&doc);
        doc.AddObject(s);
        s->SetPosition(c, w, h, item);
        s->SetTemplateInfo(("lib," + std::to_string(item)).c_str());
        s->SetSelectBits(SELECT_SELECTED, TRUE);
        return s;
    }
    template <class T> T* Find()
    {
        for (CBaseObj* s : doc.GetShapeList())
            if (auto* t = dynamic_cast<T*>(s))
                return t;
        return nullptr;
    }
};

bool Mirrors(const CExtendObj& target, const CBaseObj& linked, int k)
{
    for (const ConnectionRecord& r : target.ConnectInfo)
        if (r.ObjID == linked.ObjectId && r.Port == k)
            return true;
    return false;
}

// The element text without the two link children of every shape.
std::string WithoutLinks(std::string text)
{
    for (const char* name : {"LinkInfo", "LinkCpt"}) {
        const std::string open = std::string("<") + name, close = std::string("</") + name + ">";
        for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
            const size_t selfEnd = text.find("/>", at), end = text.find(close, at);
            const size_t gt = text.find('>', at);
            const size_t stop = (gt != std::string::npos && gt == selfEnd + 1) ? selfEnd + 2 : end + close.size();
            text.erase(at, stop - at);
        }
    }
    return text;
}

} // namespace

TEST(LinksXml, GluedLinksComeBackOnBothSides)
{
    Drawing d;
    d.Add<Target>(0, PointF(400, 300), 100, 50);
    auto* callout = d.Add<CRemarkObj>(1, PointF(200, 150), 120, 60);
    auto* hub = d.Add<CNetTopo>(8, PointF(200, 400), 80, 40);
    Page::Drag(callout, CPoint(100, 210), {{352, 302}});
    ASSERT_GE(callout->LinkRecords[0].Index, 0);
    const CPoint ends[3] = {{398, 326}, {100, 480}, {320, 480}};
    for (const CPoint e : ends)
        Page::Drag(hub, CPoint(200, 400), {{210, 400}, e});
    ASSERT_EQ(hub->GetLinkHandleCount(), 3);
    ASSERT_GE(hub->LinkRecords[0].Index, 0);
    // A dropped handle stays where it was dropped until its target pushes it.
    const PointF tip = LinkAt(*callout, 0), spokes[3] = {LinkAt(*hub, 0), LinkAt(*hub, 1), LinkAt(*hub, 2)};

    const CString text = d.doc.WriteXmlDocument();
    Drawing back;
    ASSERT_TRUE(back.doc.ReadXmlDocument(text.GetString()));
    auto* rect2 = back.Find<Target>();
    auto* callout2 = back.Find<CRemarkObj>();
    auto* hub2 = back.Find<CNetTopo>();
    ASSERT_TRUE(rect2 && callout2 && hub2);

    EXPECT_TRUE(Near(LinkAt(*callout2, 0), tip, 0.01f));
    EXPECT_EQ(callout2->LinkRecords[0], (ConnectionRecord{3, 0, rect2->ObjectId, rect2->PackCode}));
    EXPECT_TRUE(Mirrors(*rect2, *callout2, 0));
    ASSERT_EQ(hub2->GetLinkHandleCount(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(Near(LinkAt(*hub2, k), spokes[k], 0.01f)) << k;
    EXPECT_EQ(hub2->LinkRecords[0].Index, 2);
    EXPECT_EQ(hub2->LinkRecords[1], (ConnectionRecord{-1, 0, 0, 0}));
    EXPECT_TRUE(Mirrors(*rect2, *hub2, 0));
    EXPECT_EQ(Segments(*hub2, 0).size(), 3u) << "the spokes rebuilt to the links read";

    // Moving the rectangle moves the tip and the glued spoke.
    rect2->Offset(20, 10);
    EXPECT_TRUE(Near(LinkAt(*callout2, 0), PointF(370, 310), 0.01f));
    EXPECT_TRUE(Near(LinkAt(*hub2, 0), PointF(420, 335), 0.01f));
    EXPECT_TRUE(Near(LinkAt(*hub2, 1), PointF(100, 480), 0.01f));
}

TEST(LinksXml, WithoutTheLinkChildrenTheTemplatesLinksStay)
{
    Drawing d;
    d.Add<Target>(0, PointF(400, 300), 100, 50);
    auto* callout = d.Add<CRemarkObj>(1, PointF(200, 150), 120, 60);
    Page::Drag(callout, CPoint(100, 210), {{352, 302}});
    const std::string text = WithoutLinks(d.doc.WriteXmlDocument().GetString());
    ASSERT_EQ(text.find("LinkInfo"), std::string::npos);
    Drawing back;
    ASSERT_TRUE(back.doc.ReadXmlDocument(text.c_str()));
    auto* callout2 = back.Find<CRemarkObj>();
    ASSERT_NE(callout2, nullptr);
    ASSERT_EQ(callout2->GetLinkHandleCount(), 1);
    EXPECT_EQ(callout2->LinkRecords[0], CMultiConVector::kFreeLink);
    // The template's free tip where the template has it (placed at (600, 600), 90 x 45): a callout
    // does not re-place its tip from the frame.
    EXPECT_TRUE(Near(LinkAt(*callout2, 0), PointF(600 - 75, 600 + 45), 0.05f));
}

TEST(LinksXml, LinkChildrenPairByPosition)
{
    // A record without a handle is dropped; a handle without a record gets a free one.
    Drawing d;
    auto* hub = d.Add<CNetTopo>(8, PointF(200, 400), 80, 40);
    hub->AddLinkHandle(PointF(300, 400), 0, 0, {-1, 0, 0, 0});
    hub->AddLinkHandle(PointF(100, 400), 0, 0, {-1, 0, 0, 0});
    std::string text = d.doc.WriteXmlDocument().GetString();
    // Drop the second record from the element.
    const size_t second = text.find("<SubConnectInfo", text.find("<SubConnectInfo", text.find("<LinkInfo")) + 1);
    ASSERT_NE(second, std::string::npos);
    text.erase(second, text.find("/>", second) + 2 - second);
    Drawing back;
    ASSERT_TRUE(back.doc.ReadXmlDocument(text.c_str()));
    auto* hub2 = back.Find<CNetTopo>();
    ASSERT_NE(hub2, nullptr);
    ASSERT_EQ(hub2->GetLinkHandleCount(), 2);
    ASSERT_EQ(hub2->LinkRecords.size(), 2u);
    EXPECT_EQ(hub2->LinkRecords[1], CMultiConVector::kFreeLink);
}
