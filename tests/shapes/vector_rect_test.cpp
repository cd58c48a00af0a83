/*
 * Covers the rectangle and ellipse shapes built on CVectorBase: their path, their text label, the
 * binary archive, cloning and XML. Placing a shape with SetPosition is what gives it its label, so
 * the tests place a shape before they write to the label's text. Archive and XML tests write a
 * shape, read the result into another object and compare the fields, the label and the path. A
 * shape that was never placed has no label, and its XML shows that as an empty child element.
 */
#include "shapes/text_obj.h"
#include "shapes/vector_rect.h"
#include "support/shape_xml_support.h"
#include "support/style_test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using doc_test::Loaded;
using doc_test::Stored;
using Gdiplus::PointF;

namespace {

// Returns the first entry of the shape's label list, or null if the list is empty or that entry is
// not a text object. The shape keeps ownership, so the pointer must not be deleted or used after
// the shape is gone.
CTextObj* Label(CBaseObj& s)
{
    return s.Labels.IsEmpty() ? nullptr : dynamic_cast<CTextObj*>(s.Labels.GetHead());
}

} // namespace

TEST(VectorRect, PathIsTheFigureTurnedAboutTheCentre)
{
    for (float angle : {0.0f, 30.0f}) {
        CVectorRect r;
        r.SetPosition(PointF(100, 50), 80, 40, 0);
        // The angle is assigned directly, so BuildPath has to be called to bring the path and the
        // label in line with it. The count of 4 below also proves that the path holds a single
        // figure.
        r.Angle = angle;
        r.BuildPath();
        Gdiplus::PathData data;
        r.Path.Path.GetPathData(&data);
        ASSERT_EQ(data.Count, 4) << angle;
        const double a = angle * 3.1415926 / 180;
        const float corners[4][2] = {{-40, -20}, {40, -20}, {40, 20}, {-40, 20}};
        for (int i = 0; i < 4; ++i) {
            // At 30 degrees the first corner (-40, -20) lands at x = 100 - 34.64 + 10 = 75.36 and
            // y = 50 - 20 - 17.32 = 12.68. With y growing downward, a positive angle turns the
            // shape clockwise.
            const double x = 100 + corners[i][0] * std::cos(a) - corners[i][1] * std::sin(a);
            const double y = 50 + corners[i][0] * std::sin(a) + corners[i][1] * std::cos(a);
            EXPECT_NEAR(data.Points[i].X, x, 1e-3) << angle << " corner " << i;
            EXPECT_NEAR(data.Points[i].Y, y, 1e-3) << angle << " corner " << i;
        }
        ASSERT_NE(Label(r), nullptr);
        EXPECT_EQ(Label(r)->Angle, angle);
    }
    // The ellipse's outline is the inscribed ellipse: Bézier points on the frame's edge midpoints.
    CVectorEllipse e;
    e.SetPosition(PointF(100, 50), 80, 40, 0);
    Gdiplus::RectF b;
    e.Path.Path.GetBounds(&b);
    EXPECT_NEAR(b.X, 60, 1e-3);
    EXPECT_NEAR(b.Width, 80, 1e-3);
    EXPECT_NEAR(b.Height, 40, 1e-3);
    EXPECT_GT(e.Path.Path.GetPointCount(), 4);
}

TEST(VectorRect, OneLabelCoversTheFrameAndPlacingAgainAddsNoSecond)
{
    CVectorRect r;
    r.SetPosition(PointF(100, 50), 80, 40, 0);
    ASSERT_EQ(r.Labels.GetCount(), 1);
    CTextObj* label = Label(r);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->SelectState & SELECT_LABEL);
    EXPECT_EQ(label->CenterX, 100);
    EXPECT_EQ(label->Width, 80);
    EXPECT_EQ(label->Height, 40);
    // Handles are in page coordinates: left is 100 - 80 / 2 = 60, and the bottom below is 50 + 40
    // / 2 = 70.
    EXPECT_EQ(label->HandlePos(HANDLE_TOP_LEFT).X, 60);
    EXPECT_EQ(label->HandlePos(HANDLE_BOTTOM_LEFT).Y, 70);
    label->Text = "kept";
    // The second placing changes both centre and size, yet it must keep the label's text, because
    // a user's text would otherwise vanish on each move.
    r.SetPosition(PointF(120, 60), 90, 30, 0);
    ASSERT_EQ(r.Labels.GetCount(), 1);
    EXPECT_EQ(Label(r)->Text, "kept");
}

