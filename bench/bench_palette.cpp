#include "app/form1.h"
#include "editor/richtextbox.h"
#include "palette/palette.h"
#include "benchmain.h"
#include "documents.h"
#include "guards.h"

#include <QPushButton>

// One press of a palette button in the middle of a 1 MB document with tag
// highlighting switched on, until the result is painted.
static void pressIn1MB(benchmark::State &state, int index)
{
    Form1 form;
    form.show();
    RichTextBox *box = form.richTextBox();
    box->setText(generatedHtml(1 << 20));
    form.findChild<QPushButton *>(QStringLiteral("Check1"))->click();
    QCoreApplication::processEvents();
    if (!requireTagColouring(state, form))
        return;
    QPushButton *button = form.palette()->button(index);
    const PaintCount paints(box->viewport());
    qint32 at = 0;
    for (auto _ : state) {
        at = box->textLength() / 2;
        box->setSelStart(at);
        const qint32 lengthBefore = box->textLength();
        button->click();
        QCoreApplication::processEvents();
        if (!require(state, box->textLength() > lengthBefore, QStringLiteral("the press put nothing in")))
            break;
    }
    // What the last press put in starts with a tag.
    requireTagColouring(state, form, at);
    require(state, paints.count() >= state.iterations(), QStringLiteral("not painted"));
}

static void BM_PressBoldIn1MB(benchmark::State &state)
{
    pressIn1MB(state, 5);
}
BENCHMARK(BM_PressBoldIn1MB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_PressScrollBarBlockIn1MB(benchmark::State &state)
{
    pressIn1MB(state, 26);
}
BENCHMARK(BM_PressScrollBarBlockIn1MB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

TESSARIN_BENCHMARK_MAIN();
