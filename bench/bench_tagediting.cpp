#include "app/form1.h"
#include "editor/richtextbox.h"
#include "benchmain.h"
#include "documents.h"
#include "guards.h"
#include "keyboard.h"

#include <QPushButton>

namespace {

// The texts of the marks of a kind.
QStringList marked(const RichTextBox *box, RichTextBox::MarkKind kind)
{
    QStringList texts;
    for (const QTextEdit::ExtraSelection &mark : box->marks(kind))
        texts << mark.cursor.selectedText();
    return texts;
}

// A shown main window holding a 5 MB page whose first line has a tag left
// unclosed, the tag colouring on, the caret at the text.
struct ShownForm5MB {
    explicit ShownForm5MB(const QString &caretAt)
    {
        form.show();
        waitUntilActive(&form);
        box->setText(QStringLiteral("<b>Незакрытый\r\n") + generatedHtml(5 << 20));
        form.findChild<QPushButton *>(QStringLiteral("Check1"))->click();
        box->setSelStart(qint32(box->text().indexOf(caretAt)));
        QCoreApplication::processEvents();
    }
    // Each key until it is painted with the marks that follow it.
    void press(Qt::Key key, const QString &text)
    {
        pressKey(&form, key, text);
        QCoreApplication::processEvents();
    }

    Form1 form;
    RichTextBox *box = form.richTextBox();
};

} // namespace

// A key typed into the text at the top of the page and taken back: the
// unclosed tag in sight stays marked.
static void BM_TypingInTextAtTopOf5MBWithTagMarks(benchmark::State &state)
{
    ShownForm5MB f(QStringLiteral("words of"));
    if (!requireKeysTaken(state, f.form) || !requireTagColouring(state, f.form)
        || !require(state, marked(f.box, RichTextBox::MarkKind::MarkupMistakes) == QStringList{"<b>"},
                    QStringLiteral("the unclosed tag is not marked")))
        return;
    const EditCount edits(f.form.document());
    const PaintCount paints(f.box->viewport());
    for (auto _ : state) {
        f.press(Qt::Key_X, QStringLiteral("x"));
        f.press(Qt::Key_Backspace, QString());
    }
    require(state, edits.count() == 2 * state.iterations(), QStringLiteral("the keys did not reach the text"));
    require(state, paints.count() >= 2 * state.iterations(), QStringLiteral("the keys were not painted"));
    require(state, marked(f.box, RichTextBox::MarkKind::MarkupMistakes) == QStringList{"<b>"},
            QStringLiteral("the unclosed tag is no longer marked"));
    state.counters["seconds_per_key"] = benchmark::Counter(
        double(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TypingInTextAtTopOf5MBWithTagMarks)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A key typed into the name of a start tag at the top of the page and taken
// back: its end tag is renamed with it and the pair marked anew at each key.
static void BM_TypingInTagNameAtTopOf5MBWithTagMarks(benchmark::State &state)
{
    ShownForm5MB f(QStringLiteral(" class=\"text\""));
    const QStringList pair{QStringLiteral("<p class=\"text\">"), QStringLiteral("</p>")};
    const QStringList renamed{QStringLiteral("<px class=\"text\">"), QStringLiteral("</px>")};
    if (!requireKeysTaken(state, f.form) || !requireTagColouring(state, f.form)
        || !require(state, marked(f.box, RichTextBox::MarkKind::MatchingTags) == pair,
                    QStringLiteral("the caret's tag and its partner are not marked")))
        return;
    const EditCount edits(f.form.document());
    const PaintCount paints(f.box->viewport());
    for (auto _ : state) {
        f.press(Qt::Key_X, QStringLiteral("x"));
        state.PauseTiming();
        if (!require(state, marked(f.box, RichTextBox::MarkKind::MatchingTags) == renamed,
                     QStringLiteral("the renamed pair is not marked")))
            break;
        state.ResumeTiming();
        f.press(Qt::Key_Backspace, QString());
    }
    // Each key and the renaming of the end tag that followed it.
    require(state, edits.count() >= 4 * state.iterations(), QStringLiteral("the end tag was not renamed with the keys: %1 edits").arg(edits.count()));
    require(state, paints.count() >= 2 * state.iterations(), QStringLiteral("the keys were not painted"));
    require(state, marked(f.box, RichTextBox::MarkKind::MatchingTags) == pair,
            QStringLiteral("the pair is not marked as it was"));
    state.counters["seconds_per_key"] = benchmark::Counter(
        double(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TypingInTagNameAtTopOf5MBWithTagMarks)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

TESSARIN_BENCHMARK_MAIN();
