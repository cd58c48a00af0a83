/*
 * Checks the XML form of a control point: the exact text WriteXml appends, and how ReadXml takes
 * points one after another from the children of the current element, including what it does when
 * attributes or elements run out.
 */
#include "common/xml_navigator.h"
#include "shapes/ctrl_pt.h"

#include <gtest/gtest.h>

#include <string>

using namespace Gdiplus;

TEST(CCtrlPtXml, WritesSevenAttributesInOrder)
{
    CXmlNavigator xml;
    ASSERT_TRUE(xml.Append("object"));
    // The type is written as a signed number: 0x80000200 is -2147483648 + 512, or -2147483136.
    // Fractions keep two places, so 12.345 becomes 12.35.
    CCtrlPt pt(12.345f, -3, 0x80000200, 2, 4);
    pt.XScale = 0.333333f;
    pt.YScale = -0.5f;
    pt.WriteXml(xml);
    CCtrlPt second(1, 2, CPT_CONNECT, 1, 4);
    second.WriteXml(xml);
    EXPECT_EQ(xml.GetText().str(), "<object>\r\n"
                                   "<CtrlPt Type=\"-2147483136\" XCenter=\"12.35\" YCenter=\"-3.00\" Radio=\"4\" "
                                   "XScale=\"0.33\" YScale=\"-0.50\" Visible=\"2\"/>\r\n"
                                   "<CtrlPt Type=\"2\" XCenter=\"1.00\" YCenter=\"2.00\" Radio=\"4\" "
                                   "XScale=\"0.00\" YScale=\"0.00\" Visible=\"1\"/>\r\n"
                                   "</object>\r\n");
}

TEST(CCtrlPtXml, ReadsSuccessivePointsAndKeepsAPointWithoutElement)
{
    CXmlNavigator xml;
    ASSERT_TRUE(xml.Parse("<object>"
                          "<CtrlPt Type=\"-2147483136\" XCenter=\"12.35\" YCenter=\"-3.00\" Radio=\"4\" "
                          "XScale=\"0.33\" YScale=\"-0.50\" Visible=\"2\"/>"
                          "<Other/>"
                          "<CtrlPt Type=\"2\" XCenter=\"7\" Visible=\"1\"/>"
                          "</object>"));
    ASSERT_TRUE(xml.FindNext("object"));
    // c starts with values of its own, so any change by the read that finds nothing would show.
    CCtrlPt a, b, c(5, 6, CPT_ADJUST, 1, 4);
    a.ReadXml(xml, "CtrlPt");
    // Each read moves on from the last element found, here passing over the Other element to the
    // second point.
    b.ReadXml(xml, "CtrlPt");
    c.ReadXml(xml, "CtrlPt");
    EXPECT_EQ(a.Type, 0x80000200u);
    EXPECT_FLOAT_EQ(a.XCenter, 12.35f);
    EXPECT_FLOAT_EQ(a.YCenter, -3);
    EXPECT_EQ(a.Radio, 4);
    EXPECT_FLOAT_EQ(a.XScale, 0.33f);
    EXPECT_FLOAT_EQ(a.YScale, -0.5f);
    EXPECT_EQ(a.Visible, 2);
    // Missing attributes read as 0.
    EXPECT_EQ(b.Type, 2u);
    EXPECT_EQ(b.GetPos(), PointF(7, 0));
    EXPECT_EQ(b.Radio, 0);
    // No third element: the point stays as it was.
    EXPECT_EQ(c.Type, CPT_ADJUST);
    EXPECT_EQ(c.GetPos(), PointF(5, 6));
}
