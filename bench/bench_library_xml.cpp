// Reading an XML drawing whose 1,000 shapes come from a library of 50 templates with icons, beside
// reading the same drawing from its archive; prints the time per shape of each and their ratio.
#include "bench/bench_timing.h"
#include "document/kanvo_doc.h"
#include "document/library_file.h"
#include "platform/afx/file.h"
#include "platform/base/folders.h"
#include "shapes/vector_rect.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kTemplates = 50;
constexpr int kShapes = 1000;

struct Fixture {
    std::string system, xml, kvd;

    Fixture()
    {
        system = vistrel::MakePrivateFolder(vistrel::ScratchFolder(), "bench-system-");
        ::setenv("VISTREL_SYSTEM_DIR", system.c_str(), 1);
        std::filesystem::create_directory(system + "/Libraries");
        // The library: 50 rectangles, each with a 32 x 32 icon and a name.
        CLibraryFile library;
        library.m_Name = "Bench";
        for (int i = 0; i < kTemplates; ++i) {
            auto* r = new CVectorRect;
            r->CenterX = float(50 + i);
            r->Width = 40;
            r->Height = 30;
            library.m_Templates.AddTail(r);
            CLibraryFile::Icon icon;
            icon.SetPicture(std::make_unique<Gdiplus::Bitmap>(32, 32));
            library.m_Images.push_back(std::move(icon));
            library.m_Names.push_back(CString(("Template " + std::to_string(i)).c_str()));
        }
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        library.Serialize(ar);
        ar.Close();
        std::ofstream(system + "/Libraries/bench.fcl", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.Data().data()), std::streamsize(file.Data().size()));
        std::ofstream(system + "/Config.xml")
            << "<KVConfig>\n<KVLibrary>\n"
               "<Template id=\"Bench\" name=\"Bench\" path=\"\\Libraries\\bench.fcl\"/>\n"
               "</KVLibrary>\n</KVConfig>\n";
        // The drawing: 1,000 library shapes.
        xml = "<KanvoDocument>\n<Page>\n<Objects>\n";
        for (int i = 0; i < kShapes; ++i) {
            char element[400];
            std::snprintf(element, sizeof element,
                          "<object type=\"BasicObject\" guid=\"%d\" TemplateInfo=\"Bench,%d\">\n<Content>\n"
                          "<Position CenterX=\"%d.00\" CenterY=\"%d.00\" Width=\"40.00\" Height=\"30.00\" "
                          "Angle=\"0.00\"/>\n</Content>\n</object>\n",
                          1000 + i, i % kTemplates, 100 + (i % 40) * 15, 100 + (i / 40) * 20);
            xml += element;
        }
        xml += "</Objects>\n</Page>\n</KanvoDocument>\n";
        CKanvoDoc doc;
        if (!doc.ReadXmlDocument(xml.c_str()) || doc.GetObjects().GetCount() != kShapes)
            std::fprintf(stderr, "bench_library_xml: the drawing did not read\n");
        kvd = system + "/drawing.kvd";
        doc.SaveDocument(kvd.c_str());
    }
};

Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

void BM_LibraryXmlAgainstArchive(benchmark::State& state)
{
    Fixture& f = TheFixture();
    std::vector<double> xmlMs, kvdMs;
    for (auto _ : state) {
        auto t0 = bench::Clock::now();
        {
            CKanvoDoc doc;
            doc.ReadXmlDocument(f.xml.c_str());
            benchmark::DoNotOptimize(doc.GetObjects().GetCount());
        }
        auto t1 = bench::Clock::now();
        {
            CKanvoDoc doc;
            doc.OnOpenDocument(f.kvd.c_str());
            benchmark::DoNotOptimize(doc.GetObjects().GetCount());
        }
        auto t2 = bench::Clock::now();
        xmlMs.push_back(bench::Ms(t0, t1));
        kvdMs.push_back(bench::Ms(t1, t2));
    }
    const double xml = bench::Median(xmlMs), kvd = bench::Median(kvdMs);
    state.counters["xml_us_per_shape"] = xml * 1000.0 / kShapes;
    state.counters["kvd_us_per_shape"] = kvd * 1000.0 / kShapes;
    state.counters["xml_to_kvd"] = kvd > 0 ? xml / kvd : 0.0;
}
BENCHMARK(BM_LibraryXmlAgainstArchive)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
