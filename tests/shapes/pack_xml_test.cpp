#include "common/xml_navigator.h"
#include "document/kanvo_doc.h"
#include "support/pack_test_support.h"
#include "support/shape_xml_support.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using Gdiplus::PointF;

namespace {

// A document whose template library hands out frame shapes for any item of library "lib".
class TemplateDoc : public CKanvoDoc {
public:
    CBaseObj* LoadTemplateShape(const CString& libraryId, int item) override
    {
        Requests.push_back(std::string(libraryId.GetString()) + "#" + std::to_string(item));
        return libraryId == "lib" ? new TestBox : nullptr;
    }
    std::vector<std::string> Requests;
};

TestBox* TemplateBox(float cx, float cy, float w, float h)
{
    auto* b = new TestBox(cx, cy, w, h);
    b->TemplateInfo = "lib,1";
    return b;
}

} // namespace

// Resizing a turned group after an XML round trip places its members as resizing it before
// saving does: ratios are taken in the unturned frame and the members' second angles come back.
TEST(PackXml, TurnedGroupResizesTheSameAfterARoundTrip)
{
    for (float turn : {90.0f, 180.0f, -90.0f}) {
        CPackObj g;
        TestBox* a = TemplateBox(50, 50, 60, 40);
        TestBox* b = TemplateBox(150, 40, 40, 20);
        b->RotateAboutCtrlPt(90); // turned against the frame it will be grouped in
        g.AppendMember(a);
        g.AppendMember(b);
        g.AssignPackCode();
        g.SetPosition(PointF(100, 50), 200, 100, 0);
        g.RotateAt(turn, 100, 50);
        g.AddAngle2(turn);
        const std::string text = WriteShapeXml(g);

        TemplateDoc doc;
        CPackObj back;
        back.SetDocument(&doc);
        ReadShapeXml(back, text);
        ASSERT_EQ(back.GetMemberCount(), 2) << text;
        EXPECT_FLOAT_EQ(back.Angle, g.Angle);

        for (CPackObj* p : {&g, &back})
            p->ResizeByHandle(50, 30, HANDLE_BOTTOM_RIGHT);
        EXPECT_NEAR(back.CenterX, g.CenterX, 0.01) << turn;
        EXPECT_NEAR(back.CenterY, g.CenterY, 0.01) << turn;
        for (int i = 0; i < 2; ++i) {
            CBaseObj* want = g.GetMember(i);
            CBaseObj* got = back.GetMember(i);
            EXPECT_NEAR(got->CenterX, want->CenterX, 0.01) << turn << " member " << i;
            EXPECT_NEAR(got->CenterY, want->CenterY, 0.01) << turn << " member " << i;
            EXPECT_NEAR(got->Width, want->Width, 0.01) << turn << " member " << i;
            EXPECT_NEAR(got->Height, want->Height, 0.01) << turn << " member " << i;
            EXPECT_NEAR(got->Angle2, want->Angle2, 0.01) << turn << " member " << i;
        }
    }
}

TEST(PackXml, ReaderMakesMembersByTypeAndSkipsTheRest)
{
    const char* member = "<object type=\"BasicObject\" guid=\"%d\" TemplateInfo=\"%s\"><Content>"
                         "<SubID>0</SubID><Position CenterX=\"20\" CenterY=\"30\" Width=\"10\" Height=\"10\" "
                         "Angle=\"0\"/><Format LockState=\"3\" SelectState=\"13\"/></Content></object>";
    auto memberText = [member](int id, const char* info) {
        char buf[512];
        std::snprintf(buf, sizeof buf, member, id, info);
        return std::string(buf);
    };
    const int base = PeekObjectCounter() + 5000;
    const std::string text =
        "<Objects><object type=\"PackObject\" guid=\"" + std::to_string(base) +
        "\" TemplateInfo=\"\"><Content><SubID>0</SubID>"
        "<Position CenterX=\"50\" CenterY=\"50\" Width=\"100\" Height=\"100\" Angle=\"0\"/><Format/>"
        "<SubObjects>" +
        memberText(base + 1, "lib,4") + "<object type=\"Picture\" guid=\"1\"><Content/></object>" +
        memberText(base + 2, "") + memberText(base + 3, "other,2") + "<object type=\"packobject\" guid=\"" +
        std::to_string(base + 4) +
        "\"><Content><Position CenterX=\"20\" CenterY=\"30\" Width=\"10\" Height=\"10\" Angle=\"0\"/>"
        "<SubObjects>" +
        memberText(base + 5, "lib,7") + "</SubObjects></Content></object></SubObjects></Content></object></Objects>";

    TemplateDoc doc;
    CPackObj g;
    g.SetDocument(&doc);
    g.LockState = LOCK_X;
    g.SelectState = SELECT_SELECTED;
    const int before = PeekPackCode();
    ReadShapeXml(g, text);
    EXPECT_EQ(doc.Requests, (std::vector<std::string>{"lib#4", "other#2", "lib#7"}));
    ASSERT_EQ(g.GetMemberCount(), 2);
    CBaseObj* box = g.GetMember(0);
    auto* inner = dynamic_cast<CPackObj*>(g.GetMember(1));
    ASSERT_TRUE(inner);
    ASSERT_EQ(inner->GetMemberCount(), 1);
    CBaseObj* deep = inner->GetMember(0);
    EXPECT_EQ(box->ObjectId, base + 1);
    EXPECT_EQ(inner->ObjectId, base + 4);
    EXPECT_EQ(deep->ObjectId, base + 5);
    EXPECT_GE(PeekObjectCounter(), base + 5);
    for (CBaseObj* s : {box, static_cast<CBaseObj*>(inner), deep}) {
        EXPECT_EQ(s->PackCode, g.PackCode);
        EXPECT_EQ(s->SelectState & (SELECT_GROUP_MEMBER | SELECT_MULSEL_MEMBER | SELECT_MULSEL_ANCHOR),
                  DWORD(SELECT_GROUP_MEMBER));
    }
    EXPECT_GT(g.PackCode, before);
    EXPECT_EQ(g.LockState, 0u);
    EXPECT_EQ(g.SelectState, 0u);
    EXPECT_EQ(g.ItemCount, 2);
    // The members take their ratios against the frame read.
    EXPECT_FLOAT_EQ(box->AnchorRatios.X, (20.0f - 50) / 100);
    EXPECT_FLOAT_EQ(box->SizeRatios[0], 0.1f);
}

