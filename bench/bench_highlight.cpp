/*
 * Times the tag colouring at two levels: the search for colour runs in a bare string, and the main
 * window from a click, an insertion or a key until the text is painted. The window benchmarks
 * switch the colouring through the Check1 button, and check that the colouring is really there as
 * well as that the paints took place. The typing ones share one function and differ in page size,
 * place and kind of colouring.
 */
#include "app/form1.h"
#include "core/colouring/taghighlighter.h"
#include "editor/richtextbox.h"
#include "benchmain.h"
#include "colouringchoice.h"
#include "documents.h"
#include "guards.h"
#include "keyboard.h"

#include <QKeyEvent>
#include <QPushButton>

static void BM_ColourRunsOf10MB(benchmark::State &state)
{
    const QString text = generatedHtml(10 << 20);
    std::optional<std::vector<ColourRun>> runs;
    for (auto _ : state)
        benchmark::DoNotOptimize(runs = TagHighlighter::colourRuns(text));
    // The result may hold no value, so that is tested before the runs are read. The page opens
    // with a tag, hence a first run at 0.
    require(state, runs && !runs->empty() && runs->front().start == 0, QStringLiteral("the tags were not coloured"));
    // Counts one byte a character: a pass over 10 << 20 characters counts as 10 MB, though QString
    // keeps two bytes for each.
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ColourRunsOf10MB)->Unit(benchmark::kMillisecond);

static void BM_ColourRunsOf1MBPlainThenOneTag(benchmark::State &state)
{
    // The phrase has 28 characters, so it is repeated 1048576 / 28 = 37449 times, giving 1048572
    // characters without a tag. The "<b>" added next starts at 1048572, which is the size less 3
    // that the check expects.
    QString text = QStringLiteral("Plain words, Обычный текст. ").repeated((1 << 20) / 28);
    text += QStringLiteral("<b>");
    std::optional<std::vector<ColourRun>> runs;
    for (auto _ : state)
        benchmark::DoNotOptimize(runs = TagHighlighter::colourRuns(text));
    require(state, runs && runs->size() == 1 && runs->front().start == text.size() - 3,
            QStringLiteral("the one tag was not coloured"));
}
BENCHMARK(BM_ColourRunsOf1MBPlainThenOneTag)->Unit(benchmark::kMillisecond);

// A shown main window holding a 1 MB document.
struct ShownForm1MB {
    ShownForm1MB()
    {
        form.show();
        // Until then a window is not painted.
        waitUntilActive(&form);
        box->setText(generatedHtml(1 << 20));
        box->setSelStart(box->textLength() / 2);
        // The first paint of the new text is done here, so that the benchmarks do not time it.
        paint();
    }
    void paint() { box->viewport()->repaint(); }

    // Must stay the first member: the initialisers of box and check1 read it, and members are
    // initialised in the order they are declared.
    Form1 form;
    RichTextBox *box = form.richTextBox();
    QPushButton *check1 = form.findChild<QPushButton *>(QStringLiteral("Check1"));
};

