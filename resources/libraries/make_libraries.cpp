// Writes the shape libraries built into the control, at build time, with the library writer: for
// each library a table of templates of the shape classes there are, each with a 32 x 32 icon drawn
// from the template itself. Output: a C++ source that registers each library as an "FCL" resource
// under its number, and a system folder whose Config.xml lists the same libraries as files, for the
// programs and tests that run from the build.
//
//   make_libraries OUT.cpp SYSTEM_FOLDER

#include "document/library_file.h"
#include "parametric/srect.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"
#include "platform/gfx/graphics.h"
#include "platform/win/headless/headless_backend.h"
#include "shapes/vector_rect.h"

#include <algorithm>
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
    // A new shape of the template's class; kind is its SubID for the predefined shapes.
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

CBaseObj* Rectangle()
{
    return new CVectorRect;
}
CBaseObj* Ellipse()
{
    return new CVectorEllipse;
}
CBaseObj* Predefined()
{
    return new CSRect;
}

Template Kind(const char* name, int kind, float w = 80, float h = 60)
{
    return Template{name, Predefined, kind, w, h};
}

std::vector<Library> Libraries()
{
    return {
        {3005,
         101,
         "Basic.fcl",
         "Basic Shapes",
         {{"Rectangle", Rectangle, 0, 80, 60},
          {"Ellipse", Ellipse, 0, 80, 60},
          Kind("Rounded Rectangle", 19),
          Kind("Parallelogram", 5),
          Kind("Trapezoid", 21),
          Kind("Cross", 18, 60, 60),
          Kind("Cylinder", 25, 60, 70),
          Kind("Card", 58)}},
        {241,
         102,
         "Flowchart.fcl",
         "Flowchart",
         {Kind("Predefined Process", 1), Kind("Manual Input", 6), Kind("Document", 31), Kind("Delay", 49),
          Kind("Display", 51), Kind("Stored Data", 41), Kind("Terminal", 78)}},
        {3007,
         103,
         "Blocks.fcl",
         "Blocks",
         {Kind("Concave Corners", 30), Kind("Cut Corners", 33), Kind("Rounded Bar", 39, 90, 40),
          Kind("Stacked Cylinder", 66, 60, 70), Kind("Divided Box", 86), Kind("Frame", 88)}},
    };
}

// The template drawn on magenta, fitted into the icon with a margin of 3 pixels.
std::unique_ptr<Gdiplus::Bitmap> DrawIcon(const Template& t)
{
    std::unique_ptr<CBaseObj> shape(t.make());
    const float scale = float(kIconSize - 6) / std::max(t.width, t.height);
    shape->SetPosition(Gdiplus::PointF(kIconSize / 2.0f, kIconSize / 2.0f), t.width * scale, t.height * scale, t.kind);
    auto icon = std::make_unique<Gdiplus::Bitmap>(kIconSize, kIconSize);
    Gdiplus::Graphics g(icon.get());
    g.Clear(Gdiplus::Color(0xFFFF00FF));
    shape->Render(&g);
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
        icon.picture = DrawIcon(t);
        file.m_Images.push_back(std::move(icon));
        file.m_Names.push_back(t.name);
    }
    CMemFile out;
    CArchive ar(&out, CArchive::store, 4096);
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
            WriteIfChanged(system / "Libraries" / lib.file, std::string(bytes.begin(), bytes.end()));
            config += std::string("<Template id=\"") + std::to_string(lib.configId) + "\" name=\"" + lib.name +
                      "\" path=\"Libraries\\" + lib.file + "\" bShow=\"TRUE\" bFocus=\"" +
                      (lib.configId == 101 ? "TRUE" : "FALSE") + "\"/>\r\n";
        }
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
