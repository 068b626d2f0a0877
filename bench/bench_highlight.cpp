#include "app/taghighlighter.h"
#include "benchmain.h"
#include "documents.h"

static void BM_ColourRunsOf10MB(benchmark::State &state)
{
    const QString text = generatedHtml(10 << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(TagHighlighter::colourRuns(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ColourRunsOf10MB)->Unit(benchmark::kMillisecond);

static void BM_ColourRunsOf1MBPlainThenOneTag(benchmark::State &state)
{
    QString text = QStringLiteral("Plain words, Обычный текст. ").repeated((1 << 20) / 28);
    text += QStringLiteral("<b>");
    for (auto _ : state)
        benchmark::DoNotOptimize(TagHighlighter::colourRuns(text));
}
BENCHMARK(BM_ColourRunsOf1MBPlainThenOneTag)->Unit(benchmark::kMillisecond);

TESSARIN_BENCHMARK_MAIN();
