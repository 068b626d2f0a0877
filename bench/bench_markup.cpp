// The markup model: reading a large page from scratch, and following a
// keystroke near the top of one, the text held as the editor's copy of it
// holds it (two parts around a gap, a line break as U+2029).

#include "core/document/gapbuffer.h"
#include "core/markup/markupmodel.h"
#include "documents.h"
#include "guards.h"

#include <benchmark/benchmark.h>

#include <utility>

namespace {

QString documentPage(qsizetype size)
{
    return generatedHtml(size).replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator));
}

void BM_ReadWhole10MB(benchmark::State &state)
{
    const QString page = documentPage(10'000'000);
    int tags = 0;
    for (auto _ : state) {
        MarkupModel model;
        model.read(TextParts(page));
        // The read-only form: the other one lets GCC lose the value.
        benchmark::DoNotOptimize(std::as_const(model));
        tags = model.tagCount();
    }
    require(state, tags > 700'000, QStringLiteral("the tags of the page were not found"));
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
    // Puts typed in at pos and takes it back again, by turns, one edit
    // each time round; the model must then be the one of the text.
    void typeAndTakeBack(benchmark::State &state, int pos, const QString &typed)
    {
        bool in = false;
        for (auto _ : state) {
            if (in)
                edit(pos, int(typed.size()), {});
            else
                edit(pos, 0, typed);
            in = !in;
        }
        require(state, agreesWithReadingAgain(), QStringLiteral("the model did not follow the edits"));
    }
    // Whether the model has the tags and elements a fresh reading finds.
    bool agreesWithReadingAgain() const
    {
        MarkupModel fresh;
        fresh.read(text_.parts());
        if (fresh.tagCount() != model_.tagCount())
            return false;
        for (int k = 0; k < fresh.tagCount(); ++k) {
            const Markup::Tag a = fresh.tag(k);
            const Markup::Tag b = model_.tag(k);
            if (a.start != b.start || a.end != b.end || a.flags != b.flags || a.partner != b.partner || a.low != b.low
                || fresh.tagName(k) != model_.tagName(k))
                return false;
        }
        return true;
    }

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
    page.typeAndTakeBack(state, pos, QStringLiteral("x"));
    state.SetLabel("per keystroke");
}
BENCHMARK(BM_KeystrokeInTextAtTopOf5MB)->Unit(benchmark::kMicrosecond);

// The same in the name of the first start tag: "<tr>" becomes "<trx>", an
// element that nothing closes, and back; as no element encloses the rows,
// every element after it gets one more or one less around it, to the end.
void BM_KeystrokeInTagNameAtTopOf5MB(benchmark::State &state)
{
    EditedPage page(5'000'000);
    page.typeAndTakeBack(state, 3, QStringLiteral("x"));
    state.SetLabel("per keystroke");
}
BENCHMARK(BM_KeystrokeInTagNameAtTopOf5MB)->Unit(benchmark::kMicrosecond);

// The same in a page whose top is a block of its own: the elements are
// back on their old course at the block's end.
void BM_KeystrokeInTagNameInABlockAtTopOf5MB(benchmark::State &state)
{
    EditedPage page(5'000'000);
    const QString block = QStringLiteral("<div><p>Текст <b>жирный</b> и <i>курсив</i></p></div>");
    page.edit(0, 0, block);
    const int name = int(block.indexOf(QStringLiteral("<b>"))) + 2;
    page.typeAndTakeBack(state, name, QStringLiteral("x"));
    state.SetLabel("per keystroke");
}
BENCHMARK(BM_KeystrokeInTagNameInABlockAtTopOf5MB)->Unit(benchmark::kMicrosecond);

// "<script>" typed at the top, so that the rest of the page is the text of
// a script, which has no end tag, and taken away again: the edit that
// changes the most.
void BM_ScriptOpenedAtTopOf5MB(benchmark::State &state)
{
    EditedPage page(5'000'000);
    page.typeAndTakeBack(state, 0, QStringLiteral("<script>"));
    state.SetLabel("per edit");
}
BENCHMARK(BM_ScriptOpenedAtTopOf5MB)->Unit(benchmark::kMillisecond);

// A keystroke in the text of a script opened at the top, which runs to the
// end of a 5 MB page.
void BM_KeystrokeInScriptOpenAtTopOf5MB(benchmark::State &state)
{
    EditedPage page(5'000'000);
    page.edit(0, 0, QStringLiteral("<script>"));
    page.typeAndTakeBack(state, 8, QStringLiteral("x"));
    state.SetLabel("per keystroke");
}
BENCHMARK(BM_KeystrokeInScriptOpenAtTopOf5MB)->Unit(benchmark::kMicrosecond);

// What a repaint asks in the middle of a 5 MB page: the pieces of a screen
// of text, the mistakes among its tags, and the element at the caret with
// the tag that pairs with the one under it.
void BM_QuestionsOfAScreenIn5MB(benchmark::State &state)
{
    const QString page = documentPage(5'000'000);
    MarkupModel model;
    model.read(TextParts(page));
    const int from = int(page.size() / 2);
    const int to = from + 4000;
    const int caret = from + 2000;
    std::size_t pieces = 0;
    int around = -1;
    for (auto _ : state) {
        pieces = model.pieces(from, to).size();
        benchmark::DoNotOptimize(model.mistakesIn(from, to));
        around = model.elementAt(caret);
        for (int element = around; element >= 0; element = model.parentOf(element))
            benchmark::DoNotOptimize(model.element(element));
        const int tag = model.tagAt(caret);
        benchmark::DoNotOptimize(tag >= 0 ? model.partner(tag) : -1);
    }
    require(state, pieces > 100 && around >= 0, QStringLiteral("the screen's markup was not found"));
}
BENCHMARK(BM_QuestionsOfAScreenIn5MB)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
