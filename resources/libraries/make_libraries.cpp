// Writes the shape libraries built into the control, at build time, with the library writer: for
// each library a table of templates, together every kind of every shape family placed from a
// library (rectangle, ellipse, predefined shapes, block arrows, callouts, network figures, composed
// and multi-outline shapes), each with a 32 x 32 icon drawn
// from the template itself. Output: a C++ source that registers each library as an "FCL" resource
// under its number, and a system folder whose Config.xml lists the same libraries as files, for the
// programs and tests that run from the build.
//
//   make_libraries OUT.cpp SYSTEM_FOLDER

#include "document/library_file.h"
#include "parametric/base_mul_objs.h"
#include "parametric/compose_obj.h"
#include "parametric/net_topo.h"
#include "parametric/remark_obj.h"
#include "parametric/sarrow/sarrow.h"
#include "parametric/srect.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/pen.h"
#include "platform/win/headless/headless_backend.h"
#include "shapes/vector_rect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kIconSize = 32;

struct Template {
    const char* name;
    // A new shape of the template's class; kind is its SubID for the classes of several kinds.
    std::function<CBaseObj*()> make;
    int kind;
    float width, height;
};

struct Library {
    int resource;     // the number it is built in under
    int configId;     // its id in the build's Config.xml
    const char* file; // its file in the build's system folder
    const char* name;
    std::vector<Template> templates;
};

template <class T> CBaseObj* New()
{
    return new T;
}

Template Kind(const char* name, int kind, float w = 80, float h = 60)
{
    return Template{name, New<CSRect>, kind, w, h};
}
Template Arrow(const char* name, int kind, float w = 80, float h = 40)
{
    return Template{name, New<CSArrow>, kind, w, h};
}
Template Callout(const char* name, int kind)
{
    return Template{name, New<CRemarkObj>, kind, 80, 40};
}
Template Network(const char* name, int kind, float w, float h)
{
    return Template{name, New<CNetTopo>, kind, w, h};
}