TEST(VectorRect, ArchiveRecordIsTheVectorRecordAndTheClassPicksTheFigure)
{
    // The bytes of a rectangle's record are those of the vector base with the same fields.
    CVectorRect r;
    CVectorBase v;
    // Identity, type code and class name are part of the record, so they are made equal here; what
    // remains to compare is the layout. A field added to the rectangle's own record would break
    // the equality.
    for (CVectorBase* s : {static_cast<CVectorBase*>(&r), &v}) {
        s->ObjectId = 5;
        s->TypeCode = 0x28000010;
        s->ClassName = "CVectorRect";
        s->AdjustValue = 3;
    }
    EXPECT_EQ(Stored([&](CArchive& ar) { r.Serialize(ar); }), Stored([&](CArchive& ar) { v.Serialize(ar); }));

    // Through class-tagged records, with a label that has text.
    CVectorEllipse e;
    e.SetPosition(PointF(200, 100), 60, 30, 0);
    e.RotateAboutCtrlPt(30);
    Label(e)->Text = "inside";
    Label(e)->TextInfo.FontSize = 17;
    CVectorRect plain;
    plain.SetPosition(PointF(10, 20), 30, 40, 0);
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) {
        ar.WriteObject(&e);
        ar.WriteObject(&plain);
    });
    std::unique_ptr<CObject> a, b;
    Loaded(bytes, [&](CArchive& ar) {
        // ReadObject creates the object from the class tag in the stream and hands it to the
        // caller. The reads must follow the order of the writes, ellipse first.
        a.reset(ar.ReadObject(nullptr));
        b.reset(ar.ReadObject(nullptr));
    });
    auto* e2 = dynamic_cast<CVectorEllipse*>(a.get());
    auto* r2 = dynamic_cast<CVectorRect*>(b.get());
    ASSERT_NE(e2, nullptr);
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(e2->TypeCode, 0x28000020u);
    EXPECT_EQ(e2->Angle, 30);
    EXPECT_FALSE(e2->bCreating);
    ASSERT_NE(Label(*e2), nullptr);
    EXPECT_EQ(Label(*e2)->Text, "inside");
    EXPECT_EQ(Label(*e2)->TextInfo.FontSize, 17);
    EXPECT_EQ(e2->Path.Path.GetPointCount(), e.Path.Path.GetPointCount());
    EXPECT_EQ(r2->ClassName, "CVectorRect");
    EXPECT_EQ(r2->CenterY, 20);
}

TEST(VectorRect, CloneIsFinishedAndKeepsItsLabel)
{
    CVectorRect r(CPoint(10, 10), CPoint(10, 10));
    // The two-point constructor leaves the shape in its creating state; the clone below must come
    // out finished and with an identity of its own.
    EXPECT_TRUE(r.bCreating);
    r.SetPosition(PointF(50, 50), 40, 20, 0);
    Label(r)->Text = "copy me";
    std::unique_ptr<CBaseObj> c(r.Clone(nullptr));
    auto* copy = dynamic_cast<CVectorRect*>(c.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->bCreating);
    EXPECT_NE(copy->ObjectId, r.ObjectId);
    ASSERT_EQ(copy->Labels.GetCount(), 1);
    EXPECT_EQ(Label(*copy)->Text, "copy me");
}

