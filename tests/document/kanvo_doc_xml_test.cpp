/*
 * Checks the XML form of a drawing in both directions: text a document writes is compared whole or
 * by fragment, and text it reads is checked through the shapes and page fields it leaves behind.
 * Tests go through ReadXmlDocument when only the parsing matters, and through OnOpenDocument when
 * the file, the message box or the kept state matters. Coordinates in the file are at 100 % zoom,
 * measured from the page margins, so several tests convert between file and document values. Fill
 * and Drawing build the same picture at a chosen zoom, which lets the round trip compare two
 * documents shape by shape.
 */
#include "document/kanvo_doc.h"
#include "document/undo_stack.h"
#include "platform/win/headless/headless_backend.h"
#include "shapes/extend_obj.h"
#include "shapes/pack_obj.h"
#include "shapes/text_obj.h"
#include "shapes/vector_rect.h"
#include "support/doc_test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using Gdiplus::PointF;

namespace {

// A new document's text, written out by hand from the element and attribute rules.
const char* const kNewDocument =
    "<KanvoDocument>\r\n"
    "<Page>\r\n"
    "<PageInfo>\r\n"
    "<Paper index=\"12\" orient=\"Portrait\" background=\"FFFFFF\" width=\"793.80\" height=\"1122.66\"/>\r\n"
    "<Margin left=\"189.00\" top=\"189.00\" right=\"189.00\" bottom=\"189.00\" background=\"9099AE\"/>\r\n"
    "<Grid bShow=\"TRUE\" Color=\"ADD8E6\" StyleIndex=\"0\" GridSpace=\"1.00\" GridSpaceUnit=\"Cm\" "
    "SubDivisions=\"2\"/>\r\n"
    "<RulerAndGuideline bShowRuler=\"TRUE\" bShowGuideline=\"TRUE\" RulerUnit=\"Cm\"/>\r\n"
    "</PageInfo>\r\n"
    "<Objects/>\r\n"
    "<MulSelObjects Count=\"0\"/>\r\n"
    "</Page>\r\n"
    "</KanvoDocument>\r\n";

// Gives the text after the first `from` up to the next `to`, or the rest of the text when `to`
// does not follow. Between("a[b]c", "[", "]") finds 1 and 3 and takes 3 - 1 - 1 = 1 character,
// "b". A missing `from` and two adjacent markers both give an empty string.
std::string Between(const std::string& text, const std::string& from, const std::string& to)
{
    const size_t a = text.find(from);
    if (a == std::string::npos)
        return {};
    const size_t b = text.find(to, a + from.size());
    return text.substr(a + from.size(), b == std::string::npos ? std::string::npos : b - a - from.size());
}

} // namespace

TEST(DocumentXml, NewDocumentIsWrittenExactly)
{
    // OnNewDocument is not called here, so the text comes from the defaults the constructor sets.
    CKanvoDoc doc;
    EXPECT_EQ(doc.WriteXmlDocument().str(), kNewDocument);

    doc_test::TempDir dir;
    const std::string path = dir.File("new.xml");
    ASSERT_TRUE(doc.SaveDocument(path.c_str()));
    // The saved file must hold the same characters as the string, CR LF line ends included, with
    // nothing before or after them.
    EXPECT_EQ(doc_test::ReadText(path), kNewDocument);
}

TEST(DocumentXml, GeometryIsWrittenAtUnitZoomAndTheDocumentStaysAsItIs)
{
    // At 200 % a shape centred at (389, 389), 80 by 40, is the one centred at (289, 289), 40 by
    // 20, at 100 % (margins 189).
    CKanvoDoc doc;
    doc.m_PageInfo.Zoom = 2.0f;
    doc.m_PageInfo.LastZoom = 2.0f;
    doc.ComputePageSize();
    auto* s = new CExtendObj;
    doc.AddObject(s);
    s->SetPosition(PointF(389, 389), 80, 40, 0);
    s->ShadowInfo.FillMode = 2;
    s->ShadowInfo.OffsetX = 10;
    const std::string text = doc.WriteXmlDocument().str();
    // The margins do not grow with the zoom, so a centre converts as (389 - 189) / 2 + 189 = 289,
    // while a size is just halved, 80 to 40.
    const std::string position = Between(text, "<Position ", "/>");
    EXPECT_EQ(position, "CenterX=\"289.00\" CenterY=\"289.00\" Width=\"40.00\" Height=\"20.00\" Angle=\"0.00\"")
        << text;
    // The shadow offset is a length as well: 10 at zoom 2 goes out as 5.
    EXPECT_NE(text.find("OffsetX=\"5\""), std::string::npos);
    EXPECT_NE(text.find("guid=\"" + std::to_string(s->ObjectId) + "\""), std::string::npos);
    // Writing must not leave unit-zoom values in the live document. If it did, CenterX would read
    // 289 here and Width 40.
    EXPECT_EQ(doc.GetObjects().GetCount(), 1);
    EXPECT_EQ(s->CenterX, 389.0f);
    EXPECT_EQ(s->Width, 80.0f);
    EXPECT_EQ(s->ShadowInfo.OffsetX, 10);
    EXPECT_EQ(doc.m_PageInfo.Zoom, 2.0f);
    EXPECT_EQ(doc.m_PageInfo.LastZoom, 2.0f);
}

