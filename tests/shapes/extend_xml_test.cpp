/*
 * Writes a shape as XML text, reads it into a second shape and checks which values survive, which
 * are rounded and which are left out. Reading goes forward through the text, so the order of the
 * elements matters as much as their names. The other two tests feed hand-written XML whose order
 * or element name does not fit, and expect the affected fields to keep their previous values.
 */
#include "common/xml_navigator.h"
#include "document/kanvo_doc.h"
#include "shapes/extend_obj.h"
#include "support/shape_xml_support.h"

#include <gtest/gtest.h>
#include <string>

using Gdiplus::PointF;

TEST(ExtendXml, WriteAndReadBack)
{
    CKanvoDoc doc;
    auto* s = new CExtendObj;
    doc.AddObject(s);
    s->SetPosition(PointF(10.456f, 20), 100, 50, 4);
    s->RotateAboutCtrlPt(30);
    s->LineInfo.Width = 2.5f;
    s->FillInfo.Mode = 71;
    s->LockState = LOCK_ROTATION;
    s->SelectState = 0x1;
    s->Url = "http://example.invalid/";
    s->TemplateInfo = "lib|item";
    // The fields are filled as Index, Port, ObjID, PackCode, whereas the XML attributes put ObjID
    // before Port.
    s->ConnectInfo = {{1, 2, 57, 0}, {3, 1, 58, 4}};
    // Numbers are written with two decimals, so this comes back as 0.33 and the centre 10.456 as
    // 10.46.
    s->GetConnectPoint(1)->XScale = 0.333333f;
    const std::string text = WriteShapeXml(*s);
    EXPECT_NE(text.find("<object type=\"BasicObject\" guid=\"" + std::to_string(s->ObjectId) +
                        "\" TemplateInfo=\"lib|item\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("CenterX=\"10.46\""), std::string::npos);
    EXPECT_NE(text.find("<SubConnectInfo Index=\"1\" ObjID=\"57\" Port=\"2\" PackCode=\"0\"/>"), std::string::npos);
    EXPECT_EQ(text.find("Hyperlink"), std::string::npos);

    // The reader starts from a template copy: a placed shape with the default records.
    CExtendObj back;
    back.SetDocument(&doc);
    // Position and size differ from the written ones, so a value the reader skipped would show in
    // the checks below.
    back.SetPosition(PointF(0, 0), 10, 10, 0);
    ReadShapeXml(back, text);
    EXPECT_EQ(back.SubID, 4);
    EXPECT_NEAR(back.CenterX, 10.46f, 1e-4);
    EXPECT_NEAR(back.Angle, 30, 1e-4);
    EXPECT_EQ(back.Width, 100);
    EXPECT_EQ(back.LineInfo.Width, 2.5f);
    EXPECT_EQ(back.FillInfo.Mode, 71);
    EXPECT_EQ(back.LockState, DWORD(LOCK_ROTATION));
    EXPECT_TRUE(back.Url.IsEmpty());
    ASSERT_EQ(back.ConnectInfo.size(), 2u);
    EXPECT_EQ(back.ConnectInfo[1], (ConnectionRecord{3, 1, 58, 4}));
    ASSERT_EQ(back.GetConnectPointCount(), 4);
    EXPECT_NEAR(back.GetConnectPoint(1)->XScale, 0.33f, 1e-6);
    // Handles come back from the position, turned by the angle.
    EXPECT_NEAR(back.HandlePos(0).X, s->HandlePos(0).X, 0.05);
    // The centre lost 0.004 to rounding when written, so the handles can agree only loosely.
    EXPECT_NEAR(back.HandlePos(0).Y, s->HandlePos(0).Y, 0.05);
}

TEST(ExtendXml, ChildrenAreFoundOnlyInWrittenOrder)
{
    // "Format" before "Position": Position is found, but Format is then searched after it.
    const std::string text =
        "<Objects>\r\n<object type=\"BasicObject\" guid=\"5\" TemplateInfo=\"\">\r\n<Content>\r\n"
        "<SubID>2</SubID>\r\n"
        "<Format LockState=\"16\" SelectState=\"0\">\r\n<LineInfo Width=\"7.00\"/>\r\n</Format>\r\n"
        "<Position CenterX=\"50.00\" CenterY=\"60.00\" Width=\"30.00\" Height=\"20.00\" Angle=\"0.00\"/>\r\n"
        "</Content>\r\n</object>\r\n</Objects>\r\n";
    CKanvoDoc doc;
    CExtendObj s;
    s.SetDocument(&doc);
    s.SetPosition(PointF(0, 0), 10, 10, 0);
    // Finding Position moves the search past Format, and the reader does not go back for it.
    ReadShapeXml(s, text);
    EXPECT_EQ(s.SubID, 2);
    EXPECT_EQ(s.CenterX, 50);
    EXPECT_EQ(s.Width, 30);
    // The lock and the line width keep their defaults although the text holds 16 and 7.00.
    EXPECT_EQ(s.LockState, 0u);
    EXPECT_EQ(s.LineInfo.Width, 1.0f);
}

TEST(ExtendXml, OtherNamesReadNothing)
{
    CExtendObj s;
    s.SetPosition(PointF(5, 5), 10, 10, 0);
    CXmlNavigator nav;
    ASSERT_TRUE(nav.Parse("<object><Content><SubID>9</SubID></Content></object>"));
    ASSERT_TRUE(nav.FindNext("object"));
    // The navigator already stands on the object. Its child is named Content, so asking for
    // Contents matches nothing and SubID stays 0.
    s.ReadXml(nav, "Contents");
    EXPECT_EQ(s.SubID, 0);
}