TEST(VectorRectXml, ElementHoldsPositionFormatAndTheLabelOnly)
{
    CVectorRect r;
    r.SetPosition(PointF(10.456f, 20), 100, 50, 4);
    Label(r)->Text = "Label & <text>";
    const std::string text = WriteShapeXmlOnOneLine(r);
    const std::string head =
        "<object type=\"Rectangle\" guid=\"" + std::to_string(r.ObjectId) + "\"><Content><Position";
    EXPECT_NE(text.find(head), std::string::npos) << text;
    // Numbers are written with two decimals, so 10.456 is rounded to 10.46 and a round trip
    // through XML is not exact.
    EXPECT_NE(text.find("CenterX=\"10.46\" CenterY=\"20.00\" Width=\"100.00\" Height=\"50.00\" Angle=\"0.00\""),
              std::string::npos)
        << text;
    const size_t format = text.find("<Format>"), line = text.find("<LineInfo"), fill = text.find("<FillInfo"),
                 shadow = text.find("<ShadowInfo"), label = text.find("<SubTextObj>");
    ASSERT_NE(label, std::string::npos) << text;
    // A missing element yields npos, the largest value, so the chain of comparisons fails for an
    // absent element as well as for a misplaced one.
    EXPECT_TRUE(format < line && line < fill && fill < shadow && shadow < label) << text;
    EXPECT_NE(text.find("<object type=\"Text\"", label), std::string::npos);
    for (const char* absent : {"SubID", "TemplateInfo", "PropertiesInfo", "CptAlter", "Hyperlink", "ConnectInfo"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    // No label, no text: the child is there and empty.
    CVectorEllipse bare;
    // This ellipse is never placed, so it has no label to write.
    EXPECT_NE(WriteShapeXmlOnOneLine(bare).find("<SubTextObj/>"), std::string::npos) << WriteShapeXmlOnOneLine(bare);
}

TEST(VectorRectXml, RoundTripKeepsGeometryStylesAndLabelText)
{
    CVectorRect src;
    src.SetPosition(PointF(150, 80), 120, 60, 0);
    src.RotateAboutCtrlPt(30);
    src.LineInfo.Width = 3;
    src.LineInfo.Color = 0xFF102030;
    src.FillInfo.Mode = 12;
    src.ShadowInfo.FillMode = 2;
    src.ShadowInfo.ShadowMode = 1;
    Label(src)->Text = "turned";
    Label(src)->TextInfo.bBold = TRUE;

    CVectorRect back;
    ReadShapeXml(back, WriteShapeXmlOnOneLine(src));
    // SubID is not written to the element, so this value does not come from the text that was
    // read.
    EXPECT_EQ(back.SubID, 1);
    EXPECT_FLOAT_EQ(back.CenterX, 150);
    EXPECT_FLOAT_EQ(back.Width, 120);
    EXPECT_FLOAT_EQ(back.Angle, 30);
    EXPECT_EQ(back.LineInfo.Width, 3);
    EXPECT_EQ(back.LineInfo.Color, 0xFF102030u);
    EXPECT_EQ(back.FillInfo.Mode, 12);
    EXPECT_EQ(back.ShadowInfo.ShadowMode, 1);
    ASSERT_EQ(back.Labels.GetCount(), 1);
    CTextObj* label = Label(back);
    EXPECT_EQ(label->Text, "turned");
    EXPECT_TRUE(label->TextInfo.bBold);
    EXPECT_TRUE(label->SelectState & SELECT_LABEL);
    EXPECT_FLOAT_EQ(label->Angle, 30);
    // The label's corners are the rotated frame's corners.
    for (int n : {HANDLE_TOP_LEFT, HANDLE_TOP_RIGHT, HANDLE_BOTTOM_LEFT}) {
        // The tolerance leaves room for the two-decimal rounding of the position and angle in the
        // text.
        EXPECT_NEAR(label->HandlePos(n).X, back.HandlePos(n).X, 0.05f) << n;
        EXPECT_NEAR(label->HandlePos(n).Y, back.HandlePos(n).Y, 0.05f) << n;
    }
    // The path is the rotated rectangle, built once.
    Gdiplus::PathData a, b;
    src.Path.Path.GetPathData(&a);
    back.Path.Path.GetPathData(&b);
    // Equal point counts rule out a second figure left in the path by building it twice while
    // reading.
    ASSERT_EQ(a.Count, b.Count);
    for (int i = 0; i < a.Count; ++i)
        EXPECT_NEAR(a.Points[i].X, b.Points[i].X, 0.05f) << i;
}

TEST(VectorRectXml, ReaderCases)
{
    // No Position: geometry stays as constructed, the styles are still read.
    {
        CVectorEllipse e;
        ReadShapeXml(e, "<Objects><object type=\"Ellipse\" guid=\"3\"><Content><Format><LineInfo Width=\"4.00\"/>"
                        "</Format></Content></object></Objects>");
        EXPECT_EQ(e.Width, 0);
        EXPECT_EQ(e.CenterX, 0);
        EXPECT_EQ(e.LineInfo.Width, 4);
        // The label comes with the placing, so without a Position element none is created.
        EXPECT_TRUE(e.Labels.IsEmpty());
    }
    // A label without text leaves the fresh empty one; another name reads nothing.
    {
        CVectorRect r;
        const std::string text = "<Objects><object type=\"Rectangle\" guid=\"3\"><Content><Position CenterX=\"5\" "
                                 "CenterY=\"6\" Width=\"7\" Height=\"8\"/><SubTextObj><object type=\"Text\" "
                                 "guid=\"9\"><Content><Text PlainText=\"\"/></Content></object></SubTextObj>"
                                 "<Info/></Content></object></Objects>";
        ReadShapeXml(r, text);
        EXPECT_EQ(r.Width, 7);
        // The Position element already produced a label, and the one in the text must not be added
        // as a second.
        ASSERT_EQ(r.Labels.GetCount(), 1);
        EXPECT_TRUE(Label(r)->Text.IsEmpty());
        CVectorRect untouched;
        CXmlNavigator nav;
        ASSERT_TRUE(nav.Parse(text.c_str()));
        // Moves the navigator to the object element and enters it, where ReadXml expects to start.
        nav.FindNext("Objects");
        nav.FindChild("object");
        nav.Enter();
        // The second argument names the part to read. Although a Position element with a width of
        // 7 is present, passing that name leaves the width at 0.
        untouched.ReadXml(nav, "Position");
        EXPECT_EQ(untouched.Width, 0);
    }
}