TEST(DocumentXml, ReaderSkipsWhatItCannotMakeAndReadsThePage)
{
    // Of the four objects only the last can be made: the first has an unknown type, the second
    // names no template, and the third names a library that is not there. The selection states two
    // objects but lists one, whose id no object has, and that must not fail the read either.
    const std::string text = "<KanvoDocument>\r\n<Page>\r\n<PageInfo>\r\n"
                             "<Paper index=\"31\" orient=\"landscape\" background=\"102030\" width=\"500\" "
                             "height=\"300\"/>\r\n"
                             "<Grid bShow=\"true\" GridSpaceUnit=\"cm\" SubDivisions=\"4\"/>\r\n"
                             "</PageInfo>\r\n<Objects>\r\n"
                             "<object type=\"Mystery\" guid=\"5\"/>\r\n"
                             "<object type=\"BasicObject\" guid=\"6\"/>\r\n"
                             "<object type=\"BasicObject\" guid=\"7\" TemplateInfo=\"lib,3\"/>\r\n"
                             "<object type=\"packobject\" guid=\"900001\"><Content/></object>\r\n"
                             "</Objects>\r\n<MulSelObjects Count=\"2\"><Object>42</Object></MulSelObjects>\r\n"
                             "</Page>\r\n</KanvoDocument>\r\n";
    CKanvoDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.ReadXmlDocument(text.c_str()));
    ASSERT_EQ(doc.GetObjects().GetCount(), 1);
    auto* group = dynamic_cast<CPackObj*>(doc.GetShapeList()[0]);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->ObjectId, 900001);
    EXPECT_EQ(group->Document, &doc);
    // The id counter has to reach at least the highest id read, or a shape created later could get
    // an id the drawing already uses.
    EXPECT_GE(PeekObjectCounter(), 900001);
    // A custom size in landscape stays as it stands; the paper colour is opaque.
    EXPECT_EQ(doc.m_PageInfo.PageWidth, 500.0f);
    EXPECT_EQ(doc.m_PageInfo.PageHeight, 300.0f);
    EXPECT_EQ(doc.m_PageInfo.PageOrient, 1);
    EXPECT_EQ(doc.m_PageInfo.PaperColor, 0xFF102030u);
    // Margin is missing and keeps the defaults; "true" hides the grid; "cm" keeps the unit.
    EXPECT_EQ(doc.m_PageInfo.LeftMargin, 189.0f);
    EXPECT_EQ(doc.m_PageInfo.bShowGrid, 0);
    EXPECT_EQ(doc.m_PageInfo.GridSpaceUnit, 2);
    EXPECT_EQ(doc.m_PageInfo.GridSubdivisions, 4);

    // Well-formed text of another kind reads nothing and succeeds.
    CKanvoDoc other;
    EXPECT_TRUE(other.ReadXmlDocument("<Other><Page/></Other>"));
    EXPECT_TRUE(other.ReadXmlDocument("<KanvoDocument/>"));
    // 12 is the paper index of a new document, as in kNewDocument, so neither text touched the
    // page settings.
    EXPECT_EQ(other.m_PageInfo.PaperIndex, 12);
}

