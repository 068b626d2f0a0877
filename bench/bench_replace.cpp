#include "app/form1.h"
#include "core/document/document.h"
#include "core/search/foldersearch.h"
#include "core/search/replaceall.h"
#include "core/search/searchsubject.h"
#include "dialogs/findinfiles.h"
#include "dialogs/replace.h"
#include "editor/richtextbox.h"
#include "benchmain.h"
#include "documents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

constexpr qsizetype documentSize = 10'000'000;

// A shown main window with a 10 MB document and its Replace window open.
struct ReplaceSetup {
    Form1 form;
    RichTextBox *box = form.richTextBox();
    Replace *window = nullptr;

    ReplaceSetup(const QString &text, const QString &sought, const QString &replacement, bool regex)
    {
        form.show();
        box->setText(text);
        box->setSelStart(0);
        form.findChild<QAction *>(QStringLiteral("mnuReplace"))->trigger();
        window = form.findChild<Replace *>();
        window->findChild<QCheckBox *>(QStringLiteral("regularExpression"))->setChecked(regex);
        window->findChild<QComboBox *>(QStringLiteral("findText"))->setEditText(sought);
        window->findChild<QComboBox *>(QStringLiteral("replaceText"))->setEditText(replacement);
        QCoreApplication::processEvents();
    }
    void click(const char *name) { window->findChild<QPushButton *>(QLatin1String(name))->click(); }
    QString status() const { return window->findChild<QLabel *>(QStringLiteral("statusLine"))->text(); }
};

// "Заменить все" of the 100,503 "<td>" of the document, then one undo
// outside the timing, which must give the text back.
void BM_ReplaceAll(benchmark::State &state, bool highlighting, bool afterFindNext)
{
    const QString text = generatedHtml(documentSize);
    ReplaceSetup setup(text, QStringLiteral("<td>"), QStringLiteral("<TD>"), false);
    if (highlighting)
        setup.form.findChild<QPushButton *>(QStringLiteral("Check1"))->click();
    Document *document = setup.form.document();
    for (auto _ : state) {
        state.PauseTiming();
        setup.box->setSelStart(0);
        if (afterFindNext)
            setup.click("findNext");
        QCoreApplication::processEvents();
        state.ResumeTiming();
        setup.click("replaceAll");
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (setup.status() != QStringLiteral("Заменено: 100503"))
            state.SkipWithError(qPrintable(setup.status()));
        document->undo();
        if (document->isUndoAvailable() || setup.form.document()->textLength() != text.size())
            state.SkipWithError("not one undo step");
        state.ResumeTiming();
    }
    if (setup.form.document()->text() != text)
        state.SkipWithError("undo did not give the text back");
}

// The same replacement on the document alone, without a window: what the
// text document itself takes for the 50,252 lines written again.
void BM_ReplaceAllDocumentOnly(benchmark::State &state)
{
    const QString text = generatedHtml(documentSize);
    Document document;
    document.setText(text);
    SearchSubject subject(&document);
    const SearchPattern pattern({QStringLiteral("<td>"), false, false, false});
    const ReplacementTemplate replacement(QStringLiteral("<TD>"), pattern, document.lineBreakText());
    for (auto _ : state) {
        state.PauseTiming();
        const QStringView current = subject.text();
        state.ResumeTiming();
        const auto result = ReplaceAll::run(document, current, pattern, replacement, {0, current.size()});
        state.PauseTiming();
        if (result.count != 100503)
            state.SkipWithError("not every match replaced");
        document.undo();
        state.ResumeTiming();
    }
}

// "Найти далее" with a regular expression whose only match lies near the end.
void BM_FindNextRegex(benchmark::State &state, bool afterTyping)
{
    const auto [text, match] = generatedHtmlWithMatch(documentSize, QStringLiteral("<hr id=\"end\">"));
    ReplaceSetup setup(text, QStringLiteral("<hr id=\"(\\w+)\">"), QString(), true);
    setup.click("findNext");
    for (auto _ : state) {
        state.PauseTiming();
        setup.box->setSelStart(0);
        state.ResumeTiming();
        if (afterTyping)
            setup.box->insertText(0, QStringLiteral("x"));
        setup.click("findNext");
        state.PauseTiming();
        if (setup.box->selStart() != match + (afterTyping ? 1 : 0))
            state.SkipWithError("the match was not selected");
        if (afterTyping)
            setup.box->removeText(0, 1);
        state.ResumeTiming();
    }
}

// 2,000 pages of 50 KB, half of them Windows-1251, half UTF-8, in 20 folders.
struct PageFolder {
    QTemporaryDir dir;
    PageFolder()
    {
        const QString page = generatedHtml(50'000 - 40) + QStringLiteral("<p>Последняя строка</p>\r\n");
        const QByteArray cp1251 = QStringEncoder("windows-1251").encode(page);
        const QByteArray utf8 = page.toUtf8();
        for (int k = 0; k < 2000; ++k) {
            const QString folder = dir.filePath(QString::number(k % 20));
            QDir().mkpath(folder);
            QFile file(QStringLiteral("%1/page%2.html").arg(folder).arg(k));
            file.open(QIODevice::WriteOnly);
            file.write(k % 2 ? utf8 : cp1251);
        }
    }
};

const PageFolder &pages()
{
    static const PageFolder folder;
    return folder;
}

// From the start of the search until its summary arrives.
void BM_FindInFiles(benchmark::State &state, const QString &sought)
{
    const QString folder = pages().dir.path();
    FolderSearch search;
    qsizetype matches = 0;
    for (auto _ : state) {
        QEventLoop loop;
        const auto connection = QObject::connect(&search, &FolderSearch::finished,
                                                 [&](const FolderSearchSummary &summary) {
                                                     matches = summary.matches;
                                                     loop.quit();
                                                 });
        search.start(folder, SearchPattern({sought, false, false, false}));
        loop.exec();
        QObject::disconnect(connection);
    }
    state.counters["matches"] = double(matches);
}

// The same through the window, its list of 10,000 rows included.
void BM_FindInFilesWindow(benchmark::State &state)
{
    Form1 form;
    form.show();
    form.findChild<QAction *>(QStringLiteral("mnuFindInFiles"))->trigger();
    auto *window = form.findChild<FindInFiles *>();
    window->findChild<QLineEdit *>(QStringLiteral("folder"))->setText(pages().dir.path());
    window->findChild<QComboBox *>(QStringLiteral("findText"))->setEditText(QStringLiteral("ссылка"));
    auto *start = window->findChild<QPushButton *>(QStringLiteral("start"));
    for (auto _ : state) {
        start->click();
        while (!start->isEnabled())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_ReplaceAll, after_an_edit, false, false)
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_ReplaceAll, after_find_next, false, true)
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_ReplaceAll, highlighting_on, true, true)
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplaceAllDocumentOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_FindNextRegex, text_unchanged, false)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_FindNextRegex, after_typing, true)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_FindInFiles, one_match_a_page, QStringLiteral("Последняя"))
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_FindInFiles, 500_000_matches, QStringLiteral("ссылка"))
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FindInFilesWindow)->Unit(benchmark::kMillisecond)->Iterations(3);


TESSARIN_BENCHMARK_MAIN();
