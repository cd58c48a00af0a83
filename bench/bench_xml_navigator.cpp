// Writing and parsing a document-sized XML text with the navigator: many shape-like elements,
// each with children and attributes, appended at the end as a document writer does. Then the
// document's own XML text of 10,000 rectangles parsed by the navigator beside libxml2, both into
// its tree and without one, with the freeing timed apart from the parsing.
#include "common/xml_navigator.h"
#include "document/kanvo_doc.h"
#include "shapes/style_records.h"
#include "shapes/vector_rect.h"

#include "bench/bench_timing.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;

std::string WriteDocument(int shapes)
{
    CXmlNavigator xml;
    xml.Append("Doc");
    xml.Append("Objects", nullptr, FALSE, TRUE);
    xml.Enter();
    LINEINFO line;
    REGIONINFO fill;
    for (int i = 0; i < shapes; ++i) {
        xml.Append("object", nullptr, FALSE, TRUE);
        xml.Enter();
        xml.SetIntAttribute(xml.GetCurrent(), "guid", i);
        xml.SetAttribute(xml.GetCurrent(), "type", "Rectangle");
        line.WriteXml(xml);
        fill.WriteXml(xml);
        xml.Leave();
    }
    return xml.GetText().str();
}

void BM_WriteDocument(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteDocument(int(state.range(0))));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteDocument)->Arg(100)->Arg(2000);

void BM_ParseAndReadDocument(benchmark::State& state)
{
    const std::string text = WriteDocument(int(state.range(0)));
    for (auto _ : state) {
        CXmlNavigator xml;
        xml.Parse(text.c_str());
        xml.FindNext("Doc");
        xml.FindChild("Objects");
        xml.Enter();
        LINEINFO line;
        while (xml.FindChild("object")) {
            xml.Enter();
            line.ReadXml(xml, "LineInfo");
            xml.Leave();
        }
        benchmark::DoNotOptimize(line.Width);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_ParseAndReadDocument)->Arg(100)->Arg(2000);

// The XML text of a document of 10,000 filled rectangles, as the document writes it.
const std::string& DocumentText()
{
    static const std::string text = [] {
        CKanvoDoc doc;
        CKanvoDoc::ZOrderRun placement(doc);
        for (int i = 0; i < 10000; ++i) {
            auto* r = new CVectorRect;
            placement.Add(r);
            r->SetPosition(Gdiplus::PointF(200.0f + float(i % 100) * 7.0f, 200.0f + float(i / 100) * 9.0f), 30, 20, 0);
            r->FillInfo.Mode = 2;
        }
        return doc.WriteXmlDocument().str();
    }();
    return text;
}

void NoStart(void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int, const xmlChar**) {}
void NoEnd(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}
void NoCharacters(void*, const xmlChar*, int) {}

// The navigator's parse beside libxml2's parse into its tree and libxml2's parse without a tree
// (its SAX interface with callbacks that do nothing), in turn within each iteration; freeing the
// navigator and the tree is timed on its own. Freed memory stays with the process (see main), so
// no side pays the machine's page faults again. Aims: the navigator at least as fast as libxml2's
// tree parse.
void BM_ParseDocumentBesideLibxml2(benchmark::State& state)
{
    const std::string& text = DocumentText();
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = NoStart;
    sax.endElementNs = NoEnd;
    sax.characters = NoCharacters;
    std::vector<double> navParse, navFree, treeParse, treeFree, saxParse;
    for (auto _ : state) {
        auto nav = std::make_unique<CXmlNavigator>();
        const auto t0 = Clock::now();
        if (!nav->Parse(text.c_str())) {
            state.SkipWithError("navigator parse failed");
            return;
        }
        const auto t1 = Clock::now();
        nav.reset();
        const auto t2 = Clock::now();
        xmlDocPtr tree = xmlReadMemory(text.data(), int(text.size()), "document.xml", nullptr, XML_PARSE_NONET);
        const auto t3 = Clock::now();
        xmlFreeDoc(tree);
        const auto t4 = Clock::now();
        const int saxResult = xmlSAXUserParseMemory(&sax, nullptr, text.data(), int(text.size()));
        const auto t5 = Clock::now();
        if (!tree || saxResult != 0) {
            state.SkipWithError("libxml2 parse failed");
            return;
        }
        navParse.push_back(Ms(t0, t1));
        navFree.push_back(Ms(t1, t2));
        treeParse.push_back(Ms(t2, t3));
        treeFree.push_back(Ms(t3, t4));
        saxParse.push_back(Ms(t4, t5));
    }
    const double nav = Median(navParse), tree = Median(treeParse), noTree = Median(saxParse);
    state.counters["nav_parse_ms"] = nav;
    state.counters["nav_free_ms"] = Median(navFree);
    state.counters["libxml2_tree_ms"] = tree;
    state.counters["libxml2_tree_free_ms"] = Median(treeFree);
    state.counters["libxml2_notree_ms"] = noTree;
    state.counters["ratio_tree"] = tree > 0 ? nav / tree : 0.0;
    state.counters["ratio_notree"] = noTree > 0 ? nav / noTree : 0.0;
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_ParseDocumentBesideLibxml2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Freed memory is kept for the next iteration instead of going back to the system.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