TEST(DocumentXml, MalformedTextIsReportedAndAFailedOpenLeavesTheDrawingAsItWas)
{
    auto& backend = vistrel::HeadlessBackend::Install();
    // The message log outlives a single document, so it is emptied before the test counts entries.
    backend.Reset();
    doc_test::TempDir dir;
    const std::string path = dir.File("bad.xml");
    // The Page element is never closed, which makes the end tag of the root a mismatch.
    doc_test::WriteText(path, "<KanvoDocument><Page></KanvoDocument>");
    CKanvoDoc doc;
    auto* shape = new CExtendObj;
    doc.AddObject(shape);
    auto* guideline = new CGuidelineObj;
    doc.AddGuideline(guideline);
    // A value other than the default 12, so that a failed open which reset the page would show.
    doc.m_PageInfo.PaperIndex = 3;
    EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
    ASSERT_EQ(backend.MessageBoxLog().size(), 1u);
    EXPECT_EQ(backend.MessageBoxLog()[0].text, "Bad XML File for Rostavel!");
    ASSERT_EQ(doc.GetObjects().GetCount(), 1);
    // Comparing the pointer, not the contents, also catches an open that threw the shapes away and
    // rebuilt equal ones.
    EXPECT_EQ(doc.GetObjects().GetHead(), shape);
    ASSERT_EQ(doc.GetGuidelines().GetCount(), 1);
    EXPECT_EQ(doc.GetGuidelines().GetHead(), guideline);
    EXPECT_EQ(doc.m_PageInfo.PaperIndex, 3);
    // A failed open must neither record an undo step nor take over the path of the file.
    EXPECT_FALSE(doc.GetUndoStack().CanUndo());
    EXPECT_TRUE(doc.GetPathName().IsEmpty());
    // A missing file fails the same way, without a message.
    EXPECT_FALSE(doc.OnOpenDocument(dir.File("missing.xml").c_str()));
    EXPECT_FALSE(doc.OnOpenDocument(dir.File("missing.kvd").c_str()));
    EXPECT_EQ(backend.MessageBoxLog().size(), 1u);
    EXPECT_EQ(doc.GetObjects().GetHead(), shape);
    EXPECT_EQ(doc.m_PageInfo.PaperIndex, 3);
    // A file too large for the reader (a byte past 2^30, its bound) is refused with the message a
    // malformed one gets; a sparse file holds no blocks.
    const std::string large = dir.File("large.xml");
    doc_test::WriteText(large, "<KanvoDocument>");
    // truncate extends the short file with zeros to 1073741825 bytes. off_t(1) makes the shift
    // happen in the type of a file offset.
    ASSERT_EQ(::truncate(large.c_str(), (off_t(1) << 30) + 1), 0);
    EXPECT_FALSE(doc.OnOpenDocument(large.c_str()));
    ASSERT_EQ(backend.MessageBoxLog().size(), 2u);
    EXPECT_EQ(backend.MessageBoxLog()[1].text, "Bad XML File for Rostavel!");
    EXPECT_EQ(doc.GetObjects().GetHead(), shape);
    EXPECT_EQ(doc.m_PageInfo.PaperIndex, 3);
}

// A '>' in an attribute is legal XML, as other programs write it: a text holding one opens, and is
// written back as "&gt;", the only change to the file.
TEST(DocumentXml, AGreaterThanSignInAnAttributeReadsAndIsWrittenEscaped)
{
    CKanvoDoc doc;
    auto* text = new CTextObj;
    doc.AddObject(text);
    text->SetPosition(PointF(300, 300), 120, 40, 0);
    text->Text = "a > b >> c";
    // Kept as the reference for the last check: the reopened document has to write this same text
    // again, ids included.
    const std::string written = doc.WriteXmlDocument().str();
    ASSERT_NE(written.find("PlainText=\"a &gt; b &gt;&gt; c\""), std::string::npos);
    std::string raw = written;
    // Searching from the start each time still ends, because every replacement removes one "&gt;"
    // and the ">" put in its place cannot form another.
    for (size_t at; (at = raw.find("&gt;")) != std::string::npos;)
        raw.replace(at, 4, ">");
    doc_test::TempDir dir;
    const std::string path = dir.File("raw.xml");
    doc_test::WriteText(path, raw);
    CKanvoDoc back;
    ASSERT_TRUE(back.OnOpenDocument(path.c_str()));
    ASSERT_EQ(back.GetObjects().GetCount(), 1);
    auto* read = dynamic_cast<CTextObj*>(back.GetObjects().GetHead());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Text.str(), "a > b >> c");
    EXPECT_EQ(back.WriteXmlDocument().str(), written);
}

