// The "Bezier", "Arc" and "Curve" elements: read from text written by hand, written back with
// the same parts, read back into equal shapes; children missing keep the defaults; an arc read
// with grid snapping on stays where it was written and leaves no undo step.

#include "common/xml_navigator.h"
#include "curved_line_support.h"
#include "support/shape_xml_support.h"

#include <string>

using Gdiplus::PointF;
using namespace curved_test;

namespace {

// Wraps the parts of one line in a document holding a single object. An empty own leaves out the
// children special to that kind of line, which is how the tests of defaults and missing parts use
// it.
std::string Element(const char* type, const std::string& position, const std::string& own)
{
    return std::string("<Objects><object type=\"") + type +
           "\" guid=\"12\" TemplateInfo=\"\"><Content><SubID>0</SubID>" + position +
           "<Format LockState=\"0\" SelectState=\"0\"/><SubTextObj/>" + own + "</Content></object></Objects>";
}

// Numbers are printed with two decimals, as the writer does, so the same string serves as input
// and as the expected output.
std::string Pt(int type, float x, float y, float xs, float ys)
{
    char text[200];
    std::snprintf(text, sizeof text,
                  "<CtrlPt Type=\"%d\" XCenter=\"%.2f\" YCenter=\"%.2f\" Radio=\"4\" XScale=\"%.2f\" "
                  "YScale=\"%.2f\" Visible=\"1\"/>",
                  type, double(x), double(y), double(xs), double(ys));
    return text;
}

// The text between the first "<tag" and its closing tag, line breaks removed.
std::string Part(const std::string& text, const std::string& tag)
{
    // The opening tag is matched without its closing bracket so that attributes may follow the
    // name. The 3 added to the length covers the "</" and ">" around the closing name. If either
    // tag is missing the result is empty, which then fails the comparison.
    const size_t a = text.find("<" + tag), b = text.find("</" + tag + ">");
    if (a == std::string::npos || b == std::string::npos)
        return "";
    std::string s = text.substr(a, b + tag.size() + 3 - a);
    s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    s.erase(std::remove(s.begin(), s.end(), '\n'), s.end());
    return s;
}

// The ends are 300 apart on y 0 and the angle is 180, so the handles are measured in a turned
// frame. The first, at (100, -40), is (-50, -40) from the centre and (50, 40) once turned: 50 /
// 300 = 0.17 and 40 / 23.09 = 1.73.
const std::string kBezierPosition =
    "<Position CenterX=\"150.00\" CenterY=\"0.00\" Width=\"300.00\" Height=\"23.09\" Angle=\"180.00\"/>";
const std::string kBezierInfo = "<BezierLineInfo>" + Pt(8, 0, 0, -0.5f, 0) + Pt(16, 300, 0, 0.5f, 0) +
                                Pt(512, 100, -40, 0.17f, 1.73f) + Pt(512, 200, 40, -0.17f, -1.73f) +
                                "</BezierLineInfo>";

const std::string kArcPosition =
    "<Position CenterX=\"200.00\" CenterY=\"100.00\" Width=\"200.00\" Height=\"100.00\" Angle=\"0.00\"/>";
const std::string kArcInfo = "<ArcLineInfo XRadius=\"100.00\" YRadius=\"100.00\" ptXDot=\"200.00\" ptYDot=\"100.00\" "
                             "XCorScale=\"0.50\" YCorScale=\"1.00\" XDotScale=\"0.00\" YDotScale=\"0.00\">" +
                             Pt(8, 100, 100, -0.5f, 0) + Pt(16, 300, 100, 0.5f, 0) + "</ArcLineInfo><CptXScale>" +
                             Pt(8192, 129.29f, 29.29f, -0.35f, -0.71f) + Pt(32, 200, 0, 0, -1) + "</CptXScale>";

const std::string kCurvePosition =
    "<Position CenterX=\"200.00\" CenterY=\"100.00\" Width=\"200.00\" Height=\"50.00\" Angle=\"0.00\"/>";
// Five inner points between the two ends make two Bezier segments that meet at the middle one,
// (200, 50), which has a type of its own. Scales are offsets from the centre over width and
// height: (120 - 200) / 200 = -0.4 and (80 - 100) / 50 = -0.4.
std::string CurveInfo(const std::string& pathData)
{
    std::string list = "<CurveCtlPt Count=\"5\">";
    const PointF inner[] = {{120, 80}, {160, 50}, {200, 50}, {240, 50}, {280, 80}};
    for (int k = 0; k < 5; ++k)
        list += Pt(k == 2 ? 128 : 512, inner[k].X, inner[k].Y, (inner[k].X - 200) / 200, (inner[k].Y - 100) / 50);
    return "<CurveLineInfo Tesion=\"0.80\">" + Pt(8, 100, 100, -0.5f, 0) + Pt(16, 300, 100, 0.5f, 0) +
           "</CurveLineInfo>" + list + "</CurveCtlPt>" + pathData;
}
// The stated count and the real number of children are separate arguments so that they can
// disagree. Points repeat after the seventh. Type 0 starts a GDI+ path and type 3 marks a Bezier
// point.
std::string PathData(int count, int children)
{
    std::string s = "<CurvePathData Count=\"" + std::to_string(count) + "\">";
    const PointF pts[] = {{100, 100}, {120, 80}, {160, 50}, {200, 50}, {240, 50}, {280, 80}, {300, 100}};
    for (int i = 0; i < children; ++i) {
        char text[120];
        std::snprintf(text, sizeof text, "<PathData PointX=\"%.2f\" PointY=\"%.2f\" Type=\"%d\"/>",
                      double(pts[i % 7].X), double(pts[i % 7].Y), i == 0 ? 0 : 3);
        s += text;
    }
    return s + "</CurvePathData>";
}

} // namespace

