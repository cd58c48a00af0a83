// Writing and parsing a document-sized XML text with the navigator: many shape-like elements,
// each with children and attributes, appended at the end as a document writer does.
#include "common/xml_navigator.h"
#include "shapes/style_records.h"

#include <benchmark/benchmark.h>

namespace {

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

} // namespace

BENCHMARK_MAIN();
