#include "platform/gfx/text_wrap.h"
#include "shapes/font_check.h"
#include "shapes/text_obj.h"
#include "shapes/vector_rect.h"
#include "support/shape_xml_support.h"
#include "support/style_test_support.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using doc_test::Loaded;
using doc_test::Stored;
using Gdiplus::PointF;
using style_test::DcCanvas;
using style_test::PutInt;

namespace {

void PutString(std::vector<BYTE>& b, const char* s)
{
    const size_t n = std::strlen(s);
    b.push_back(BYTE(n));
    b.insert(b.end(), s, s + n);
}

void PutArgb(std::vector<BYTE>& b, uint32_t c)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(BYTE(c >> shift));
}

// The text object's own fields after the extended record, built by hand from the record layout:
// three points, the text, the second reserved integer, the rectangle, the first reserved integer,
// then the text format without a class tag.
std::vector<BYTE> TextTail(int second, int first)
{
    std::vector<BYTE> b;
    for (int v : {1, 2, 3, 4, 5, 6})
        PutInt(b, uint32_t(v));
    PutString(b, "Hello");
    PutInt(b, uint32_t(second));
    for (int v : {10, 20, 30, 40})
        PutInt(b, uint32_t(v));
    PutInt(b, uint32_t(first));
    PutArgb(b, 0x80FF0000);
    PutArgb(b, 0xFFFFFF00);
    PutInt(b, 2);
    PutInt(b, 5);
    PutString(b, "Liberation Serif");
    PutInt(b, 18);
    PutInt(b, 1); // bold
    PutInt(b, 0); // underline
    PutInt(b, 1); // italic
    PutString(b, "1");
    b.push_back(0x80);
    return b;
}

void FillTail(CTextObj& t)
{
    const int pts[6] = {1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 3; ++i)
        t.ReservedPoints[i] = POINT{pts[2 * i], pts[2 * i + 1]};
    t.Text = "Hello";
    t.ReservedRect = Gdiplus::Rect(10, 20, 30, 40);
    t.ReservedFirst = 7;
    t.ReservedSecond = 8;
    t.TextInfo.Color = 0x80FF0000;
    t.TextInfo.FontName = "Liberation Serif";
    t.TextInfo.FontSize = 18;
    t.TextInfo.bBold = TRUE;
    t.TextInfo.bItalic = TRUE;
    t.TextInfo.Strikeout = "1";
    t.TextInfo.Alpha = 0x80;
}

// Pixels of the text colour used below (pure red, anti-aliased edges included).
bool IsInk(Gdiplus::ARGB c)
{
    const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
    return r > 160 && g < 140 && b < 140 && r - g > 60;
}

struct Ink {
    int count = 0;
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    std::vector<PointF> points;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    PointF Centre() const { return PointF(float(sx / count), float(sy / count)); }
    // Direction of the ink's long axis in degrees, clockwise on the page.
    double Direction() const
    {
        const double mx = sx / count, my = sy / count;
        const double cxx = sxx / count - mx * mx, cyy = syy / count - my * my, cxy = sxy / count - mx * my;
        return 0.5 * std::atan2(2 * cxy, cxx - cyy) * 180 / 3.1415926;
    }
};

Ink FindInk(const DcCanvas& canvas, int w, int h)
{
    Ink ink;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (IsInk(canvas.At(x, y))) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::max(ink.bottom, y);
                ink.sx += x;
                ink.sy += y;
                ink.sxx += double(x) * x;
                ink.syy += double(y) * y;
                ink.sxy += double(x) * y;
                ink.points.push_back(PointF(x + 0.5f, y + 0.5f));
            }
    return ink;
}

// Whether p lies in the polygon of the frame's corners grown by a pixel of anti-aliasing.
bool InsideFrame(const CExtendObj& s, PointF p)
{
    PointF c[4];
    s.GetFramePolygon(c);
    const PointF centre(s.CenterX, s.CenterY);
    Gdiplus::GraphicsPath frame;
    for (PointF& q : c) {
        const float dx = q.X - centre.X, dy = q.Y - centre.Y, len = std::sqrt(dx * dx + dy * dy);
        q = PointF(q.X + 1.5f * dx / len, q.Y + 1.5f * dy / len);
    }
    frame.AddPolygon(c, 4);
    return frame.IsVisible(p.X, p.Y);
}

