#pragma once
// The drawing of the on-screen drag benchmark, written as the document's XML: groups of 16 objects,
// each of four connectors, glued from the upper row to the lower one of eight predefined flowchart
// shapes with a text in two rows of four above them, three free labels and one rectangle. The groups lie in a grid
// of cells of 240 x 200 pixels from the page's top-left corner; the page grows with the grid.

#include <algorithm>
#include <cstdio>
#include <string>

namespace bench {

struct DragDrawing {
    static constexpr float kMargin = 189.0f;
    static constexpr float kCellWidth = 240.0f;
    static constexpr float kCellHeight = 200.0f;
    static constexpr float kShapeWidth = 44.0f;
    static constexpr float kShapeHeight = 28.0f;
    int groups = 0;
    int columns = 0;
    float pageWidth = 0.0f;
    float pageHeight = 0.0f;
    std::string xml;

    // The page point of the centre of shape 0..7 of a group (0..3 the upper row).
    void ShapeCentre(int group, int shape, float* x, float* y) const
    {
        *x = kMargin + float(group % columns) * kCellWidth + 30.0f + float(shape % 4) * 60.0f;
        *y = kMargin + float(group / columns) * kCellHeight + (shape < 4 ? 30.0f : 110.0f);
    }
    // A page point of a group's cell that no object covers.
    void EmptyPoint(int group, float* x, float* y) const
    {
        *x = kMargin + float(group % columns) * kCellWidth + 40.0f;
        *y = kMargin + float(group / columns) * kCellHeight + 180.0f;
    }
};

namespace drag_drawing_detail {

inline std::string Format(const char* f, double a = 0, double b = 0, double c = 0, double d = 0)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, f, a, b, c, d);
    return buffer;
}

inline std::string Num(double v)
{
    return Format("%.2f", v);
}

inline const char* const kStyle =
    "<ShadowInfo ShadowMode=\"0\" FillMode=\"0\" ForeColor=\"FFFFFF\" BackColor=\"000000\" Alpha=\"255\" "
    "TexturePos=\"-2\" OffsetX=\"0\" OffsetY=\"0\" Angle=\"0.00\"/>\r\n"
    "<PropertiesInfo ID=\"-1\" Name=\"\" Date=\"\" Type=\"\" Function=\"\" History=\"\" Count=\"\" Detail=\"\" "
    "Career=\"\"/>\r\n";

inline std::string TextInfo()
{
    return "<TextInfo bBold=\"FALSE\" bItalic=\"FALSE\" bUnderline=\"FALSE\" FontName=\"Arial\" FontSize=\"9\" "
           "HAlignMode=\"5\" VAlignMode=\"2\" Color=\"000000\" Alpha=\"255\"/>\r\n";
}

inline std::string Text(int guid, double cx, double cy, double w, double h, const std::string& text)
{
    return "<object type=\"Text\" guid=\"" + std::to_string(guid) + "\">\r\n<Content>\r\n<Position CenterX=\"" +
           Num(cx) + "\" CenterY=\"" + Num(cy) + "\" Width=\"" + Num(w) + "\" Height=\"" + Num(h) +
           "\" Angle=\"0.00\"/>\r\n<Format>\r\n" + TextInfo() + "</Format>\r\n<Text PlainText=\"" + text +
           "\"/>\r\n</Content>\r\n</object>\r\n";
}

struct Connection {
    int index; // the shape's connection point
    int line;  // the connector's guid
    int port;  // 1 its start, 2 its end
};

