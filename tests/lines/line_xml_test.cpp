// The straight line's "Beeline" element, and glue named by a shape's records in a hand-written
// drawing made two-sided by the document's reader, at the top level, in a group and at zoom 2.

#include "common/xml_navigator.h"
#include "line_test_support.h"
#include "shapes/pack_obj.h"
#include "shapes/text_obj.h"
#include "support/shape_xml_support.h"

#include <string>

using Gdiplus::PointF;
using namespace line_test;

namespace {

// The drawing's text: the page of a new document at the given zoom, with objects in its list.
std::string Drawing(const std::string& objects, float zoom = 1.0f)
{
    StackDoc blank;
    blank.m_PageInfo.Zoom = zoom;
    std::string page = blank.WriteXmlDocument().GetString();
    for (const char* empty : {"<Objects/>", "<Objects></Objects>"}) {
        const size_t at = page.find(empty);
        if (at != std::string::npos)
            return page.replace(at, std::strlen(empty), "<Objects>" + objects + "</Objects>");
    }
    ADD_FAILURE() << page;
    return page;
}

// The target shape as a library shape, with its glue records.
std::string TargetElement(int id, const std::string& records)
{
    return "<object type=\"BasicObject\" guid=\"" + std::to_string(id) +
           "\" TemplateInfo=\"lib,0\"><Content><SubID>0</SubID>"
           "<Position CenterX=\"200.00\" CenterY=\"150.00\" Width=\"100.00\" Height=\"50.00\" Angle=\"0.00\"/>"
           "<ConnectInfo Count=\"1\">" +
           records + "</ConnectInfo></Content></object>";
}

std::string Record(int index, int objId, int port)
{
    return "<SubConnectInfo Index=\"" + std::to_string(index) + "\" ObjID=\"" + std::to_string(objId) + "\" Port=\"" +
           std::to_string(port) + "\" PackCode=\"0\"/>";
}

std::string LineElement(int id, PointF a, PointF b)
{
    char text[256];
    std::snprintf(text, sizeof text,
                  "<object type=\"Beeline\" guid=\"%d\"><Content><Position StartX=\"%.2f\" StartY=\"%.2f\" "
                  "EndX=\"%.2f\" EndY=\"%.2f\"/></Content></object>",
                  id, double(a.X), double(a.Y), double(b.X), double(b.Y));
    return text;
}

struct Loaded {
    LibraryDoc doc;
    CKanvoView view;
    explicit Loaded(const std::string& text)
    {
        doc.AddView(&view);
        EXPECT_TRUE(doc.ReadXmlDocument(text.c_str()));
    }
    CStraightLine* Line(int id) { return dynamic_cast<CStraightLine*>(doc.FindObjectByIdDeep(id)); }
    CExtendObj* Shape(int id) { return dynamic_cast<CExtendObj*>(doc.FindObjectByIdDeep(id)); }
};

} // namespace

TEST(LineXml, BeelineElementOfALabelledLine)
{
    Page p;
    CStraightLine* line = p.Place(PointF(10, 20.5f), PointF(110.254f, 20.5f));
    auto* label = dynamic_cast<CTextObj*>(line->Labels.GetHead());
    ASSERT_NE(label, nullptr);
    label->Text = "along";
    line->Connect(1, END_START, line);
    const std::string text = WriteShapeXml(*line);
    const std::string head = "<object type=\"Beeline\" guid=\"" + std::to_string(line->ObjectId) +
                             "\">\r\n<Content>\r\n"
                             "<Position StartX=\"10.00\" StartY=\"20.50\" EndX=\"110.25\" EndY=\"20.50\"/>\r\n"
                             "<Format>\r\n<LineInfo ";
    EXPECT_NE(text.find(head), std::string::npos) << text;
    // The format records in order, the label's own element, and nothing else.
    const size_t line_ = text.find("<LineInfo"), fill = text.find("<FillInfo"), shadow = text.find("<ShadowInfo"),
                 props = text.find("<PropertiesInfo"), sub = text.find("<SubTextObj>"),
                 labelAt = text.find("<object type=\"Text\"");
    EXPECT_LT(line_, fill);
    EXPECT_LT(fill, shadow);
    EXPECT_LT(shadow, props);
    EXPECT_LT(props, sub);
    EXPECT_LT(sub, labelAt);
    EXPECT_NE(text.find("PlainText=\"along\""), std::string::npos);
    // The line's own part carries no template, SubID, glue, lock or hyperlink (the position has no angle).
    const std::string own = text.substr(0, sub) + text.substr(text.rfind("</SubTextObj>"));
    for (const char* absent : {"TemplateInfo", "SubID", "ConnectInfo", "Hyperlink", "LockState"})
        EXPECT_EQ(own.find(absent), std::string::npos) << absent;

    // Read back: the ends to two decimals, the label's text, both ends free.
    CStraightLine back;
    back.SetDocument(&p.doc);
    ReadShapeXml(back, text);
    ExpectAt(back.GetStartPos(), 10, 20.5f);
    ExpectAt(back.GetEndPos(), 110.25f, 20.5f);
    ASSERT_EQ(back.Labels.GetCount(), 1);
    EXPECT_EQ(dynamic_cast<CTextObj*>(back.Labels.GetHead())->Text, CString("along"));
    EXPECT_LT(back.StartRec.Index, 0);
    EXPECT_FLOAT_EQ(back.Angle, 180);
}