TEST(CurvedLineXml, BezierElementReadWrittenAndReadBack)
{
    Page p;
    CBezierLine line;
    line.SetDocument(&p.doc);
    ReadShapeXml(line, Element("Bezier", kBezierPosition, kBezierInfo));
    EXPECT_FLOAT_EQ(line.Angle, 180);
    EXPECT_FLOAT_EQ(line.Height, 23.09f);
    // The scales come from the positions, which hold more digits for a line this long.
    EXPECT_NEAR(line.ControlPt1.XScale, 1 / 6.0f, 1e-5f);
    // -40 / 23.09 is about -1.7324 while the text says -1.73, so the tolerance of 1e-5 fails if
    // the rounded scale from the text is used instead of the position.
    EXPECT_NEAR(line.ControlPt2.YScale, -40 / 23.09f, 1e-5f);
    ExpectAt(line.ControlPt1.GetPos(), 100, -40, 0.01f);
    ExpectAt(line.GetEndPos(), 300, 0);
    const std::string text = WriteShapeXml(line);
    EXPECT_NE(text.find("<object type=\"Bezier\""), std::string::npos) << text;
    EXPECT_NE(text.find(kBezierPosition), std::string::npos) << text;
    // The more exact scales held in memory must round back to the two decimals that were read.
    EXPECT_EQ(Part(text, "BezierLineInfo"), "<BezierLineInfo>" + Pt(8, 0, 0, -0.5f, 0) + Pt(16, 300, 0, 0.5f, 0) +
                                                Pt(512, 100, -40, 0.17f, 1.73f) + Pt(512, 200, 40, -0.17f, -1.73f) +
                                                "</BezierLineInfo>");
    for (const char* absent : {"CptAlter", "Hyperlink"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    // The second line is read from the writer's own output, not from the text written by hand.
    CBezierLine back;
    back.SetDocument(&p.doc);
    ReadShapeXml(back, text);
    ExpectAt(back.ControlPt1.GetPos(), 100, -40, 0.01f);
    ExpectAt(back.ControlPt2.GetPos(), 200, 40, 0.01f);
    // A line without a label gets the empty one a drawn line has.
    EXPECT_EQ(back.Labels.GetCount(), 1);
    EXPECT_FLOAT_EQ(back.Width, 300);
}

TEST(CurvedLineXml, ArcElementReadWrittenAndReadBack)
{
    Page p;
    CArcLine arc;
    arc.SetDocument(&p.doc);
    ReadShapeXml(arc, Element("Arc", kArcPosition, kArcInfo));
    EXPECT_NEAR(arc.XRadius, 100, 0.05f);
    EXPECT_NEAR(arc.YRadius, 100, 0.05f);
    ExpectAt(PointF(arc.ptXDot, arc.ptYDot), 200, 100, 0.05f);
    ExpectAt(arc.CrownHandle.GetPos(), 200, 0, 0.05f);
    EXPECT_EQ(arc.ArcHandle.Type, DWORD(CPT_ARC_DOT));
    // Reading places the handles, but that must not count as an edit waiting to be recorded.
    EXPECT_EQ(arc.PendingAction, 0);
    const std::string text = WriteShapeXml(arc);
    EXPECT_NE(text.find("<object type=\"Arc\""), std::string::npos) << text;
    // The XML order of the eight floats, then the ends; both handles after.
    const std::string info = Part(text, "ArcLineInfo");
    // A find result of 0 means the element begins with this text, so XRadius has to be the first
    // attribute.
    EXPECT_EQ(info.find("<ArcLineInfo XRadius="), 0u) << info;
    for (const char* order : {"YRadius", "ptXDot", "ptYDot", "XCorScale", "YCorScale", "XDotScale", "YDotScale"})
        EXPECT_NE(info.find(order), std::string::npos);
    EXPECT_LT(info.find("XCorScale"), info.find("XDotScale"));
    EXPECT_NE(info.find(Pt(8, 100, 100, -0.5f, 0) + Pt(16, 300, 100, 0.5f, 0)), std::string::npos) << info;
    // The 45 degree handle has to come first in the element, before the crown.
    EXPECT_EQ(Part(text, "CptXScale").find("<CptXScale>" + Pt(8192, 129.29f, 29.29f, -0.35f, -0.71f)), 0u);
    CArcLine back;
    back.SetDocument(&p.doc);
    ReadShapeXml(back, text);
    EXPECT_NEAR(back.XRadius, arc.XRadius, 0.05f);
    EXPECT_NEAR(back.Height, arc.Height, 0.05f);
}

TEST(CurvedLineXml, CurveElementReadWrittenAndReadBack)
{
    Page p;
    CCurveLine curve;
    curve.SetDocument(&p.doc);
    // Seven path points fit the list: five inner points and the two ends.
    ReadShapeXml(curve, Element("Curve", kCurvePosition, CurveInfo(PathData(7, 7))));
    EXPECT_FLOAT_EQ(curve.Tension, 0.8f);
    ASSERT_EQ(curve.CurveCtlPts.GetCount(), 5);
    ASSERT_EQ(curve.CurvePathData.Count, 7);
    EXPECT_TRUE(curve.PathDataFits());
    EXPECT_EQ(curve.CurveCtlPts.GetAt(curve.CurveCtlPts.FindIndex(2))->Type, DWORD(CPT_JOINT));
    // The joint is number 2 in the list but number 3 in the path, because the path begins with the
    // start point.
    ExpectAt(curve.Path.Path.Points()[3], 200, 50, 0.01f);
    const std::string text = WriteShapeXml(curve);
    EXPECT_NE(text.find("<CurveLineInfo Tesion=\"0.80\">"), std::string::npos) << text;
    EXPECT_EQ(Part(text, "CurveCtlPt").find("<CurveCtlPt Count=\"5\">" + Pt(512, 120, 80, -0.4f, -0.4f)), 0u);
    EXPECT_EQ(Part(text, "CurvePathData"), PathData(7, 7));
    CCurveLine back;
    back.SetDocument(&p.doc);
    ReadShapeXml(back, text);
    EXPECT_EQ(back.CurveCtlPts.GetCount(), 5);
    // Compared without a tolerance: both curves were read from the same two-decimal text.
    EXPECT_EQ(back.Path.Path.Points(), curve.Path.Path.Points());
}

TEST(CurvedLineXml, ElementsWithChildrenMissingKeepTheDefaults)
{
    Page p;
    CBezierLine line;
    line.SetDocument(&p.doc);
    ReadShapeXml(line, Element("Bezier", kBezierPosition, ""));
    // The handle keeps its type although no element supplied it, and its scale stays zero. The
    // path must still be finite with both handles unset.
    EXPECT_EQ(line.ControlPt1.Type, DWORD(CPT_HANDLE));
    EXPECT_EQ(line.ControlPt1.XScale, 0);
    EXPECT_TRUE(PathFinite(line.Path.Path));

    CArcLine arc;
    arc.SetDocument(&p.doc);
    ReadShapeXml(arc, Element("Arc", kArcPosition, ""));
    EXPECT_EQ(arc.XRadius, 0);
    EXPECT_EQ(arc.YCorScale, 0);
    EXPECT_EQ(arc.PendingAction, 0);
    // The radii are zero here, so a drag that divided by one of them would give infinite or
    // undefined values. Both handles are moved to show that the fields and the path stay finite.
    arc.MoveAdjustHandle(1100, 150, 50);
    arc.MoveAdjustHandle(1101, 200, 50);
    EXPECT_TRUE(AllFinite({arc.Height, arc.XRadius, arc.YRadius, arc.ptXDot, arc.ptYDot}));
    EXPECT_TRUE(PathFinite(arc.Path.Path));

    CCurveLine curve;
    curve.SetDocument(&p.doc);
    ReadShapeXml(curve, Element("Curve", kCurvePosition, ""));
    EXPECT_FLOAT_EQ(curve.Tension, 1.0f);
    EXPECT_EQ(curve.CurveCtlPts.GetCount(), 0);
    // No inner points and no path data is a valid state after reading.
    EXPECT_EQ(curve.CurvePathData.Count, 0);
}

TEST(CurvedLineXml, CurvePathDataIsTakenOnlyAtTheSizeTheListUses)
{
    // The list has five inner points, so only a count of 5 + 2 = 7 is taken; any other count
    // leaves the path data empty. A count that fits decides the size, whatever the number of
    // children: missing ones leave blank entries and extra ones are ignored.
    const struct {
        const char* name;
        std::string pathData;
        int count;
    } cases[] = {
        {"no path data", "", 0},
        {"a count that does not fit", PathData(3, 3), 0},
        {"a huge count", PathData(2000000000, 7), 0},
        {"a negative count", PathData(-7, 7), 0},
        {"fewer children than the count", PathData(7, 4), 7},
        {"more children than the count", PathData(7, 12), 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page p;
        CCurveLine curve;
        curve.SetDocument(&p.doc);
        ReadShapeXml(curve, Element("Curve", kCurvePosition, CurveInfo(c.pathData)));
        EXPECT_EQ(curve.CurvePathData.Count, c.count);
        EXPECT_EQ(curve.CurveCtlPts.GetCount(), 5);
        // The case with four children is picked out by its text. Entries 4 to 6 had no child, so
        // the last one is checked.
        if (c.count == 7 && c.pathData == PathData(7, 4)) {
            EXPECT_EQ(curve.CurvePathData.Types[6], 0); // missing entries stay at type 0
        }
        // Seven hit codes against five inner points, so codes beyond the list are tried too. The x
        // values run from 152 (1100 % 9 = 2) to 158, which brings the points close together. The
        // path must stay finite with and without path data.
        for (int hit = 1100; hit < 1107; ++hit)
            curve.MoveAdjustHandle(hit, 150 + hit % 9, 40);
        EXPECT_TRUE(PathFinite(curve.Path.Path));
    }
    // A list of any length: one point per child, whatever the count says.
    Page p;
    CCurveLine curve;
    curve.SetDocument(&p.doc);
    // The count says 99 but four children follow, so four points are expected, and path data of 4
    // + 2 = 6 fits them. Six is not of the form 1 + 3n that whole Bezier segments need, so the
    // drags below run on an incomplete last segment.
    const std::string list = "<CurveCtlPt Count=\"99\">" + Pt(512, 120, 80, 0, 0) + Pt(128, 200, 50, 0, 0) +
                             Pt(512, 280, 80, 0, 0) + Pt(512, 290, 80, 0, 0) + "</CurveCtlPt>";
    ReadShapeXml(curve, Element("Curve", kCurvePosition, list + PathData(6, 6)));
    EXPECT_EQ(curve.CurveCtlPts.GetCount(), 4);
    EXPECT_EQ(curve.CurvePathData.Count, 6);
    curve.MoveAdjustHandle(1102, 200, 20);
    curve.MoveAdjustHandle(1103, 210, 20);
    EXPECT_TRUE(PathFinite(curve.Path.Path));
}

TEST(CurvedLineXml, AnArcReadWithGridSnappingStaysAndRecordsNothing)
{
    Page p;
    auto* arc = DrawDragged<CArcLine>(p, CPoint(100, 100), CPoint(300, 100));
    arc->MoveAdjustHandle(1101, 200, 37);
    arc->MoveAdjustHandle(1100, 141, 53);
    // Clears what the two drags left pending, so the source arc is at rest when it is written.
    arc->PendingAction = 0;
    const std::string text = WriteShapeXml(*arc);
    // Snapping is turned on only after the source arc has been shaped, so that arc keeps its odd
    // coordinates and shows whether reading moves the copy.
    p.doc.m_PageInfo.bShowGrid = TRUE;
    p.doc.m_PageInfo.SnapMode = "snapgrid";
    // Counted before the new arc is added, so adding, reading and ending a track must together
    // record nothing.
    const size_t steps = p.doc.RecordedActions().size();
    auto* back = new CArcLine;
    back->SetDocument(&p.doc);
    p.doc.AddObject(back);
    ReadShapeXml(*back, text);
    EXPECT_NEAR(back->XRadius, arc->XRadius, 0.05f);
    EXPECT_NEAR(back->YRadius, arc->YRadius, 0.05f);
    EXPECT_NEAR(back->ptXDot, arc->ptXDot, 0.05f);
    EXPECT_NEAR(back->ptYDot, arc->ptYDot, 0.05f);
    ExpectAt(back->ArcHandle.GetPos(), arc->ArcHandle.XCenter, arc->ArcHandle.YCenter, 0.05f);
    ExpectAt(back->CrownHandle.GetPos(), arc->CrownHandle.XCenter, arc->CrownHandle.YCenter, 0.05f);
    EXPECT_EQ(back->PendingAction, 0);
    // The end of a track is where a pending action left over from reading would turn into an undo
    // step.
    back->EndTrack(0, 141, 53);
    EXPECT_EQ(p.doc.RecordedActions().size(), steps);
}

// An arc read from XML, whose file holds its scales to two decimals, comes back through a chain of
// rescales to the factor it started at: its handles, ellipse and path where they were read, and
// the handles written as they were read.
TEST(CurvedLineXml, AnArcReadComesBackThroughAChainOfRescales)
{
    // Flat and turned half over: the handle at 45 degrees on the circle over the chord.
    const std::string turnedPosition =
        "<Position CenterX=\"376.00\" CenterY=\"576.00\" Width=\"120.00\" Height=\"60.00\" Angle=\"-180.00\"/>";
    // The same half circle with radius 60, turned so that the crown is below the chord: 576 + 60 =
    // 636, and the handle is at 376 + 42.43 = 418.43 and 576 + 42.43 = 618.43. In the turned frame
    // both offsets change sign, so the scales are the same -0.35 and -0.71 as in the flat arc.
    const std::string turnedInfo =
        "<ArcLineInfo XRadius=\"60.00\" YRadius=\"60.00\" ptXDot=\"376.00\" ptYDot=\"576.00\" XCorScale=\"0.50\" "
        "YCorScale=\"1.00\" XDotScale=\"0.00\" YDotScale=\"0.00\">" +
        Pt(8, 436, 576, -0.5f, 0) + Pt(16, 316, 576, 0.5f, 0) + "</ArcLineInfo><CptXScale>" +
        Pt(8192, 418.43f, 618.43f, -0.35f, -0.71f) + Pt(32, 376, 636, 0, -1) + "</CptXScale>";
    const struct {
        // References, so the strings must outlive the table; they are constants of this file and
        // locals declared above it.
        const std::string &position, &info;
    } arcs[] = {{kArcPosition, kArcInfo}, {turnedPosition, turnedInfo}};
    // Each chain starts from factor 1 and ends at 1. The factors between shrink and enlarge by
    // uneven amounts, so rounding errors can add up.
    const std::vector<std::vector<float>> chains = {{0.5f, 1.0f}, {2.0f, 0.37f, 1.0f}, {0.1f, 5.0f, 1.0f}};
    for (const auto& a : arcs)
        for (const std::vector<float>& chain : chains) {
            SCOPED_TRACE(a.position + " chain of " + std::to_string(chain.size()));
            Page p;
            auto* arc = new CArcLine;
            arc->SetDocument(&p.doc);
            p.doc.AddObject(arc);
            ReadShapeXml(*arc, Element("Arc", a.position, a.info));
            // Taken right after reading, as the state to come back to. Rebuilding the handle from
            // the rounded scale would show: 200 - 0.35 * 200 = 130 instead of 129.29, far beyond
            // the tolerance of 0.01.
            const PointF handle = arc->ArcHandle.GetPos(), crown = arc->CrownHandle.GetPos();
            const float xr = arc->XRadius, yr = arc->YRadius, dotX = arc->ptXDot, dotY = arc->ptYDot;
            const std::vector<PointF> path = arc->Path.Path.Points();
            const std::string handles = Part(WriteShapeXml(*arc), "CptXScale");
            float zoom = 1.0f;
            for (float next : chain) {
                // The first argument is the factor in force now and the second the new one, so
                // zoom has to be updated after each step.
                p.doc.ScaleWithLabels(zoom, next);
                zoom = next;
            }
            ExpectAt(arc->ArcHandle.GetPos(), handle.X, handle.Y, 0.01f);
            ExpectAt(arc->CrownHandle.GetPos(), crown.X, crown.Y, 0.01f);
            EXPECT_NEAR(arc->XRadius, xr, 0.01f);
            EXPECT_NEAR(arc->YRadius, yr, 0.01f);
            ExpectAt(PointF(arc->ptXDot, arc->ptYDot), dotX, dotY, 0.01f);
            const std::vector<PointF> now = arc->Path.Path.Points();
            // The sizes must match before the loop below indexes the old path with the new one's
            // positions.
            ASSERT_EQ(now.size(), path.size());
            for (size_t i = 0; i < now.size(); ++i)
                ExpectAt(now[i], path[i].X, path[i].Y, 0.01f);
            // Written as read (a longer chain may leave a coordinate of zero as -0.00).
            if (chain.size() == 2) {
                EXPECT_EQ(Part(WriteShapeXml(*arc), "CptXScale"), handles);
            }
        }
}