// The libraries in the order of the build's Config.xml. An item keeps its place in its library once
// shipped: drawings refer to templates by library id and item index, so new items go at the end.
std::vector<Library> Libraries()
{
    return {
        {3005,
         101,
         "Basic.fcl",
         "Basic Shapes",
         {{"Rectangle", New<CVectorRect>, 0, 80, 60},
          {"Ellipse", New<CVectorEllipse>, 0, 80, 60},
          Kind("Rounded Rectangle", 19),
          Kind("Parallelogram", 5),
          Kind("Trapezoid", 21),
          Kind("Cross", 18, 60, 60),
          Kind("Cylinder", 25, 60, 70),
          Kind("Card", 58),
          Kind("Square", 3, 60, 60),
          Kind("Circle", 16, 60, 60),
          Kind("Triangle", 7, 70, 60),
          Kind("Right Triangle", 17, 70, 60),
          Kind("Pentagon", 8, 64, 60),
          Kind("Hexagon", 9, 70, 60),
          Kind("Heptagon", 10, 64, 60),
          Kind("Octagon", 11, 60, 60),
          Kind("Four-Point Star", 26, 60, 60),
          Kind("Five-Point Star", 12, 64, 60),
          Kind("Six-Point Star", 13, 64, 60),
          Kind("Seven-Point Star", 14, 64, 60),
          Kind("Ring", 27, 60, 60),
          Kind("Sector", 24, 60, 60),
          Kind("Arch", 29, 80, 40),
          Kind("Symmetric Trapezoid", 22),
          Kind("Trapezoid with Two Handles", 23),
          Kind("Capsule", 48, 90, 40),
          Kind("Overlapping Ellipses", 61, 90, 50),
          Kind("Split Ellipse", 28, 60, 60),
          Kind("Bow Tie", 60),
          Kind("Horn", 59),
          Kind("Dome with Triangle", 75, 60, 70),
          Kind("Curved Dome with Triangle", 76, 60, 70),
          Kind("Cylinder with Rim", 77, 60, 70),
          Kind("Text Area", 64, 80, 40),
          Kind("Plain Text Area", 79, 80, 40),
          Kind("Free Text Area", 89, 80, 40)}},
        {241,
         102,
         "Flowchart.fcl",
         "Flowchart",
         {Kind("Predefined Process", 1),
          Kind("Manual Input", 6),
          Kind("Document", 31),
          Kind("Delay", 49),
          Kind("Display", 51),
          Kind("Stored Data", 41),
          Kind("Terminal", 78),
          Kind("Process", 2),
          Kind("Decision", 4),
          Kind("Alternate Process", 20),
          Kind("Terminator", 40, 90, 40),
          Kind("Connector", 15, 40, 40),
          Kind("Off-Page Connector", 35, 50, 60),
          Kind("Internal Storage", 32),
          Kind("Punched Tape", 36),
          Kind("Sequential Access Storage", 37, 60, 60),
          Kind("Direct Access Storage", 42, 90, 50),
          Kind("Manual Operation", 38),
          Kind("Summing Junction", 50, 50, 50),
          Kind("Or", 52, 50, 50),
          Kind("Collate", 53, 50, 60),
          Kind("Merge", 55, 60, 50),
          Kind("Sort", 56, 60, 60),
          Kind("Annotation", 82, 40, 60)}},
        {3007,
         103,
         "Blocks.fcl",
         "Blocks",
         {Kind("Concave Corners", 30),
          Kind("Cut Corners", 33),
          Kind("Rounded Bar", 39, 90, 40),
          Kind("Stacked Cylinder", 66, 60, 70),
          Kind("Divided Box", 86),
          Kind("Frame", 88),
          Kind("Cut Top Corners", 34),
          Kind("Box with Left Line", 43),
          Kind("Box with Curved Corner", 44),
          Kind("Rounded Box with Line", 45),
          Kind("Box with Two Lines", 46),
          Kind("Inner Rectangle", 47),
          Kind("Triangle with Line", 54, 60, 50),
          Kind("Box in Depth", 57),
          Kind("Wave Box with Line", 62),
          Kind("Capsule with Lines", 63, 90, 40),
          Kind("Box with Left Strip", 65),
          Kind("Notched Box with Line", 67),
          Kind("Pointed Box with Line", 68),
          Kind("Notched Box", 69),
          Kind("Left Pointed Box", 70),
          Kind("Right Pointed Box", 71),
          Kind("Rounded Right Side", 72),
          Kind("Concave Left Side", 73),
          Kind("Curved Sides", 74),
          Kind("Left Brace", 80, 30, 70),
          Kind("Braces", 81, 80, 70),
          Kind("Brackets", 83, 80, 70),
          Kind("Left Parenthesis", 84, 30, 70),
          Kind("Parentheses", 85, 80, 70),
          Kind("Box with 32 Connection Points", 87),
          Kind("Box with Slanted Lines", 90)}},
        {3008,
         104,
         "Arrows.fcl",
         "Block Arrows",
         {Arrow("Right Arrow", 1),
          Arrow("Left-Right Arrow", 2),
          Arrow("Barbed Arrow", 3),
          Arrow("Feathered Arrow", 4),
          Arrow("Swallowtail Arrow", 5),
          Arrow("Adjustable Feathered Arrow", 6),
          Arrow("Short Right Arrow", 7),
          Arrow("Short Left-Right Arrow", 8),
          Arrow("Short Feathered Arrow", 9),
          Arrow("Swept Arrow", 10),
          Arrow("Adjustable Left-Right Arrow", 11),
          Arrow("Notched Arrow", 12),
          Arrow("Striped Arrow", 13),
          Arrow("Right Arrow Callout", 14),
          Arrow("Left-Right Arrow Callout", 15),
          Arrow("Bent Arrow", 16, 60, 60),
          Arrow("Corner Arrow", 17, 60, 60),
          Arrow("Three-Way Arrow", 18, 70, 60),
          Arrow("Rounded Tail Arrow", 19),
          Arrow("Line with Bracket", 20, 80, 20),
          Arrow("Line with Arrowhead", 21, 80, 20),
          Arrow("Zigzag Arrow", 22, 80, 40),
          Arrow("Arrowhead with Bar", 23, 80, 20),
          Arrow("Arrowhead with Curls", 24, 80, 20),
          Arrow("Line with Middle Arrowhead", 25, 80, 20),
          Arrow("Bar and Arrowhead", 26, 80, 20),
          Arrow("Line with Hop", 27, 80, 20),
          Arrow("Angled Tail Arrow", 28),
          Arrow("Wide Angled Tail Arrow", 29)}},
        {3009,
         105,
         "Callouts.fcl",
         "Callouts",
         {Callout("Box Callout", 1), Callout("Bar Callout", 2), Callout("Text Callout", 3),
          Callout("Box Callout, Leader Below", 4), Callout("Underlined Callout", 5),
          Callout("Text Callout, Leader Below", 6), Callout("Box Callout, Bent Leader", 7),
          Callout("Bar Callout, Bent Leader", 8), Callout("Text Callout, Bent Leader", 9),
          Callout("Box Callout, Bent Leader Below", 10), Callout("Underlined Callout, Bent Leader", 11),
          Callout("Text Callout, Bent Leader Below", 12), Callout("Bracket Callout", 13)}},
        {3010,
         106,
         "Network.fcl",
         "Network",
         {Network("Backbone", 1, 120, 30), Network("Star", 2, 60, 60), Network("Bus", 3, 120, 20),
          Network("Hub", 4, 60, 40), Network("Ring Hub", 5, 60, 40), Network("Drum Hub", 6, 50, 40),
          Network("Two-Rail Bus", 7, 120, 20), Network("Hub with Centre Handle", 8, 60, 40),
          Network("Hub with Rays", 9, 60, 40), Network("Bent Link", 10, 60, 40)}},
        {3011,
         107,
         "Composed.fcl",
         "Composed Shapes",
         {{"Stacked Boxes", New<CBaseComObjs>, 1, 80, 60},
          {"Stacked Documents", New<CBaseComObjs>, 2, 80, 60},
          {"Card with Dark Corner", New<CBaseMulObjs>, 1, 80, 60},
          {"Wavy Document with Dark Corner", New<CBaseMulObjs>, 2, 80, 60},
          {"Header Box", New<CBaseMulObjs>, 3, 80, 60},
          {"Oblique Box", New<CBaseMulObjs>, 4, 70, 50}}},
    };
}

