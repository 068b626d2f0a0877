#include "app/form1.h"
#include "core/wizards/tablegenerator.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"
#include "benchmain.h"

// A table from the table wizard into the startup document: one undoable step
// of rows × (columns + 2) + 2 insertions.
static TableGeneration table(const benchmark::State &state)
{
    return generateTable({QString::number(state.range(0)), QString::number(state.range(1)),
                          "center", "1", "100", "100"});
}

static void BM_InsertTable(benchmark::State &state)
{
    const TableGeneration table = ::table(state);
    for (auto _ : state) {
        state.PauseTiming();
        Form1 form;
        state.ResumeTiming();
        insertPieces(form, table.pieces);
    }
    state.counters["pieces"] = double(table.pieces.size());
}
// The largest table the wizard accepts is 1000 rows of 100 cells.
BENCHMARK(BM_InsertTable)
    ->Args({10, 10})
    ->Args({100, 10})
    ->Args({1000, 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

static void BM_GenerateTable(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(table(state));
}
BENCHMARK(BM_GenerateTable)->Args({1000, 100})->Unit(benchmark::kMillisecond);

TESSARIN_BENCHMARK_MAIN();
