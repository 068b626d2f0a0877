/*
 * Times the main window at its everyday work: being built and shown, taking text inserted in the
 * middle of a page, taking a key, and giving its text back. Each benchmark checks a length or a
 * paint count besides the time, so that a run in which nothing happened does not pass for a fast
 * one.
 */
#include "app/form1.h"
#include "core/document/document.h"
#include "editor/richtextbox.h"
#include "benchmain.h"
#include "documents.h"
#include "guards.h"
#include "keyboard.h"

#include <QWindow>

static void BM_ShowForm1(benchmark::State &state)
{
    for (auto _ : state) {
        // Built inside the loop, so that making and destroying the window are timed along with
        // showing it. The paint counter is attached before show(), else the first paint could be
        // missed.
        Form1 form;
        const PaintCount paints(form.richTextBox()->viewport());
        form.show();
        QCoreApplication::processEvents();
        if (!require(state, form.windowHandle() && form.windowHandle()->isExposed() && paints.count() > 0,
                     QStringLiteral("the window was not shown with its text")))
            break;
    }
}
BENCHMARK(BM_ShowForm1)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

static void BM_AddTextMiddleOf1MB(benchmark::State &state)
{
    Form1 form;
    form.show();
    RichTextBox *box = form.richTextBox();
    box->setText(generatedHtml(1 << 20));
    QCoreApplication::processEvents();
    const qint32 lengthBefore = box->textLength();
    for (auto _ : state) {
        // Set again on each pass, as the text grows by the 7 characters of "<b></b>": after 3
        // passes it is 21 longer and the middle has moved.
        box->setSelStart(box->textLength() / 2);
        form.AddText(QStringLiteral("<b></b>"));
    }
    require(state, box->textLength() == lengthBefore + 7 * qint32(state.iterations()), QStringLiteral("the text was not added"));
}
BENCHMARK(BM_AddTextMiddleOf1MB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A key typed in the middle of a 1 MB document, drawn as the user sees it:
// the caret's line, its number and the status bar follow. The key goes to
// the active window, which hands it to the widget the program gave the focus.
static void BM_KeyInMiddleOf1MB(benchmark::State &state)
{
    Form1 form;
    form.show();
    RichTextBox *box = form.richTextBox();
    box->setText(generatedHtml(1 << 20));
    box->setSelStart(box->textLength() / 2);
    waitUntilActive(&form);
    if (!requireKeysTaken(state, form))
        return;
    const qint32 lengthBefore = box->textLength();
    const PaintCount paints(box->viewport());
    for (auto _ : state) {
        pressKey(&form, Qt::Key_X, QStringLiteral("x"));
        // Draws the text at once instead of leaving it to a later event; processEvents() then runs
        // what the key left queued.
        box->repaint();
        QCoreApplication::processEvents();
    }
    require(state, box->textLength() == lengthBefore + qint32(state.iterations()),
            QStringLiteral("the keys did not reach the editing surface"));
    require(state, paints.count() >= state.iterations(), QStringLiteral("the keys were not painted"));
    box->document()->setModified(false);
}
BENCHMARK(BM_KeyInMiddleOf1MB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_TextOf1MB(benchmark::State &state)
{
    Document document;
    // Declared after the document it works on, so that it is destroyed first.
    RichTextBox box(&document);
    box.setText(generatedHtml(1 << 20));
    QString text;
    for (auto _ : state)
        benchmark::DoNotOptimize(text = box.text());
    require(state, text.size() == 1 << 20, QStringLiteral("not the whole text"));
}
BENCHMARK(BM_TextOf1MB)->Unit(benchmark::kMillisecond);

TESSARIN_BENCHMARK_MAIN();