void Redden(TEXTINFO& t, int size)
{
    t.Color = 0xFFFF0000;
    t.FontName = "Liberation Sans";
    t.FontSize = size;
}

} // namespace

TEST(TextObj, ArchiveFieldsAgainstTheHandBuiltRecord)
{
    CTextObj t;
    t.SetPosition(PointF(100, 50), 80, 20, 0);
    FillTail(t);
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { t.Serialize(ar); });
    // Both reserved integers are written as 0.
    const std::vector<BYTE> tail = TextTail(0, 0);
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(std::vector<BYTE>(bytes.end() - std::ptrdiff_t(tail.size()), bytes.end()), tail);

    // Loading the hand-built tail fills every member, the reserved integers included.
    std::vector<BYTE> in(bytes.begin(), bytes.end() - std::ptrdiff_t(tail.size()));
    const std::vector<BYTE> loaded = TextTail(8, 7);
    in.insert(in.end(), loaded.begin(), loaded.end());
    CTextObj back;
    Loaded(in, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.Text, "Hello");
    EXPECT_EQ(back.ReservedPoints[2].y, 6);
    EXPECT_EQ(back.ReservedRect, Gdiplus::Rect(10, 20, 30, 40));
    EXPECT_EQ(back.ReservedSecond, 8);
    EXPECT_EQ(back.ReservedFirst, 7);
    EXPECT_EQ(back.TextInfo.FontName, "Liberation Serif");
    EXPECT_EQ(back.TextInfo.FontSize, 18);
    EXPECT_TRUE(back.TextInfo.bItalic);
    EXPECT_EQ(back.TextInfo.Strikeout, "1");
    EXPECT_EQ(back.TypeCode, 0x20010000u);
    EXPECT_EQ(back.CenterX, 100);

    // A copy carries text and format but none of the reserved members.
    std::unique_ptr<CBaseObj> c(back.Clone(nullptr));
    auto* copy = dynamic_cast<CTextObj*>(c.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Text, "Hello");
    EXPECT_EQ(copy->TextInfo.FontSize, 18);
    EXPECT_EQ(copy->ReservedRect, Gdiplus::Rect());
    EXPECT_EQ(copy->ReservedPoints[0].x, 0);
    EXPECT_EQ(copy->ReservedFirst, 0);
}

