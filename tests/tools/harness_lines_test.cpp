// Lines through the built control library: drawings written by hand as archive files, opened,
// changed and saved by a script.

#include "harness_support.h"
#include "support/shape_bytes_support.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using Gdiplus::PointF;
using namespace harness_test;
using shape_bytes::Bytes;

namespace {

void WriteFile(const fs::path& p, const std::vector<BYTE>& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The number in the attribute name="..." that comes first at or after from; NaN when there is none.
double Attribute(const std::string& text, size_t from, const std::string& name)
{
    const std::string key = " " + name + "=\"";
    const size_t at = text.find(key, from);
    if (from == std::string::npos || at == std::string::npos)
        return std::nan("");
    return std::strtod(text.c_str() + at + key.size(), nullptr);
}

// An extended shape 100 x 50 centred at (200, 150) with connection points at the middles of its
// edges (top, right, bottom, left), its point 1 glued to the start of line 41.
const std::vector<PointF> kPoints = {{200, 125}, {250, 150}, {200, 175}, {150, 150}};

void GluedShapeRecord(Bytes& f)
{
    f.newClass("CExtendObj"); // index 1, the shape 2
    f.root(0x20000000, 40, "CExtendObj", 150, 125, 250, 175, 100, 0, 200, 150, 1, 50);
    f.path({});
    shape_bytes::ExtendedPart(f, 150, 125, 250, 175, {{1, 41, 0, 1}}, kPoints, 3); // the points' class 3
}

// The route of a saved "ConnectLine" element from its TempPT list.
std::vector<PointF> SavedRoute(const std::string& text, size_t element)
{
    std::vector<PointF> route;
    const size_t list = text.find("<TempPT ", element), end = text.find("</TempPT>", list);
    for (size_t at = text.find("<TemptPoint", list); at < end; at = text.find("<TemptPoint", at + 1))
        route.emplace_back(float(Attribute(text, at, "PointX")), float(Attribute(text, at, "PointY")));
    return route;
}

// Point k of the connection points of the shape whose element starts at element.
PointF SavedConnectPoint(const std::string& text, size_t element, int k)
{
    size_t point = text.find("<ConnectCpt", element);
    for (int i = 0; i <= k && point != std::string::npos; ++i)
        point = text.find("<CtrlPt", point + 1);
    return PointF(float(Attribute(text, point, "XCenter")), float(Attribute(text, point, "YCenter")));
}

// Opens a drawing file holding the shapes, turns shape 40 by a quarter about a point of the
// window and saves the drawing as XML; the saved text.
class LinesHarnessTest : public HarnessTest {
protected:
    std::string OpenTurnAndSave(int count, const Bytes& shapes)
    {
        const fs::path kvd = dir / "drawing.kvd", xml = dir / "turned.xml";
        WriteFile(kvd, shape_bytes::DrawingFile(count, shapes));
        const Outcome r = Harness("--library " + kLibrary, "OpenDocument(\"" + kvd.string() +
                                                               "\")\n"
                                                               "RotateAt(40, 90, 30, 20)\n"
                                                               "SaveDocument(\"" +
                                                               xml.string() + "\")\n");
        EXPECT_EQ(r.out, "TRUE\nvoid\nTRUE\n");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
        return test_files::ReadText(xml);
    }
};

} // namespace

// The shape is turned by a quarter about a point of the window; the line's glued start follows to
// the turned connection point (offset (50, 0) from the centre turned to (0, 50)), the free end
// stays, and both sides keep the glue in the saved text.
TEST_F(LinesHarnessTest, LineGluedToATurnedShapeIsSavedOnItsPoint)
{
    Bytes shapes;
    GluedShapeRecord(shapes);
    shapes.newClass("CStraightLine"); // after the four points (4 to 7): 8, the line 9
    shape_bytes::LineEnds ends;
    ends.startIndex = 1;
    ends.startObj = 40;
    ends.startPort = 1;
    shape_bytes::StraightLineRecord(shapes, 41, PointF(250, 150), PointF(400, 300), ends);
    const std::string text = OpenTurnAndSave(2, shapes);
    const size_t shape = text.find("<object type=\"BasicObject\" guid=\"40\"");
    const size_t line = text.find("<object type=\"Beeline\" guid=\"41\"");
    ASSERT_NE(shape, std::string::npos) << text;
    ASSERT_NE(line, std::string::npos) << text;
    const size_t position = text.find("<Position", shape);
    EXPECT_NEAR(Attribute(text, position, "Angle"), 90, 0.01);
    const double cx = Attribute(text, position, "CenterX"), cy = Attribute(text, position, "CenterY");
    // The shape went round a point away from its centre.
    EXPECT_GT(std::fabs(cx - 200) + std::fabs(cy - 150), 1) << text;

    // The shape's point 1 as saved, where turning puts it, and the line's start on it.
    size_t point = text.find("<ConnectCpt", shape);
    for (int k = 0; k < 2 && point != std::string::npos; ++k)
        point = text.find("<CtrlPt", point + 1);
    ASSERT_NE(point, std::string::npos) << text;
    const double px = Attribute(text, point, "XCenter"), py = Attribute(text, point, "YCenter");
    EXPECT_NEAR(px, cx, 0.02);
    EXPECT_NEAR(py, cy + 50, 0.02);
    const size_t ends_ = text.find("<Position", line);
    EXPECT_NEAR(Attribute(text, ends_, "StartX"), px, 0.011);
    EXPECT_NEAR(Attribute(text, ends_, "StartY"), py, 0.011);
    EXPECT_NEAR(Attribute(text, ends_, "EndX"), 400, 0.01);
    EXPECT_NEAR(Attribute(text, ends_, "EndY"), 300, 0.01);
    // The shape's record of the glue is saved with it.
    const size_t record = text.find("<SubConnectInfo", shape);
    ASSERT_LT(record, line);
    EXPECT_EQ(Attribute(text, record, "Index"), 1);
    EXPECT_EQ(Attribute(text, record, "ObjID"), 41);
    EXPECT_EQ(Attribute(text, record, "Port"), 1);
}

// Classes that only archives name (the chain, the freehand shape and its strokes) are known to
// the control library: the drawing opens and is saved byte for byte.
TEST_F(HarnessTest, ChainAndFreehandShapeOpenAndSaveToTheSameBytes)
{
    Bytes shapes;
    shape_bytes::ChainRecord(shapes);
    shape_bytes::FreehandRecord(shapes,
                                {
                                    {0x000000FF, 4, 0, 255, {{20, 20}, {70, 20}, {120, 20}}},
                                    {0x00FF0000, 4, 0, 128, {{20, 60}, {120, 60}}},
                                },
                                1 + shape_bytes::kChainRecordIndices);
    const std::vector<BYTE> file = shape_bytes::DrawingFile(2, shapes);
    const fs::path in = dir / "figures.kvd", out = dir / "again.kvd";
    WriteFile(in, file);

    const Outcome r = Harness("--library " + kLibrary,
                              "OpenDocument(\"" + in.string() + "\")\nSaveDocument(\"" + out.string() + "\")\n");
    EXPECT_EQ(r.out, "TRUE\nTRUE\n");
    EXPECT_EQ(r.status, 0);
    const std::string saved = test_files::ReadText(out);
    EXPECT_EQ(saved, std::string(file.begin(), file.end()));
}

// A smart connector from the right point of shape 40 to the left point of shape 42 on the route
// (250, 150), (350, 150), (350, 350), (450, 350). Shape 40 is turned by a quarter: the saved
// route starts on its turned point, ends where it ended, and every segment lies on an axis.
TEST_F(LinesHarnessTest, ConnectorGluedToATurnedShapeIsSavedRerouted)
{
    Bytes shapes;
    GluedShapeRecord(shapes); // classes and objects 1 to 7
    shapes.oldClass(1);       // the second shape 8, its points 9 to 12
    shapes.root(0x20000000, 42, "CExtendObj", 450, 325, 550, 375, 100, 0, 500, 350, 2, 50);
    shapes.path({});
    shape_bytes::ExtendedPart(shapes, 450, 325, 550, 375, {{3, 41, 0, 2}},
                              {{500, 325}, {550, 350}, {500, 375}, {450, 350}}, 3, false);
    shapes.newClass("CConnectLine"); // 13, the connector 14, its handles 15 to 21
    shapes.root(0x42001001, 41, "CConnectLine", 250, 150, 450, 350, 0, 0, 350, 250, 3);
    const std::vector<PointF> route = {{250, 150}, {350, 150}, {350, 350}, {450, 350}};
    // The path runs through every route handle: ends, segment middles and corners.
    const struct {
        PointF at;
        uint32_t type;
    } handles[] = {{{250, 150}, CPT_GLUED_START}, {{300, 150}, 0x2000000 | CPT_MARKER}, // a horizontal segment
                   {{350, 150}, CPT_JOINT},       {{350, 250}, 0x1000000 | CPT_MARKER}, // a vertical one
                   {{350, 350}, CPT_JOINT},       {{400, 350}, 0x2000000 | CPT_MARKER}, {{450, 350}, CPT_GLUED_END}};
    shapes.i32(7);
    for (const auto& h : handles)
        shapes.u8(&h == handles ? 0 : 1).f32(h.at.X).f32(h.at.Y);
    shapes.i32(0x10).u16(0);
    // Start: Index, ObjID, Port, PackCode; then the end's; the end point, the start point.
    shapes.i32(1).i32(40).i32(1).i32(0);
    shapes.i32(3).i32(42).i32(2).i32(0);
    shapes.point(450, 350, 1, CPT_GLUED_END).point(250, 150, 1, CPT_GLUED_START);
    shapes.i32(0); // bSpecial
    shapes.u16(7);
    for (const auto& h : handles)
        shapes.oldClass(3).point(h.at.X, h.at.Y, 1, h.type);
    for (int list = 0; list < 2; ++list) {
        shapes.u16(uint16_t(route.size()));
        for (const PointF& p : route)
            shapes.f32(p.X).f32(p.Y);
    }
    const std::string text = OpenTurnAndSave(3, shapes);
    const size_t first = text.find("<object type=\"BasicObject\" guid=\"40\"");
    const size_t second = text.find("<object type=\"BasicObject\" guid=\"42\"");
    const size_t line = text.find("<object type=\"ConnectLine\" guid=\"41\"");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    ASSERT_NE(line, std::string::npos) << text;
    const std::vector<PointF> saved = SavedRoute(text, line);
    ASSERT_GE(saved.size(), 2u) << text;
    const PointF start = SavedConnectPoint(text, first, 1), end = SavedConnectPoint(text, second, 3);
    // The turned point lies below the turned shape's centre, away from where it was.
    const size_t position = text.find("<Position", first);
    EXPECT_NEAR(start.X, Attribute(text, position, "CenterX"), 0.02);
    EXPECT_NEAR(start.Y, Attribute(text, position, "CenterY") + 50, 0.02);
    EXPECT_GT(std::fabs(start.X - 250) + std::fabs(start.Y - 150), 1);
    EXPECT_NEAR(saved.front().X, start.X, 0.011);
    EXPECT_NEAR(saved.front().Y, start.Y, 0.011);
    EXPECT_NEAR(saved.back().X, 450, 0.011);
    EXPECT_NEAR(saved.back().Y, 350, 0.011);
    EXPECT_NEAR(end.X, 450, 0.011);
    EXPECT_NEAR(end.Y, 350, 0.011);
    for (size_t i = 1; i < saved.size(); ++i)
        EXPECT_TRUE(saved[i].X == saved[i - 1].X || saved[i].Y == saved[i - 1].Y)
            << "segment " << i << ": (" << saved[i - 1].X << ", " << saved[i - 1].Y << ") to (" << saved[i].X << ", "
            << saved[i].Y << ")";
}