// A predefined flowchart shape of the kind (process, decision, terminator, ...), with its text and
// the connectors glued to it.
inline std::string Shape(int guid, int kind, double cx, double cy, const Connection* c, int connections)
{
    struct Kind {
        int subId;
        const char* templateInfo;
        int adjust;
        const char* line;
        const char* fill;
    };
    static const Kind kinds[] = {{2, "102,7", 0, "385723", "C5E0B4"},    {4, "102,8", 0, "7F6000", "FFE699"},
                                 {40, "102,10", 18, "1F4E79", "BDD7EE"}, {1, "102,0", 10, "843C0C", "F8CBAD"},
                                 {31, "102,2", 15, "404040", "D9D9D9"},  {41, "102,5", 8, "7030A0", "E4D0F0"}};
    const Kind& k = kinds[kind % 6];
    const double w = DragDrawing::kShapeWidth, h = DragDrawing::kShapeHeight;
    std::string s = "<object type=\"BasicObject\" guid=\"" + std::to_string(guid) + "\" TemplateInfo=\"" +
                    k.templateInfo + "\">\r\n<Content AdjustValue=\"" + std::to_string(k.adjust) + "\">\r\n<SubID>" +
                    std::to_string(k.subId) + "</SubID>\r\n<Position CenterX=\"" + Num(cx) + "\" CenterY=\"" + Num(cy) +
                    "\" Width=\"" + Num(w) + "\" Height=\"" + Num(h) +
                    "\" Angle=\"0.00\"/>\r\n<Format LockState=\"0\" SelectState=\"0\">\r\n"
                    "<LineInfo Width=\"2.00\" Style=\"1\" Color=\"" +
                    k.line +
                    "\" Alpha=\"255\" StartSize=\"2\" StartStyle=\"0\" EndSize=\"2\" EndStyle=\"0\" Cap=\"0\"/>\r\n"
                    "<FillInfo Mode=\"2\" ForeColor=\"000000\" BackColor=\"" +
                    k.fill + "\" Alpha=\"255\" TexturePos=\"-2\"/>\r\n" + kStyle + "</Format>\r\n<SubTextObj>\r\n" +
                    Text(guid + 1, cx, cy + 2, w - 6, h - 4, "S" + std::to_string(guid)) +
                    "</SubTextObj>\r\n<CptAlter/>\r\n<ConnectInfo Count=\"" + std::to_string(connections) + "\">\r\n";
    for (int i = 0; i < connections; ++i)
        s += "<SubConnectInfo Index=\"" + std::to_string(c[i].index) + "\" ObjID=\"" + std::to_string(c[i].line) +
             "\" Port=\"" + std::to_string(c[i].port) + "\" PackCode=\"0\"/>\r\n";
    s += "</ConnectInfo>\r\n<ConnectCpt>\r\n";
    const double pts[4][2] = {{0, -0.5}, {0.5, 0}, {0, 0.5}, {-0.5, 0}};
    for (const auto& p : pts)
        s += "<CtrlPt Type=\"2\" XCenter=\"" + Num(cx + p[0] * w) + "\" YCenter=\"" + Num(cy + p[1] * h) +
             "\" Radio=\"4\" XScale=\"" + Num(p[0]) + "\" YScale=\"" + Num(p[1]) + "\" Visible=\"1\"/>\r\n";
    return s + "</ConnectCpt>\r\n</Content>\r\n</object>\r\n";
}

inline std::string CtrlPt(int type, double x, double y)
{
    return "<CtrlPt Type=\"" + std::to_string(type) + "\" XCenter=\"" + Num(x) + "\" YCenter=\"" + Num(y) +
           "\" Radio=\"4\" XScale=\"0.00\" YScale=\"0.00\" Visible=\"1\"/>\r\n";
}

// A straight vertical connector from the bottom point of one shape to the top point of another.
inline std::string Connector(int guid, int from, int to, double x, double y0, double y1)
{
    std::string s = "<object type=\"ConnectLine\" guid=\"" + std::to_string(guid) +
                    "\" TemplateInfo=\"\">\r\n<Content>\r\n<SubID>0</SubID>\r\n<Position CenterX=\"0.00\" "
                    "CenterY=\"0.00\" Width=\"0.00\" Height=\"0.00\" Angle=\"0.00\"/>\r\n<Format LockState=\"0\" "
                    "SelectState=\"0\">\r\n<LineInfo Width=\"2.00\" Style=\"1\" Color=\"404040\" Alpha=\"255\" "
                    "StartSize=\"2\" StartStyle=\"0\" EndSize=\"2\" EndStyle=\"4\" Cap=\"0\"/>\r\n<FillInfo "
                    "Mode=\"2\" ForeColor=\"000000\" BackColor=\"FFFFFF\" Alpha=\"255\" TexturePos=\"-2\"/>\r\n" +
                    std::string(kStyle) + "</Format>\r\n<SubTextObj/>\r\n<CptAlter Count=\"0\"/>\r\n";
    s += "<ConnectPoint Count=\"3\">\r\n" + CtrlPt(2048, x, y0) + CtrlPt(16777472, x, (y0 + y1) / 2) +
         CtrlPt(4096, x, y1) + "</ConnectPoint>\r\n";
    const std::string temp = "<TemptPoint PointX=\"" + Num(x) + "\" PointY=\"" + Num(y0) +
                             "\"/>\r\n<TemptPoint PointX=\"" + Num(x) + "\" PointY=\"" + Num(y1) + "\"/>\r\n";
    s += "<TempPT Count=\"2\">\r\n" + temp + "</TempPT>\r\n<TempPT2 Count=\"2\">\r\n" + temp + "</TempPT2>\r\n";
    s += "<ConectLineInfo Start_Index=\"2\" Start_Port=\"1\" Start_ObjID=\"" + std::to_string(from) +
         "\" Start_PackCode=\"0\" End_Index=\"0\" End_Port=\"2\" End_ObjID=\"" + std::to_string(to) +
         "\" End_PackCode=\"0\" bSpecial=\"FALSE\">\r\n" + CtrlPt(2048, x, y0) + CtrlPt(4096, x, y1) +
         "</ConectLineInfo>\r\n</Content>\r\n</object>\r\n";
    return s;
}

