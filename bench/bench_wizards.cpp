/*
 * Times the generation of a table on its own and the insertion of a ready one into a new window's
 * document. Both benchmarks build their table from the row and column counts in the run's
 * arguments, and both check the result so that a run without the work fails.
 */
#include "app/form1.h"
#include "core/document/document.h"
#include "core/wizards/tablegenerator.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"
#include "benchmain.h"
#include "guards.h"

#include <memory>

// A table from the table wizard into the startup document: one undoable step
// of rows × (columns + 2) + 2 insertions.
static TableGeneration table(const benchmark::State &state)
{
    return generateTable({QString::number(state.range(0)), QString::number(state.range(1)),
                          "center", "1", "100", "100"});
}

static void BM_InsertTable(benchmark::State &state)
{
    // The :: is needed because the variable hides the function of the same name.
    const TableGeneration table = ::table(state);
    qint32 tableLength = 0;
    for (const QString &piece : table.pieces)
        tableLength += qint32(piece.size());
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<Form1>();
        const qint32 lengthBefore = form->document()->textLength();
        state.ResumeTiming();
        insertPieces(*form, table.pieces);
        state.PauseTiming();
        if (!require(state, form->document()->textLength() == lengthBefore + tableLength,
                     QStringLiteral("the table is not in the document")))
            break;
        // Destroyed while timing is paused, so that closing the window is not measured.
        form.reset();
        state.ResumeTiming();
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
    // Outlives the loop so that the last table can be checked untimed; 1000 rows of 100 columns
    // must give 1000 × 102 + 2 = 102002 pieces.
    TableGeneration generated;
    for (auto _ : state)
        benchmark::DoNotOptimize(generated = table(state));
    require(state, generated.pieces.size() == state.range(0) * (state.range(1) + 2) + 2, QStringLiteral("not the whole table"));
}
BENCHMARK(BM_GenerateTable)->Args({1000, 100})->Unit(benchmark::kMillisecond);

TESSARIN_BENCHMARK_MAIN();