namespace {

// The pointers refer to shapes held by doc and stay null until Fill has run.
struct Drawing {
    CKanvoDoc doc;
    CVectorRect* rect = nullptr;
    CVectorEllipse* ellipse = nullptr;
    CTextObj* text = nullptr;
};

// A rectangle with a label, an ellipse turned by 30 degrees and a text box, placed at the zoom
// of the document.
void Fill(Drawing& d, float zoom)
{
    // Takes coordinates at 100 % and places them at the given zoom around the margin corner. With
    // margin 189 and zoom 2, a centre x of 300 becomes (300 - 189) * 2 + 189 = 411 and a width of
    // 120 becomes 240.
    auto place = [&](CBaseObj* s, float cx, float cy, float w, float h) {
        d.doc.AddObject(s);
        const float l = d.doc.m_PageInfo.LeftMargin, t = d.doc.m_PageInfo.TopMargin;
        s->SetPosition(PointF((cx - l) * zoom + l, (cy - t) * zoom + t), w * zoom, h * zoom, 0);
    };
    d.rect = new CVectorRect;
    place(d.rect, 300, 250, 120, 60);
    // The line width here and the font size below are set without the zoom factor, and the round
    // trip expects the same 3 and 18 back at each pair of zooms.
    d.rect->LineInfo.Width = 3;
    d.rect->FillInfo.ForeColor = 0xFF336699;
    if (auto* label = d.rect->Labels.IsEmpty() ? nullptr : dynamic_cast<CTextObj*>(d.rect->Labels.GetHead()))
        label->Text = "Pump 1";
    d.ellipse = new CVectorEllipse;
    place(d.ellipse, 500, 400, 80, 40);
    d.ellipse->RotateAboutCtrlPt(30);
    d.text = new CTextObj;
    place(d.text, 350, 500, 150, 30);
    d.text->Text = "Hello <&> \"world\"";
    d.text->TextInfo.FontSize = 18;
}

// The text of the first label, or an empty string when there is no label or the first one is not a
// text object. A caller cannot tell these cases from a label without text.
CString LabelText(CBaseObj* s)
{
    auto* label = s->Labels.IsEmpty() ? nullptr : dynamic_cast<CTextObj*>(s->Labels.GetHead());
    return label ? label->Text : CString();
}

} // namespace

TEST(DocumentXml, RoundTripGivesAnEqualModelAtAnyZoom)
{
    // Written at the zoom in the first column, read into a document at the zoom in the second.
    const float zooms[][2] = {{1.0f, 1.0f}, {2.0f, 1.0f}, {1.0f, 0.5f}, {1.5f, 3.0f}};
    for (const auto& z : zooms) {
        Drawing d;
        d.doc.m_PageInfo.Zoom = d.doc.m_PageInfo.LastZoom = z[0];
        d.doc.ComputePageSize();
        // The zoom has to be set before this, since Fill places shapes in the coordinates of that
        // zoom and reads the margins from the document.
        Fill(d, z[0]);
        // Fill sets the label only if the rectangle has one, so without this check the label
        // comparison below could pass on two empty strings.
        ASSERT_FALSE(LabelText(d.rect).IsEmpty());
        doc_test::TempDir dir;
        const std::string path = dir.File("drawing.xml");
        ASSERT_TRUE(d.doc.SaveDocument(path.c_str()));

        CKanvoDoc back;
        // The reading document has its own zoom before it opens the file. The shapes must be
        // scaled to it, and opening must not change it.
        back.m_PageInfo.Zoom = back.m_PageInfo.LastZoom = z[1];
        ASSERT_TRUE(back.OnOpenDocument(path.c_str()));
        ASSERT_EQ(back.GetObjects().GetCount(), 3) << z[0];
        const std::vector<CBaseObj*> shapes = back.GetShapeList();
        auto* rect = dynamic_cast<CVectorRect*>(shapes[0]);
        auto* ellipse = dynamic_cast<CVectorEllipse*>(shapes[1]);
        auto* text = dynamic_cast<CTextObj*>(shapes[2]);
        ASSERT_TRUE(rect && ellipse && text) << z[0];
        // Scale from the written document to the read one. For zooms 1.5 and 3 it is 2: the
        // rectangle's centre x of 355.5 is expected at (355.5 - 189) * 2 + 189 = 522.
        const float k = z[1] / z[0];
        const float l = back.m_PageInfo.LeftMargin, t = back.m_PageInfo.TopMargin;
        for (auto [a, b] : {std::pair<CBaseObj*, CBaseObj*>{rect, d.rect}, {ellipse, d.ellipse}, {text, d.text}}) {
            EXPECT_EQ(a->ObjectId, b->ObjectId);
            // The file keeps two decimals, so each value can be off by about 0.005 at 100 %, and
            // the reading zoom multiplies that error. The tolerance therefore grows with z[1], to
            // 0.07 at zoom 3.
            EXPECT_NEAR(a->CenterX, (b->CenterX - l) * k + l, 0.02f * z[1] + 0.01f) << z[0] << " " << z[1];
            EXPECT_NEAR(a->CenterY, (b->CenterY - t) * k + t, 0.02f * z[1] + 0.01f);
            EXPECT_NEAR(a->Width, b->Width * k, 0.02f * z[1] + 0.01f);
            EXPECT_NEAR(a->Height, b->Height * k, 0.02f * z[1] + 0.01f);
            EXPECT_NEAR(a->Angle, b->Angle, 0.01f);
            EXPECT_EQ(a->Document, &back);
        }
        EXPECT_EQ(rect->LineInfo.Width, 3.0f);
        EXPECT_EQ(rect->FillInfo.ForeColor, 0xFF336699u);
        EXPECT_EQ(LabelText(rect), "Pump 1");
        EXPECT_EQ(text->Text, "Hello <&> \"world\"");
        EXPECT_EQ(text->TextInfo.FontSize, 18);
        EXPECT_EQ(back.m_PageInfo.Zoom, z[1]);
    }
}

