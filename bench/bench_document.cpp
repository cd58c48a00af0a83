// The document's files and undo snapshots at 10,000 rectangles: saving and opening as an archive
// and as XML, one undo snapshot, and the XML text parsed by our navigator and by libxml2 for the
// ratio of the two.
#include "common/xml_navigator.h"
#include "document/kanvo_doc.h"
#include "shapes/vector_rect.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kShapes = 10000;

// A private folder for the files, removed at exit.
const std::string& Folder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/vistrel-bench-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        std::string path = made ? made : "/tmp";
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Folder(), ec);
        });
        return path;
    }();
    return folder;
}

void Fill(CKanvoDoc& doc, int shapes)
{
    for (int i = 0; i < shapes; ++i) {
        auto* r = new CVectorRect;
        doc.AddObject(r);
        r->SetPosition(Gdiplus::PointF(200.0f + float(i % 100) * 7.0f, 200.0f + float(i / 100) * 9.0f), 30, 20, 0);
    }
}

CKanvoDoc& Drawing()
{
    static CKanvoDoc* doc = [] {
        auto* d = new CKanvoDoc;
        Fill(*d, kShapes);
        return d;
    }();
    return *doc;
}

std::string SavedFile(const char* name)
{
    const std::string path = Folder() + "/" + name;
    Drawing().SaveDocument(path.c_str());
    return path;
}

void BM_SaveArchive(benchmark::State& state)
{
    const std::string path = Folder() + "/save.kvd";
    Drawing();
    for (auto _ : state)
        benchmark::DoNotOptimize(Drawing().SaveDocument(path.c_str()));
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_SaveArchive)->Unit(benchmark::kMillisecond);

void BM_OpenArchive(benchmark::State& state)
{
    const std::string path = SavedFile("open.kvd");
    CKanvoDoc doc;
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.OnOpenDocument(path.c_str()));
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_OpenArchive)->Unit(benchmark::kMillisecond);

void BM_SaveXml(benchmark::State& state)
{
    const std::string path = Folder() + "/save.xml";
    Drawing();
    for (auto _ : state)
        benchmark::DoNotOptimize(Drawing().SaveDocument(path.c_str()));
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_SaveXml)->Unit(benchmark::kMillisecond);

void BM_OpenXml(benchmark::State& state)
{
    const std::string path = SavedFile("open.xml");
    CKanvoDoc doc;
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.OnOpenDocument(path.c_str()));
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_OpenXml)->Unit(benchmark::kMillisecond);

// One undo step's snapshot of every shape and the page record; aim: well under 16 ms.
void BM_UndoSnapshot(benchmark::State& state)
{
    Drawing();
    for (auto _ : state) {
        CUndoAction action(&Drawing(), "Move");
        benchmark::DoNotOptimize(action.GetSnapshot().GetLength());
    }
    state.SetItemsProcessed(state.iterations() * kShapes);
}
BENCHMARK(BM_UndoSnapshot)->Unit(benchmark::kMillisecond);

const std::string& XmlText()
{
    static const std::string text = Drawing().WriteXmlDocument().str();
    return text;
}

// Parsing the document's XML text: our navigator against libxml2's parser on the same text.
// Aim: the navigator at least as fast.
void BM_ParseXmlNavigator(benchmark::State& state)
{
    const std::string& text = XmlText();
    for (auto _ : state) {
        CXmlNavigator nav;
        benchmark::DoNotOptimize(nav.Parse(text.c_str()));
    }
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_ParseXmlNavigator)->Unit(benchmark::kMillisecond);

void BM_ParseXmlLibxml2(benchmark::State& state)
{
    const std::string& text = XmlText();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(text.data(), int(text.size()), "document.xml", nullptr, XML_PARSE_NONET);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_ParseXmlLibxml2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
