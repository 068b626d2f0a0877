#include "app/form1.h"
#include "core/document/document.h"
#include "editor/richtextbox.h"
#include "benchmain.h"
#include "documents.h"
#include "keyboard.h"



static void BM_ShowForm1(benchmark::State &state)
{
    for (auto _ : state) {
        Form1 form;
        form.show();
        QCoreApplication::processEvents();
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
    for (auto _ : state) {
        box->setSelStart(box->textLength() / 2);
        form.AddText(QStringLiteral("<b></b>"));
    }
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
    if (!waitUntilActive(&form) || !box->hasFocus()) {
        state.SkipWithError("the editing surface has no keyboard focus");
        return;
    }
    const qint32 lengthBefore = box->textLength();
    for (auto _ : state) {
        pressKey(&form, Qt::Key_X, QStringLiteral("x"));
        box->repaint();
        QCoreApplication::processEvents();
    }
    if (box->textLength() != lengthBefore + qint32(state.iterations()))
        state.SkipWithError("the keys did not reach the editing surface");
    box->document()->setModified(false);
}
BENCHMARK(BM_KeyInMiddleOf1MB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_TextOf1MB(benchmark::State &state)
{
    Document document;
    RichTextBox box(&document);
    box.setText(generatedHtml(1 << 20));
    for (auto _ : state)
        benchmark::DoNotOptimize(box.text());
}
BENCHMARK(BM_TextOf1MB)->Unit(benchmark::kMillisecond);

TESSARIN_BENCHMARK_MAIN();