// A drawing large enough that opening it gives pages of the file's text back while it reads: it
// opens to the same shapes, and saves to the same bytes.
TEST(DocumentXml, ALargeDrawingOpensAndSavesToTheSameBytes)
{
    CKanvoDoc doc;
    for (int i = 0; i < 3000; ++i) {
        CBaseObj* s = (i % 2) ? static_cast<CBaseObj*>(new CVectorEllipse) : new CVectorRect;
        doc.AddObject(s);
        // Lays the shapes out in 60 rows of 50. Steps of 7.5 and 11.25 need at most two decimals,
        // so the file holds these centres without rounding, which the comparison of bytes relies
        // on.
        s->SetPosition(PointF(200.0f + float(i % 50) * 7.5f, 200.0f + float(i / 50) * 11.25f), 20.0f + float(i % 13),
                       10.0f + float(i % 7), 0);
        // The product wraps at 32 bits and the shift leaves 24, so the colour bits never reach the
        // alpha byte. For i = 1 the result is 0xFF9E3779.
        s->FillInfo.ForeColor = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
        // Labels with text keep their ids through the file; an empty one is made afresh.
        if (auto* label = s->Labels.IsEmpty() ? nullptr : dynamic_cast<CTextObj*>(s->Labels.GetHead()))
            label->Text = ("Label " + std::to_string(i)).c_str();
    }
    doc_test::TempDir dir;
    const std::string first = dir.File("first.xml"), second = dir.File("second.xml");
    ASSERT_TRUE(doc.SaveDocument(first.c_str()));
    const std::string bytes = doc_test::ReadText(first);
    // Makes sure the file passes 2 MiB, about 700 bytes a shape. With a smaller file the test
    // could pass without covering a large read.
    ASSERT_GT(bytes.size(), size_t(2) << 20);

    CKanvoDoc back;
    ASSERT_TRUE(back.OnOpenDocument(first.c_str()));
    ASSERT_EQ(back.GetObjects().GetCount(), 3000);
    const std::vector<CBaseObj*> shapes = back.GetShapeList();
    // 2996 is even, so this is a rectangle; it sits near the end of the list, where text read late
    // in the file lands.
    EXPECT_EQ(LabelText(shapes[2996]), "Label 2996");
    EXPECT_EQ(shapes[2999]->FillInfo.ForeColor, 0xFF000000u | uint32_t(2999 * 2654435761u >> 8));
    ASSERT_TRUE(back.SaveDocument(second.c_str()));
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text, as EXPECT_EQ
    // would.
    EXPECT_TRUE(doc_test::ReadText(second) == bytes);
}
