// Storing and loading an object list through the archive.
#include "platform/afx/archive.h"
#include "platform/afx/oblist.h"
#include "shapes/style_records.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ArchiveRoundTrip(benchmark::State& state)
{
    CTypedPtrList<CObList, CAttributes*> list;
    for (int i = 0; i < state.range(0); ++i) {
        auto* a = new CAttributes;
        a->Name = "attribute";
        a->Number = i;
        list.AddTail(a);
    }
    for (auto _ : state) {
        CMemFile file(4096);
        {
            CArchive ar(&file, CArchive::store);
            list.Serialize(ar);
            ar.Close();
        }
        file.SeekToBegin();
        CTypedPtrList<CObList, CAttributes*> back;
        CArchive ar(&file, CArchive::load);
        back.Serialize(ar);
        while (!back.IsEmpty())
            delete back.RemoveHead();
    }
    while (!list.IsEmpty())
        delete list.RemoveHead();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ArchiveRoundTrip)->Arg(1000)->Arg(20000);

} // namespace

BENCHMARK_MAIN();