TEST(LineXml, OnlyAPositionOrAnEmptyLabelKeepsTheDefaults)
{
    const std::string bare =
        "<Objects><object type=\"Beeline\" guid=\"3\"><Content>"
        "<Position StartX=\"0\" StartY=\"40\" EndX=\"0\" EndY=\"0\"/></Content></object></Objects>";
    const std::string emptyLabel = "<Objects><object type=\"Beeline\" guid=\"3\"><Content>"
                                   "<Position StartX=\"0\" StartY=\"40\" EndX=\"0\" EndY=\"0\"/><SubTextObj>"
                                   "<object type=\"Text\" guid=\"4\"><Content/></object></SubTextObj>"
                                   "</Content></object></Objects>";
    for (const std::string& text : {bare, emptyLabel}) {
        Page p;
        CStraightLine line;
        line.SetDocument(&p.doc);
        ReadShapeXml(line, text);
        ASSERT_EQ(line.Labels.GetCount(), 1);
        EXPECT_TRUE(dynamic_cast<CTextObj*>(line.Labels.GetHead())->Text.IsEmpty());
        EXPECT_FLOAT_EQ(line.Angle, 90);
        EXPECT_FLOAT_EQ(line.Width, 40);
        EXPECT_EQ(line.LineInfo.Color, LINEINFO().Color);
        EXPECT_FLOAT_EQ(line.LineInfo.Width, LINEINFO().Width);
        EXPECT_EQ(line.ShadowInfo.ShadowMode, 0);
    }
}

TEST(LineXml, GlueNamedByTheShapeReadsGluedOnBothSides)
{
    const std::string text =
        Drawing(TargetElement(7, Record(1, 8, 1) + Record(3, 8, 1)) + LineElement(8, {250, 150}, {400, 150}));
    Loaded d(text);
    CStraightLine* line = d.Line(8);
    CExtendObj* shape = d.Shape(7);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(shape, nullptr);
    // The second record names an end that the first one glued: it is dropped.
    ASSERT_EQ(shape->ConnectInfo.size(), 1u);
    EXPECT_EQ(shape->ConnectInfo[0], (ConnectionRecord{1, 1, 8, 0}));
    EXPECT_EQ(line->StartRec, (ConnectionRecord{1, 1, 7, 0}));
    EXPECT_EQ(line->StartPt.Type, DWORD(CPT_GLUED_START));
    EXPECT_LT(line->EndRec.Index, 0);

    // The end follows the shape.
    shape->RotateBy(90);
    const PointF p = shape->GetConnectPointPos(nullptr, 1);
    ExpectAt(line->GetStartPos(), p.X, p.Y);
    // Dragged off, it comes unglued on both sides.
    d.view.Select(line, FALSE);
    Page::Drag(line, CPoint(int(p.X), int(p.Y)), {CPoint(500, 500)});
    EXPECT_LT(line->StartRec.Index, 0);
    EXPECT_TRUE(shape->ConnectInfo.empty());
}

TEST(LineXml, RecordsNamingNothingStaySkipped)
{
    // A record for a point the shape does not have, and one for a port no line has.
    const std::string text =
        Drawing(TargetElement(7, Record(9, 8, 1) + Record(1, 8, 5)) + LineElement(8, {250, 150}, {400, 150}));
    Loaded d(text);
    EXPECT_EQ(d.Shape(7)->ConnectInfo.size(), 2u);
    EXPECT_LT(d.Line(8)->StartRec.Index, 0);
    EXPECT_LT(d.Line(8)->EndRec.Index, 0);
}

TEST(LineXml, GlueInsideAGroupAndAtZoomTwo)
{
    const std::string members = TargetElement(7, Record(3, 8, 2)) + LineElement(8, {50, 150}, {150, 150});
    const std::string group = "<object type=\"PackObject\" guid=\"6\" TemplateInfo=\"\"><Content><SubID>0</SubID>"
                              "<Position CenterX=\"150.00\" CenterY=\"150.00\" Width=\"200.00\" Height=\"50.00\" "
                              "Angle=\"0.00\"/><SubObjects>" +
                              members + "</SubObjects></Content></object>";
    for (float zoom : {1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        Loaded d(Drawing(group, zoom));
        CStraightLine* line = d.Line(8);
        CExtendObj* shape = d.Shape(7);
        ASSERT_NE(line, nullptr);
        ASSERT_NE(shape, nullptr);
        ASSERT_EQ(shape->ConnectInfo.size(), 1u);
        EXPECT_EQ(shape->ConnectInfo[0].ObjID, 8);
        EXPECT_EQ(line->EndRec.Index, 3);
        EXPECT_EQ(line->EndRec.ObjID, 7);
        EXPECT_EQ(line->EndRec.PackCode, shape->PackCode);
        EXPECT_NE(shape->PackCode, 0);
        // At zoom 2 the page doubles about its corner, the end on its point all the same.
        const PointF p = shape->GetConnectPointPos(nullptr, 3);
        ExpectAt(line->GetEndPos(), p.X, p.Y, 0.02f);
        shape->ResizeByHandle(20, 0, HANDLE_LEFT);
        const PointF q = shape->GetConnectPointPos(nullptr, 3);
        ExpectAt(line->GetEndPos(), q.X, q.Y);
    }
}