TEST(TextObj, XmlElementAndRoundTrip)
{
    CTextObj t;
    t.SetPosition(PointF(200, 150), 80, 20, 0);
    t.RotateAboutCtrlPt(30);
    t.Text = "a \"quoted\" <text>";
    t.TextInfo.FontSize = 22;
    t.TextInfo.bUnderline = TRUE;
    t.LineInfo.Width = 5; // not part of the element
    const std::string text = WriteShapeXmlOnOneLine(t);
    EXPECT_NE(text.find("<object type=\"Text\" guid=\"" + std::to_string(t.ObjectId) + "\"><Content><Position"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<Format><TextInfo"), std::string::npos) << text;
    EXPECT_LT(text.find("<TextInfo"), text.find("<Text PlainText="));
    for (const char* absent : {"LineInfo", "FillInfo", "ShadowInfo", "LockState", "Hyperlink"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;

    CTextObj back;
    ReadShapeXml(back, text);
    EXPECT_EQ(back.Text, t.Text);
    EXPECT_EQ(back.TextInfo.FontSize, 22);
    EXPECT_TRUE(back.TextInfo.bUnderline);
    EXPECT_FLOAT_EQ(back.Angle, 30);
    EXPECT_EQ(back.LineInfo.Width, 1);
    for (int n = 0; n < FRAME_HANDLE_COUNT - 1; ++n) {
        EXPECT_NEAR(back.HandlePos(n).X, t.HandlePos(n).X, 0.05f) << n;
        EXPECT_NEAR(back.HandlePos(n).Y, t.HandlePos(n).Y, 0.05f) << n;
    }
    // Without a "Text" child the text stays empty.
    CTextObj none;
    ReadShapeXml(none, "<Objects><object type=\"Text\" guid=\"1\"><Content><Position CenterX=\"5\" CenterY=\"5\" "
                       "Width=\"4\" Height=\"4\"/></Content></object></Objects>");
    EXPECT_TRUE(none.Text.IsEmpty());
    EXPECT_EQ(none.Width, 4);
}

// A text of up to a megabyte reads back from both formats; one byte more damages the file.
TEST(TextObj, TextLongerThanTheBoundDamagesTheFile)
{
    for (int length : {kMaxTextBytes, kMaxTextBytes + 1}) {
        SCOPED_TRACE(length);
        const bool damaged = length > kMaxTextBytes;
        CTextObj t;
        t.SetPosition(PointF(100, 50), 80, 20, 0);
        t.Text = CString(std::string(size_t(length), 'w').c_str());
        const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { t.Serialize(ar); });
        CTextObj back;
        if (damaged) {
            EXPECT_THROW(Loaded(bytes, [&](CArchive& ar) { back.Serialize(ar); }), CArchiveException);
        } else {
            Loaded(bytes, [&](CArchive& ar) { back.Serialize(ar); });
            EXPECT_EQ(back.Text.GetLength(), length);
        }
        const std::string xml = WriteShapeXmlOnOneLine(t);
        CTextObj fromXml;
        if (damaged) {
            EXPECT_THROW(ReadShapeXml(fromXml, xml), CArchiveException);
        } else {
            ReadShapeXml(fromXml, xml);
            EXPECT_EQ(fromXml.Text.GetLength(), length);
        }
    }
}

TEST(TextObj, StoredRepaintRectReachesThePageOriginThroughTheReservedRectangle)
{
    CTextObj t;
    t.SetPosition(PointF(240, 160), 80, 20, 0);
    // What is drawn lies around the frame.
    EXPECT_GT(t.RepaintRect.left, 150);
    EXPECT_GT(t.RepaintRect.top, 100);
    EXPECT_GE(t.RepaintRect.right, 280);
    EXPECT_GE(t.RepaintRect.bottom, 170);
    // The archive's copy takes in the all-zero reserved rectangle.
    CRect stored = t.RepaintRect;
    t.UniteStoredReach(&stored);
    EXPECT_EQ(stored, CRect(0, 0, t.RepaintRect.right, t.RepaintRect.bottom));
}

TEST(TextObj, BodyDragFollowsTheAxisLocks)
{
    struct Case {
        DWORD lock;
        int dx, dy;
    } cases[] = {{0, 10, 20}, {LOCK_X | LOCK_Y, 0, 0}, {LOCK_X, 0, 20}};
    for (const Case& c : cases) {
        CTextObj t;
        t.SetPosition(PointF(100, 100), 80, 20, 0);
        t.LockState = c.lock;
        t.SelectState |= SELECT_SELECTED;
        t.BeginTrack(0, 100, 100);
        t.HitCode = 1000;
        t.TrackHandle(1000, 110, 120);
        EXPECT_EQ(int(t.DragDelta.X), c.dx) << c.lock;
        EXPECT_EQ(int(t.DragDelta.Y), c.dy) << c.lock;
    }
}

TEST(FontCheck, InstalledFamiliesIgnoringCase)
{
    struct Case {
        const char* face;
        BOOL installed;
    } cases[] = {{"Liberation Sans", TRUE},
                 {"liberation SANS", TRUE},
                 {"DejaVu Sans", TRUE},
                 {"No Such Face 42", FALSE},
                 {"", FALSE}};
    for (const Case& c : cases)
        EXPECT_EQ(IsFontInstalled(c.face), c.installed) << c.face;
}

TEST(TextDrawing, LabelTextLiesInsideItsRectangleAlsoTurned)
{
    // A square keeps the geometry simple: the ink lies inside the frame at every angle, and at 90
    // degrees the line that starts at the top edge ends up along the right edge, written downward.
    for (float angle : {0.0f, 30.0f, 90.0f}) {
        DcCanvas canvas(300, 300);
        CVectorRect r;
        r.SetPosition(PointF(150, 150), 160, 160, 0);
        r.FillInfo.Mode = 0;
        if (angle != 0)
            r.RotateAboutCtrlPt(angle);
        CTextObj* label = dynamic_cast<CTextObj*>(r.Labels.GetHead());
        ASSERT_NE(label, nullptr);
        label->Text = "Label";
        Redden(label->TextInfo, 20);
        r.Draw(canvas.dc());
        const Ink ink = FindInk(canvas, 300, 300);
        ASSERT_GT(ink.count, 50) << angle;
        int outside = 0;
        for (const PointF& p : ink.points)
            outside += InsideFrame(r, p) ? 0 : 1;
        EXPECT_EQ(outside, 0) << angle;
        EXPECT_NEAR(angle == 90 ? std::fabs(ink.Direction()) : ink.Direction(), angle, 8) << angle;
        if (angle == 0) {
            EXPECT_LT(ink.top, 75 + 12);         // line alignment: top
            EXPECT_NEAR(ink.Centre().X, 150, 6); // centred
        } else if (angle == 90) {
            EXPECT_GT(ink.left, 150 + 40);
            EXPECT_NEAR(ink.Centre().Y, 150, 6);
        }
    }
}

TEST(TextDrawing, RotatedTextBoxKeepsItsTextSizeInsideItsFrame)
{
    struct Case {
        const char* text;
        float angle;
    } cases[] = {{"Vistrel text", 30}, {"Hi", 0}, {"Hi", -45}};
    for (const Case& c : cases) {
        DcCanvas canvas(400, 300);
        CTextObj t;
        t.SetPosition(PointF(200, 150), 300, 40, 0);
        if (c.angle != 0)
            t.RotateAboutCtrlPt(c.angle);
        t.Text = c.text;
        Redden(t.TextInfo, 24);
        t.Draw(canvas.dc());
        const Ink ink = FindInk(canvas, 400, 300);
        ASSERT_GT(ink.count, 30) << c.text << " " << c.angle;
        for (const PointF& p : ink.points)
            ASSERT_TRUE(InsideFrame(t, p)) << c.text << " " << c.angle << " at " << p.X << "," << p.Y;
        // The recorded picture's frame is the layout box: a short text is not stretched over the box,
        // and the glyphs keep the em size along the frame's turned axes.
        const double a = c.angle * 3.1415926 / 180, ux = std::cos(a), uy = std::sin(a);
        double along0 = 1e9, along1 = -1e9, across0 = 1e9, across1 = -1e9;
        for (const PointF& p : ink.points) {
            const double along = p.X * ux + p.Y * uy, across = -p.X * uy + p.Y * ux;
            along0 = std::min(along0, along);
            along1 = std::max(along1, along);
            across0 = std::min(across0, across);
            across1 = std::max(across1, across);
        }
        EXPECT_GT(across1 - across0, 12) << c.text << " " << c.angle;
        EXPECT_LT(across1 - across0, 30) << c.text << " " << c.angle;
        if (std::string(c.text) == "Hi") {
            EXPECT_LT(along1 - along0, 40) << c.angle;
        }
    }
}

TEST(TextDrawing, WhatDrawsNothingAndTheFallbackFace)
{
    // Empty label text and an empty text box: no ink.
    {
        DcCanvas canvas(200, 100);
        CVectorRect r;
        r.SetPosition(PointF(100, 50), 120, 60, 0);
        Redden(dynamic_cast<CTextObj*>(r.Labels.GetHead())->TextInfo, 20);
        r.Draw(canvas.dc());
        CTextObj t;
        t.SetPosition(PointF(100, 50), 120, 60, 0);
        Redden(t.TextInfo, 20);
        t.Draw(canvas.dc());
        EXPECT_EQ(FindInk(canvas, 200, 100).count, 0);
    }
    // A face that is not installed draws as "Arial".
    Ink inks[2];
    const char* faces[2] = {"No Such Face 42", "Arial"};
    for (int i = 0; i < 2; ++i) {
        DcCanvas canvas(200, 100);
        CTextObj t;
        t.SetPosition(PointF(100, 50), 180, 60, 0);
        t.Text = "Fallback";
        Redden(t.TextInfo, 20);
        t.TextInfo.FontName = faces[i];
        t.Draw(canvas.dc());
        inks[i] = FindInk(canvas, 200, 100);
    }
    EXPECT_GT(inks[0].count, 30);
    EXPECT_EQ(inks[0].count, inks[1].count);
    EXPECT_EQ(inks[0].left, inks[1].left);
    EXPECT_EQ(inks[0].right, inks[1].right);
}

TEST(TextObj, SampleExtentIsATwentiethOfTheSampleWidthAndNineFifthsOfItsTwentiethHeight)
{
    CTextObj t;
    t.TextInfo.FontName = "Liberation Sans";
    struct Case {
        int fontSize;
        const char* face;
        int size;
        int cxMin, cxMax, cyMin, cyMax;
    } cases[] = {
        {12, "", 0, 0, 0, 0, 0},                   // a sample of about 15 x 14 truncates to nothing
        {100, "", 0, 5, 8, 7, 11},                 // about 130 x 115
        {100, "Liberation Mono", 40, 5, 8, 7, 11}, // the given face and size only pick the own record
    };
    for (const Case& c : cases) {
        t.TextInfo.FontSize = c.fontSize;
        const CSize s = t.SampleTextExtent(c.face, c.size);
        EXPECT_GE(s.cx, c.cxMin) << c.fontSize << " " << c.face;
        EXPECT_LE(s.cx, c.cxMax) << c.fontSize << " " << c.face;
        EXPECT_GE(s.cy, c.cyMin) << c.fontSize << " " << c.face;
        EXPECT_LE(s.cy, c.cyMax) << c.fontSize << " " << c.face;
    }
}

TEST(TextObj, CutOrSwollenRecordsFailCleanly)
{
    // A labelled rectangle, so that the cut may fall inside the label's own record.
    CVectorRect r;
    r.SetPosition(PointF(100, 50), 80, 20, 0);
    static_cast<CTextObj*>(r.Labels.GetHead())->Text = "Hello";
    const std::vector<BYTE> whole = Stored([&](CArchive& ar) { ar.WriteObject(&r); });
    for (size_t cut : {size_t(3), whole.size() / 3, whole.size() / 2, whole.size() - 40, whole.size() - 1}) {
        const std::vector<BYTE> part(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
        EXPECT_THROW(Loaded(part, [](CArchive& ar) { delete ar.ReadObject(nullptr); }), CArchiveException) << cut;
    }
    // A text length far beyond the bytes that follow.
    CTextObj t;
    t.Text = "Hello";
    std::vector<BYTE> bytes = Stored([&](CArchive& ar) { t.Serialize(ar); });
    const BYTE prefixed[6] = {5, 'H', 'e', 'l', 'l', 'o'};
    const size_t at = size_t(std::search(bytes.begin(), bytes.end(), prefixed, prefixed + 6) - bytes.begin());
    ASSERT_LT(at, bytes.size()); // the text's length prefix
    ASSERT_EQ(bytes[at], 5);
    bytes[at] = 0xFF;
    const BYTE huge[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    bytes.insert(bytes.begin() + std::ptrdiff_t(at) + 1, huge, huge + 6);
    CTextObj back;
    EXPECT_THROW(Loaded(bytes, [&](CArchive& ar) { back.Serialize(ar); }), CArchiveException);
}

// A shape's picture shows its label's text as its drawing does: the text lands in the picture at
// the place it has inside the stroke bounds.
TEST(TextDrawing, PictureOfAShapeShowsItsLabel)
{
    CVectorRect r;
    r.SetPosition(PointF(150, 150), 160, 160, 0);
    r.FillInfo.Mode = 0;
    CTextObj* label = dynamic_cast<CTextObj*>(r.Labels.GetHead());
    ASSERT_NE(label, nullptr);
    label->Text = "Label";
    Redden(label->TextInfo, 20);
    const CRect bounds = r.GetStrokeBounds(nullptr);
    std::unique_ptr<Gdiplus::Bitmap> picture(r.RenderToBitmap());
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(int(picture->GetWidth()), bounds.Width());
    Ink ink;
    for (int y = 0; y < int(picture->GetHeight()); ++y)
        for (int x = 0; x < int(picture->GetWidth()); ++x) {
            Gdiplus::Color c;
            picture->GetPixel(x, y, &c);
            if (IsInk(c.GetValue())) {
                ++ink.count;
                ink.sx += x + bounds.left;
            }
        }
    ASSERT_GT(ink.count, 50);
    EXPECT_NEAR(ink.Centre().X, 150, 6);
}

// A long label in a box far taller than what it is drawn on lays out only the lines that can be
// seen; a short one draws whole, its ink where the target shows it.
TEST(TextDrawing, ALongTextInATallBoxLaysOutWhatTheTargetShows)
{
    std::string words;
    while (words.size() < (64 << 10))
        words += "abcd ";
    for (const std::string& text : {words, std::string("abcd abcd abcd")}) {
        SCOPED_TRACE(text.size());
        DcCanvas canvas(200, 100);
        CTextObj t;
        t.SetPosition(PointF(100, 1e6f), 120, 2e6f, 0);
        t.Text = text.c_str();
        Redden(t.TextInfo, 16);
        const long long before = Gdiplus::text::LaidOutBytes();
        t.Draw(canvas.dc());
        EXPECT_LT(Gdiplus::text::LaidOutBytes() - before, 16 << 10);
        EXPECT_GT(FindInk(canvas, 200, 100).count, 30);
    }
}