TEST(PackXml, WrittenElementAndDeepNesting)
{
    CPackObj g;
    g.AppendMember(TemplateBox(10, 10, 10, 10));
    g.SetPosition(PointF(10, 10), 10, 10, 0);
    g.LockState = LOCK_X;
    const std::string text = WriteShapeXml(g);
    EXPECT_NE(text.find("<object type=\"PackObject\" guid=\"" + std::to_string(g.ObjectId) + "\""), std::string::npos);
    EXPECT_NE(text.find("type=\"BasicObject\"", text.find("<SubObjects>")), std::string::npos) << text;
    for (const char* absent : {"LockState", "SubTextObj", "CptAlter", "Hyperlink"})
        EXPECT_EQ(text.substr(0, text.find("<SubObjects>")).find(absent), std::string::npos) << absent;

    // Groups nested as deep as the readers follow read whole; one level more fails as in the
    // archive, with nothing kept.
    auto nested = [](int levels) {
        std::string deep = "<object type=\"BasicObject\" guid=\"1\" TemplateInfo=\"lib,1\"><Content/></object>";
        for (int i = 0; i < levels; ++i)
            deep = "<object type=\"PackObject\" guid=\"2\"><Content><SubObjects>" + deep +
                   "</SubObjects></Content></object>";
        return "<Objects>" + deep + "</Objects>";
    };
    TemplateDoc doc;
    CPackObj back;
    back.SetDocument(&doc);
    ReadShapeXml(back, nested(CPackObj::kMaxNesting));
    int depth = 0;
    for (CPackObj* p = &back; p && p->GetMemberCount() == 1; p = dynamic_cast<CPackObj*>(p->GetMember(0)))
        ++depth;
    EXPECT_EQ(depth, CPackObj::kMaxNesting);
    EXPECT_EQ(CPackObj::CollectLeafShapes({&back}).size(), 1u);
    for (int levels : {CPackObj::kMaxNesting + 1, CPackObj::kMaxNesting + 8}) {
        CPackObj tooDeep;
        tooDeep.SetDocument(&doc);
        EXPECT_THROW(ReadShapeXml(tooDeep, nested(levels)), CArchiveException) << levels;
        EXPECT_EQ(tooDeep.GetMemberCount(), 0) << levels;
    }
}

#include "shapes/text_obj.h"
#include "shapes/vector_rect.h"

// Rectangles, ellipses and text boxes come back as their own classes, in order; a label counts as
// an item only while it shows text.
TEST(PackXml, DrawingShapesComeBackByType)
{
    CKanvoDoc doc;
    CPackObj g;
    for (int i = 0; i < 8; ++i) {
        auto* r = new CVectorRect;
        r->SetPosition(PointF(10 * float(i) + 4, 4), 8, 8, 0);
        g.AppendMember(r);
    }
    auto* ellipse = new CVectorEllipse;
    ellipse->SetPosition(PointF(15, 30), 30, 20, 0);
    auto* text = new CTextObj;
    text->SetPosition(PointF(50, 60), 40, 20, 0);
    text->Text = "note";
    g.AppendMember(ellipse);
    g.AppendMember(text);
    g.CountItems();
    ASSERT_FALSE(ellipse->Labels.IsEmpty());
    EXPECT_EQ(g.ItemCount, 10);
    auto* label = dynamic_cast<CTextObj*>(ellipse->Labels.GetHead());
    ASSERT_TRUE(label);
    label->Text = "label";
    g.CountItems();
    EXPECT_EQ(g.ItemCount, 11);
    g.SetPosition(PointF(40, 30), 80, 60, 0);

    CPackObj back;
    back.SetDocument(&doc);
    ReadShapeXml(back, WriteShapeXml(g));
    ASSERT_EQ(back.GetMemberCount(), 10);
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(dynamic_cast<CVectorRect*>(back.GetMember(i)), nullptr) << i;
    EXPECT_NE(dynamic_cast<CVectorEllipse*>(back.GetMember(8)), nullptr);
    auto* textBack = dynamic_cast<CTextObj*>(back.GetMember(9));
    ASSERT_TRUE(textBack);
    EXPECT_EQ(textBack->Text, CString("note"));
    EXPECT_EQ(back.ItemCount, 11);
    EXPECT_NEAR(back.GetMember(8)->CenterX, 15, 0.01);
}