inline std::string Rectangle(int guid, double cx, double cy, double w, double h)
{
    return "<object type=\"Rectangle\" guid=\"" + std::to_string(guid) + "\">\r\n<Content>\r\n<Position CenterX=\"" +
           Num(cx) + "\" CenterY=\"" + Num(cy) + "\" Width=\"" + Num(w) + "\" Height=\"" + Num(h) +
           "\" Angle=\"0.00\"/>\r\n<Format>\r\n<LineInfo Width=\"2.00\" Style=\"1\" Color=\"203040\" Alpha=\"255\" "
           "StartSize=\"2\" StartStyle=\"0\" EndSize=\"2\" EndStyle=\"0\" Cap=\"0\"/>\r\n<FillInfo Mode=\"2\" "
           "ForeColor=\"FFFFFF\" BackColor=\"3080C0\" Alpha=\"255\" TexturePos=\"-2\"/>\r\n" +
           std::string(kStyle) + "</Format>\r\n</Content>\r\n</object>\r\n";
}

} // namespace drag_drawing_detail

// The drawing of that many objects (a multiple of 16).
inline DragDrawing MakeDragDrawing(int objects)
{
    using namespace drag_drawing_detail;
    DragDrawing d;
    d.groups = objects / 16;
    d.columns = 1;
    while (d.columns * d.columns < d.groups)
        ++d.columns;
    const int rows = (d.groups + d.columns - 1) / d.columns;
    d.pageWidth = std::max(793.8f, float(d.columns) * DragDrawing::kCellWidth);
    d.pageHeight = std::max(1122.66f, float(rows) * DragDrawing::kCellHeight);
    std::string& x = d.xml;
    x = "<KanvoDocument>\r\n<Page>\r\n<PageInfo>\r\n<Paper index=\"12\" orient=\"Portrait\" background=\"FFFFFF\" "
        "width=\"" +
        Num(d.pageWidth) + "\" height=\"" + Num(d.pageHeight) +
        "\"/>\r\n<Margin left=\"189.00\" top=\"189.00\" right=\"189.00\" bottom=\"189.00\" "
        "background=\"9099AE\"/>\r\n<Grid bShow=\"TRUE\" Color=\"ADD8E6\" StyleIndex=\"0\" GridSpace=\"1.00\" "
        "GridSpaceUnit=\"Cm\" SubDivisions=\"2\"/>\r\n<RulerAndGuideline bShowRuler=\"TRUE\" "
        "bShowGuideline=\"TRUE\" RulerUnit=\"Cm\"/>\r\n</PageInfo>\r\n<Objects>\r\n";
    int guid = 1;
    for (int g = 0; g < d.groups; ++g) {
        // Guids: the shapes (each with its label after it), then the connectors, the labels and the
        // rectangle. The connectors lie below the shapes, so that a press on a shape takes the shape.
        const int shapes = guid, lines = guid + 16;
        for (int i = 0; i < 4; ++i) {
            float cx, top, bottom;
            d.ShapeCentre(g, i, &cx, &top);
            d.ShapeCentre(g, i + 4, &cx, &bottom);
            x += Connector(lines + i, shapes + 2 * i, shapes + 2 * (i + 4), cx, top + DragDrawing::kShapeHeight / 2,
                           bottom - DragDrawing::kShapeHeight / 2);
        }
        for (int i = 0; i < 8; ++i) {
            float cx, cy;
            d.ShapeCentre(g, i, &cx, &cy);
            const Connection c{i < 4 ? 2 : 0, lines + i % 4, i < 4 ? 1 : 2};
            x += Shape(shapes + 2 * i, g + i, cx, cy, &c, 1);
        }
        guid = lines + 4;
        float left, top;
        d.ShapeCentre(g, 0, &left, &top);
        for (int i = 0; i < 3; ++i)
            x += Text(guid++, left + 20.0 + 70.0 * i, top + 120.0, 60.0, 18.0, "Label " + std::to_string(g * 3 + i));
        x += Rectangle(guid++, left + 110.0, top + 150.0, 60.0, 20.0);
    }
    x += "</Objects>\r\n<MulSelObjects Count=\"0\"/>\r\n</Page>\r\n</KanvoDocument>\r\n";
    return d;
}

} // namespace bench
