#include "app/documentfiles.h"
#include "app/form1.h"
#include "dialogs/frmsearch.h"
#include "editor/richtextbox.h"
#include "benchmain.h"
#include "documents.h"
#include "guards.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

constexpr qsizetype documentSize = 10'000'000;

// A shown main window with a 10 MB document whose only match of the sought
// text lies near its end, and the Find dialog open on that text.
struct SearchSetup {
    Form1 form;
    RichTextBox *box = form.richTextBox();
    QPushButton *next = nullptr;
    qint32 match = 0;
    QString sought;

    explicit SearchSetup(const QString &sought) : sought(sought)
    {
        form.show();
        const DocumentWithMatch document = generatedHtmlWithMatch(documentSize, sought);
        match = qint32(document.match);
        box->setText(document.text);
        form.findChild<QPushButton *>(QStringLiteral("Command4"))->click();
        auto *dialog = form.findChild<frmSearch *>();
        dialog->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(sought);
        next = dialog->findChild<QPushButton *>(QStringLiteral("Command2"));
        QCoreApplication::processEvents();
    }
};

void checkSelected(benchmark::State &state, const SearchSetup &setup)
{
    require(state, setup.box->selStart() == setup.match && setup.box->selLength() == setup.sought.size(),
            QStringLiteral("the match was not selected"));
}

// Next from the start of the document, from the click until the match is selected.
void BM_NextNearTheEnd(benchmark::State &state, const QString &sought)
{
    SearchSetup setup(sought);
    for (auto _ : state) {
        state.PauseTiming();
        setup.box->setSelStart(0);
        state.ResumeTiming();
        setup.next->click();
    }
    checkSelected(state, setup);
}

// The same after the document was edited near its start, the edit included.
void BM_NextAfterTyping(benchmark::State &state, const QString &sought)
{
    SearchSetup setup(sought);
    setup.box->setSelStart(0);
    setup.next->click();
    for (auto _ : state) {
        setup.box->setSelStart(0);
        setup.box->insertText(0, QStringLiteral("x"));
        setup.next->click();
        setup.box->removeText(0, 1);
    }
    // The last match found, moved back by the removal.
    checkSelected(state, setup);
}

// The first Next after a file was opened, the Find dialog open before.
void BM_FirstNextAfterOpen(benchmark::State &state, const QString &sought)
{
    SearchSetup setup(sought);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.html"));
    writeDocument(path, setup.box->text());
    for (auto _ : state) {
        state.PauseTiming();
        if (!require(state, setup.form.documentFiles()->openFile(path), QStringLiteral("not opened")))
            break;
        QCoreApplication::processEvents();
        state.ResumeTiming();
        setup.next->click();
    }
    checkSelected(state, setup);
}

const QString rareFirstLetter = QStringLiteral("Последняя строка");
const QString frequentFirstLetter = QStringLiteral("end of the page");
const QString tag = QStringLiteral("<hr id=\"end\">");

} // namespace

BENCHMARK_CAPTURE(BM_NextNearTheEnd, rare_first_letter, rareFirstLetter)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_NextNearTheEnd, frequent_first_letter, frequentFirstLetter)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_NextNearTheEnd, tag, tag)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_NextAfterTyping, tag, tag)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_FirstNextAfterOpen, tag, tag)
    ->Unit(benchmark::kMillisecond)->Iterations(5);

TESSARIN_BENCHMARK_MAIN();
