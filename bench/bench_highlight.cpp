/*
 * Times tag colouring at two levels. The first two benchmarks call TagHighlighter::colourRuns on a
 * bare string, with no window. The others load a page into a shown Form1, press its Check1 button,
 * and time clicks, insertions or keys up to the repaint that follows. Loading and the first paint
 * stay outside the timed loops.
 */
#include "app/form1.h"
#include "core/colouring/taghighlighter.h"
#include "editor/richtextbox.h"
#include "benchmain.h"
#include "documents.h"

#include <QKeyEvent>
#include <QPushButton>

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
    // The phrase is 28 characters long, so 1,048,576 / 28 gives 37,449 copies, or 1,048,572
    // characters. With the tag added below, the only "<" stands three characters from the end.
    QString text = QStringLiteral("Plain words, Обычный текст. ").repeated((1 << 20) / 28);
    text += QStringLiteral("<b>");
    for (auto _ : state)
        benchmark::DoNotOptimize(TagHighlighter::colourRuns(text));
}
BENCHMARK(BM_ColourRunsOf1MBPlainThenOneTag)->Unit(benchmark::kMillisecond);

// A shown main window holding a 1 MB document.
struct ShownForm1MB {
    ShownForm1MB()
    {
        form.show();
        box->setText(generatedHtml(1 << 20));
        box->setSelStart(box->textLength() / 2);
        paint();
    }
    // repaint() paints before it returns, where update() would only queue the work, so the
    // painting falls inside the timed part.
    void paint() { box->viewport()->repaint(); }

    // Must stay declared before box and check1, whose initialisers read it. All three are set
    // before the constructor body runs.
    Form1 form;
    RichTextBox *box = form.richTextBox();
    QPushButton *check1 = form.findChild<QPushButton *>(QStringLiteral("Check1"));
};

static void BM_SwitchOnFor1MBUntilPainted(benchmark::State &state)
{
    ShownForm1MB f;
    for (auto _ : state) {
        f.check1->click();
        f.paint();
        // The second click puts the button back untimed. Without it, every other iteration would
        // time the opposite switch.
        state.PauseTiming();
        f.check1->click();
        f.paint();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SwitchOnFor1MBUntilPainted)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_PaletteInsertionIn1MBUntilPainted(benchmark::State &state)
{
    ShownForm1MB f;
    f.check1->click();
    f.paint();
    for (auto _ : state) {
        f.form.AddText(QStringLiteral("<b></b>"));
        f.form.HighlightTags(f.box);
        f.paint();
    }
}
BENCHMARK(BM_PaletteInsertionIn1MBUntilPainted)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A key typed and a key that takes it back, each until repainted, with the
// colouring on, in a shown main window.
static void typeWithColouringOn(benchmark::State &state, qsizetype size, double where)
{
    Form1 form;
    form.show();
    RichTextBox *box = form.richTextBox();
    box->setText(generatedHtml(size));
    form.findChild<QPushButton *>(QStringLiteral("Check1"))->click();
    QCoreApplication::processEvents();
    // Inside a line of text, so that the key changes no tag.
    const qint32 at = qint32(box->text().indexOf(QStringLiteral("Plain words"), qsizetype(size * where)));
    // Five characters in is just after "Plain". With a size of 1 MB and where at 0.5, the search
    // for the phrase starts at 524,288.
    box->setSelStart(at + 5);
    QCoreApplication::processEvents();
    // sendEvent hands the key straight to the box, so keyboard focus plays no part in where it
    // goes. processEvents then runs the repaints that the key queued.
    const auto press = [box](Qt::Key key, const QString &text) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(box, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(box, &up);
        QCoreApplication::processEvents();
    };
    for (auto _ : state) {
        press(Qt::Key_X, QStringLiteral("x"));
        // Takes the letter back, so the text does not grow from one iteration to the next.
        press(Qt::Key_Backspace, QString());
    }
    // Two keys an iteration, and the inverted rate turns keys per second into seconds per key: 100
    // iterations in 3 s give 3 / 200 = 0.015.
    state.counters["seconds_per_key"] = benchmark::Counter(
        double(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(form.html ? "colouring on" : "colouring off");
}

static void BM_TypingAtTopOf5MBUntilPainted(benchmark::State &state)
{
    typeWithColouringOn(state, 5 << 20, 0);
}
BENCHMARK(BM_TypingAtTopOf5MBUntilPainted)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_TypingIn1MBUntilPainted(benchmark::State &state)
{
    typeWithColouringOn(state, 1 << 20, 0.5);
}
BENCHMARK(BM_TypingIn1MBUntilPainted)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

TESSARIN_BENCHMARK_MAIN();
