// The markup model: reading a large page from scratch, and following a
// keystroke near the top of one, the text held as the editor's copy of it
// holds it (two parts around a gap, a line break as U+2029).

#include "core/markup/markupmodel.h"
#include "core/search/gapbuffer.h"
#include "documents.h"

#include <benchmark/benchmark.h>

namespace {

QString documentPage(qsizetype size)
{
    return generatedHtml(size).replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator));
}

void BM_ReadWhole10MB(benchmark::State &state)
{
    const QString page = documentPage(10'000'000);
    for (auto _ : state) {
        MarkupModel model;
        model.read(TextParts(page));
        benchmark::DoNotOptimize(model.tagCount());
    }
}
BENCHMARK(BM_ReadWhole10MB)->Unit(benchmark::kMillisecond);

// A 5 MB page and its model, edited at one place back and forth.
class EditedPage
{
public:
    explicit EditedPage(qsizetype size)
    {
        text_.assign(documentPage(size));
        model_.read(text_.parts());
    }
    void edit(int pos, int removed, const QString &added)
    {
        text_.replace(pos, removed, added);
        model_.followEdit(text_.parts(), pos, removed, int(added.size()));
    }
    const MarkupModel &model() const { return model_; }

private:
    GapBuffer text_;
    MarkupModel model_;
};

// A letter typed into the text of the first cell and taken back again,
// each one keystroke.
void BM_KeystrokeInTextAtTopOf5MB(benchmark::State &state)
{
    EditedPage page(5'000'000);
    const int pos = int(generatedHtml(200).indexOf(QStringLiteral("Ячейка")));
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            page.edit(pos, 1, {});
        else
            page.edit(pos, 0, QStringLiteral("x"));
        typed = !typed;
    }
    state.SetLabel("per keystroke");
}
BENCHMARK(BM_KeystrokeInTextAtTopOf5MB)->Unit(benchmark::kMicrosecond);

// The same in the name of the first start tag: "<tr>" becomes "<trx>", an
// element of another name, and back; what the elements are changes from
// there on until the next </tr>.
void BM_KeystrokeInTagNameAtTopOf5MB(benchmark::State &state)
{
    EditedPage page(5'000'000);
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            page.edit(3, 1, {});
        else
            page.edit(3, 0, QStringLiteral("x"));
        typed = !typed;
    }
    state.SetLabel("per keystroke");
}
BENCHMARK(BM_KeystrokeInTagNameAtTopOf5MB)->Unit(benchmark::kMicrosecond);

// "<script>" typed at the top, so that the rest of the page is the text of
// a script, which has no end tag, and taken away again: the edit that
// changes the most.
void BM_ScriptOpenedAtTopOf5MB(benchmark::State &state)
{
    EditedPage page(5'000'000);
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            page.edit(0, 8, {});
        else
            page.edit(0, 0, QStringLiteral("<script>"));
        typed = !typed;
    }
    state.SetLabel("per edit");
}
BENCHMARK(BM_ScriptOpenedAtTopOf5MB)->Unit(benchmark::kMillisecond);

// A keystroke in the text of a script opened at the top, which runs to the
// end of a 5 MB page.
void BM_KeystrokeInScriptOpenAtTopOf5MB(benchmark::State &state)
{
    EditedPage page(5'000'000);
    page.edit(0, 0, QStringLiteral("<script>"));
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            page.edit(8, 1, {});
        else
            page.edit(8, 0, QStringLiteral("x"));
        typed = !typed;
    }
    state.SetLabel("per keystroke");
}
BENCHMARK(BM_KeystrokeInScriptOpenAtTopOf5MB)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