static void BM_SwitchOnFor1MBUntilPainted(benchmark::State &state)
{
    ShownForm1MB f;
    const PaintCount paints(f.box->viewport());
    for (auto _ : state) {
        // Only this click, which switches the colouring on, and the paint after it are timed. The
        // second click switches it off with the clock stopped, so that each pass starts from an
        // uncoloured page; the two paints of a pass are why the count must reach twice the
        // iterations.
        f.check1->click();
        f.paint();
        state.PauseTiming();
        if (!requireTagColouring(state, f.form))
            break;
        f.check1->click();
        f.paint();
        if (!require(state, !f.form.html && !f.box->boldAt(0), QStringLiteral("the tag colouring stayed on")))
            break;
        state.ResumeTiming();
    }
    require(state, paints.count() >= 2 * state.iterations(), QStringLiteral("not painted"));
}
BENCHMARK(BM_SwitchOnFor1MBUntilPainted)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_PaletteInsertionIn1MBUntilPainted(benchmark::State &state)
{
    ShownForm1MB f;
    f.check1->click();
    f.paint();
    if (!requireTagColouring(state, f.form))
        return;
    const qint32 lengthBefore = f.box->textLength();
    const PaintCount paints(f.box->viewport());
    for (auto _ : state) {
        // The caret is not moved between passes, so each insertion goes where the last one left
        // it. With the caret just after "<b></b>", 4 characters back is the "<" of "</b>", the
        // place whose colour is checked after the loop.
        f.form.AddText(QStringLiteral("<b></b>"));
        f.form.HighlightTags(f.box);
        f.paint();
    }
    require(state, f.box->textLength() == lengthBefore + 7 * qint32(state.iterations()), QStringLiteral("nothing inserted"));
    // The caret stands after the last insertion, whose tags are coloured.
    requireTagColouring(state, f.form, f.box->selStart() - 4);
    require(state, paints.count() >= state.iterations(), QStringLiteral("not painted"));
}
BENCHMARK(BM_PaletteInsertionIn1MBUntilPainted)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A key typed and a key that takes it back, each until repainted, with the
// colouring on, the design's or «Вся разметка», in a shown main window.
static void typeWithColouringOn(benchmark::State &state, qsizetype size, double where, bool wholeMarkup = false)
{
    Form1 form;
    form.show();
    // Made before Check1 is clicked, so that the choice is in place when the colouring is switched
    // on.
    const ColouringChoice choice(form, wholeMarkup);
    RichTextBox *box = form.richTextBox();
    box->setText(generatedHtml(size));
    form.findChild<QPushButton *>(QStringLiteral("Check1"))->click();
    QCoreApplication::processEvents();
    // Inside a line of text, so that the key changes no tag.
    const qint32 at = qint32(box->text().indexOf(QStringLiteral("Plain words"), qsizetype(size * where)));
    // Just after "Plain", so the key makes "Plainx words" and the Backspace restores it.
    box->setSelStart(at + 5);
    QCoreApplication::processEvents();
    const auto requireColouring = [&] {
        return wholeMarkup ? requireMarkupColouring(state, form) : requireTagColouring(state, form);
    };
    if (!requireColouring())
        return;
    const EditCount edits(form.document());
    const PaintCount paints(box->viewport());
    // Sends the events straight to the editing surface, so that the typing does not depend on
    // which window is active. The events processed at the end let the repaint happen before the
    // next key.
    const auto press = [box](Qt::Key key, const QString &text) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(box, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(box, &up);
        QCoreApplication::processEvents();
    };
    // Each pass leaves the text as it found it, so its length and the caret's place do not drift.
    // The pass makes two edits, hence the doubled counts below.
    for (auto _ : state) {
        press(Qt::Key_X, QStringLiteral("x"));
        press(Qt::Key_Backspace, QString());
    }
    require(state, edits.count() == 2 * state.iterations(), QStringLiteral("the keys did not reach the text"));
    require(state, paints.count() >= 2 * state.iterations(), QStringLiteral("the keys were not painted"));
    requireColouring();
    // A rate turned upside down, which gives time per key: 100 passes in 3 seconds are 200 keys,
    // or 0.015 seconds each.
    state.counters["seconds_per_key"] = benchmark::Counter(
        double(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

static void BM_TypingAtTopOf5MBUntilPainted(benchmark::State &state)
{
    // The search for the line starts at 0, so nearly the whole 5 MB lies after the caret.
    typeWithColouringOn(state, 5 << 20, 0);
}
BENCHMARK(BM_TypingAtTopOf5MBUntilPainted)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_TypingAtTopOf5MBWholeMarkupUntilPainted(benchmark::State &state)
{
    typeWithColouringOn(state, 5 << 20, 0, true);
}
BENCHMARK(BM_TypingAtTopOf5MBWholeMarkupUntilPainted)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_TypingIn1MBUntilPainted(benchmark::State &state)
{
    // The search starts at 1048576 * 0.5 = 524288, so the key lands in the first "Plain words"
    // from the middle on.
    typeWithColouringOn(state, 1 << 20, 0.5);
}
BENCHMARK(BM_TypingIn1MBUntilPainted)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

TESSARIN_BENCHMARK_MAIN();