// A composed shape draws its members, then its own (empty) outline.
void Render(CBaseObj* shape, Gdiplus::Graphics* g)
{
    if (auto* composed = dynamic_cast<CComposeObj*>(shape))
        for (int i = 0; i < composed->GetMemberCount(); ++i)
            composed->MemberAt(i)->Render(g);
    shape->Render(g);
}

// The box of the pixels a template placed at w x h draws, relative to its centre: callouts, network
// figures, composed shapes and oblique boxes draw beyond their frame, and their icons are to show
// all of it. Empty when the shape draws nothing.
Gdiplus::RectF DrawnExtent(const Template& t, float w, float h)
{
    const int side = int(std::ceil(4 * std::max(w, h))) + 8;
    std::unique_ptr<CBaseObj> shape(t.make());
    shape->SetPosition(Gdiplus::PointF(side / 2.0f, side / 2.0f), w, h, t.kind);
    Gdiplus::Bitmap canvas(side, side);
    {
        Gdiplus::Graphics g(&canvas);
        g.Clear(Gdiplus::Color(0));
        Render(shape.get(), &g);
        g.Flush();
    }
    int left = side, top = side, right = -1, bottom = -1;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            Gdiplus::Color c;
            canvas.GetPixel(x, y, &c);
            if (c.GetAlpha() == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (right < 0)
        return Gdiplus::RectF();
    return Gdiplus::RectF(left - side / 2.0f, top - side / 2.0f, float(right - left + 1), float(bottom - top + 1));
}

// The template drawn on magenta, all it draws fitted into the icon with a margin of 3 pixels. A
// kind that draws nothing but its label shows its frame as a dashed outline.
std::unique_ptr<Gdiplus::Bitmap> DrawIcon(const Template& t)
{
    const float room = float(kIconSize - 6);
    const float middle = kIconSize / 2.0f;
    auto icon = std::make_unique<Gdiplus::Bitmap>(kIconSize, kIconSize);
    Gdiplus::Graphics g(icon.get());
    g.Clear(Gdiplus::Color(0xFFFF00FF));
    std::unique_ptr<CBaseObj> shape(t.make());
    Gdiplus::RectF extent = DrawnExtent(t, t.width, t.height);
    if (extent.Width <= 0 || extent.Height <= 0) {
        const float scale = room / std::max(t.width, t.height);
        const float w = t.width * scale, h = t.height * scale;
        Gdiplus::Pen dashed(Gdiplus::Color(0xFF808080), 1);
        dashed.SetDashStyle(Gdiplus::DashStyleDash);
        g.DrawRectangle(&dashed, middle - w / 2, middle - h / 2, w, h);
        shape->SetPosition(Gdiplus::PointF(middle, middle), w, h, t.kind);
        Render(shape.get(), &g);
        g.Flush();
        return icon;
    }
    const float scale = room / std::max(extent.Width, extent.Height);
    // Most figures grow with their frame: placed at the icon's size they keep their one-pixel line.
    const float w = t.width * scale, h = t.height * scale;
    const Gdiplus::RectF small = DrawnExtent(t, w, h);
    if (small.Width > 0 && std::max(small.Width, small.Height) <= room + 2) {
        shape->SetPosition(Gdiplus::PointF(middle - (small.X + small.Width / 2), middle - (small.Y + small.Height / 2)),
                           w, h, t.kind);
        Render(shape.get(), &g);
        g.Flush();
        return icon;
    }
    // Others keep offsets of their own (the composed shapes' members): drawn at their size and
    // scaled down, with the line widened so that it stays about a pixel.
    shape->SetPosition(Gdiplus::PointF(0, 0), t.width, t.height, t.kind);
    LINEINFO line;
    shape->GetLineInfo(&line);
    line.Width /= scale;
    shape->SetLineInfo(&line);
    g.TranslateTransform(middle - (extent.X + extent.Width / 2) * scale,
                         middle - (extent.Y + extent.Height / 2) * scale);
    g.ScaleTransform(scale, scale);
    Render(shape.get(), &g);
    g.Flush();
    return icon;
}

std::vector<BYTE> WriteLibrary(const Library& lib)
{
    CLibraryFile file;
    file.m_Name = lib.name;
    for (const Template& t : lib.templates) {
        CBaseObj* shape = t.make();
        shape->SetPosition(Gdiplus::PointF(t.width / 2, t.height / 2), t.width, t.height, t.kind);
        file.m_Templates.AddTail(shape);
        CLibraryFile::Icon icon;
        icon.SetPicture(DrawIcon(t));
        file.m_Images.push_back(std::move(icon));
        file.m_Names.push_back(t.name);
    }
    CMemFile out;
    CArchive ar(&out, CArchive::store, kArchiveBuffer);
    file.Serialize(ar);
    ar.Close();
    return out.Detach();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// Replaces the file only when its bytes change, so that what depends on it is not rebuilt.
void WriteIfChanged(const std::filesystem::path& path, const std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream old;
    old << in.rdbuf();
    if (in && old.str() == bytes)
        return;
    WriteFile(path, bytes);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_libraries OUT.cpp SYSTEM_FOLDER\n");
        return 2;
    }
    try {
        vistrel::HeadlessBackend::Install();
        const std::filesystem::path system = argv[2];
        std::filesystem::create_directories(system / "Libraries");
        std::string source = "// Generated at build time by make_libraries; do not edit.\n"
                             "#include \"platform/win/data_resources.h\"\n\nnamespace {\n";
        std::string registrations;
        // The index of the libraries (editor/built_in_libraries.h).
        std::string index;
        std::string config = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<KVConfig>\r\n<KVLibrary>\r\n";
        for (const Library& lib : Libraries()) {
            const std::vector<BYTE> bytes = WriteLibrary(lib);
            const std::string name = "kLibrary" + std::to_string(lib.resource);
            source += "const uint8_t " + name + "[" + std::to_string(bytes.size()) + "] = {";
            for (size_t i = 0; i < bytes.size(); ++i) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "%s0x%02x,", i % 16 ? "" : "\n", bytes[i]);
                source += hex;
            }
            source += "\n};\n";
            registrations += "    vistrel::RegisterDataResource(\"FCL\", " + std::to_string(lib.resource) + ", " +
                             name + ", sizeof " + name + ");\n";
            index += std::to_string(lib.resource) + "\t" + std::to_string(lib.configId) + "\t" + lib.file + "\t" +
                     lib.name + "\n";
            WriteIfChanged(system / "Libraries" / lib.file, std::string(bytes.begin(), bytes.end()));
            config += std::string("<Template id=\"") + std::to_string(lib.configId) + "\" name=\"" + lib.name +
                      "\" path=\"Libraries\\" + lib.file + "\" bShow=\"TRUE\" bFocus=\"" +
                      (lib.configId == 101 ? "TRUE" : "FALSE") + "\"/>\r\n";
        }
        source += "const uint8_t kLibraryIndex[] = {";
        for (size_t i = 0; i < index.size(); ++i) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%s0x%02x,", i % 16 ? "" : "\n", uint8_t(index[i]));
            source += hex;
        }
        source += "\n};\n";
        registrations += "    vistrel::RegisterDataResource(\"FCLINDEX\", 1, kLibraryIndex, sizeof kLibraryIndex);\n";
        source += "const bool kRegistered = [] {\n" + registrations + "    return true;\n}();\n} // namespace\n";
        config += "</KVLibrary>\r\n</KVConfig>\r\n";
        WriteIfChanged(system / "Config.xml", config);
        WriteIfChanged(argv[1], source);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_libraries: %s\n", e.what());
        return 1;
    }
    return 0;
}
