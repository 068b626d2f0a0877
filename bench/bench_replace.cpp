/*
 * Times replacing and searching at large sizes, twice over: through the windows, by pressing their
 * buttons and reading their labels, and on the classes beneath them, so that the two figures can
 * be set side by side. Each benchmark compares its result with a known count or position, so that
 * a run that did the wrong work does not pass for a fast one. The benchmarks that edit a document
 * restore it with the timer paused, because the next turn expects the same matches in the same
 * places. The two folder searches read one shared set of pages, written at first use.
 */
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
#include "guards.h"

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
#include <QTreeWidget>

namespace {

// The count 100503 written out in the checks below belongs to this size; another size needs
// another count there.
constexpr qsizetype documentSize = 10'000'000;

// A shown main window with a 10 MB document and its Replace window open.
struct ReplaceSetup {
    // Has to stay above box, whose initialiser asks the form for its text box.
    Form1 form;
    RichTextBox *box = form.richTextBox();
    Replace *window = nullptr;

    ReplaceSetup(const QString &text, const QString &sought, const QString &replacement, bool regex)
    {
        form.show();
        box->setText(text);
        box->setSelStart(0);
        form.findChild<QAction *>(QStringLiteral("mnuReplace"))->trigger();
        // Looked up once the action has run, since the window must exist by then. It is found
        // among the form's descendants and is not deleted here.
        window = form.findChild<Replace *>();
        window->findChild<QCheckBox *>(QStringLiteral("regularExpression"))->setChecked(regex);
        window->findChild<QComboBox *>(QStringLiteral("findText"))->setEditText(sought);
        window->findChild<QComboBox *>(QStringLiteral("replaceText"))->setEditText(replacement);
        // Lets work queued by the setup finish here, so that it does not fall into the first timed
        // press.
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
    if (highlighting) {
        setup.form.findChild<QPushButton *>(QStringLiteral("Check1"))->click();
        // Colouring is confirmed before the loop; otherwise the highlighting figure could be that
        // of plain text.
        if (!requireTagColouring(state, setup.form))
            return;
    }
    Document *document = setup.form.document();
    for (auto _ : state) {
        state.PauseTiming();
        setup.box->setSelStart(0);
        // A search just before the press leaves the first match selected. Without it, the last
        // thing done to the text is the setup or the undo of the turn before.
        if (afterFindNext)
            setup.click("findNext");
        QCoreApplication::processEvents();
        state.ResumeTiming();
        setup.click("replaceAll");
        // Still timed, so events the replacement has queued count towards its cost.
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (!require(state, setup.status() == QStringLiteral("Заменено: 100503"),
                     QStringLiteral("the status reads «%1»").arg(setup.status())))
            break;
        document->undo();
        // One undo has to use up the whole history: a replacement recorded as two steps would
        // leave another undo available.
        if (!require(state, !document->isUndoAvailable() && setup.form.document()->textLength() == text.size(),
                     QStringLiteral("not one undo step")))
            break;
        // The timer must be running when a turn ends, because the next one begins by pausing it.
        state.ResumeTiming();
    }
    // "<TD>" is as long as "<td>", so only comparing the text itself, case included, tells
    // restored tags from replaced ones.
    require(state, setup.form.document()->text() == text, QStringLiteral("undo did not give the text back"));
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
        // The view does not own its characters, and both the replacement and the undo change the
        // document, so it is taken afresh each turn.
        const QStringView current = subject.text();
        state.ResumeTiming();
        const auto result = ReplaceAll::run(document, current, pattern, replacement, {0, current.size()});
        state.PauseTiming();
        if (!require(state, result.count == 100503, QStringLiteral("%1 matches replaced").arg(result.count)))
            break;
        document.undo();
        state.ResumeTiming();
    }
}

// "Найти далее" with a regular expression whose only match lies near the end.
void BM_FindNextRegex(benchmark::State &state, bool afterTyping)
{
    const QString tag = QStringLiteral("<hr id=\"end\">");
    const auto [text, match] = generatedHtmlWithMatch(documentSize, tag);
    ReplaceSetup setup(text, QStringLiteral("<hr id=\"(\\w+)\">"), QString(), true);
    // An untimed first search, so that what is done only once is not counted.
    setup.click("findNext");
    for (auto _ : state) {
        state.PauseTiming();
        // Back to the top, or the search would start from the match selected in the turn before.
        setup.box->setSelStart(0);
        state.ResumeTiming();
        // Inside the timing, so the figure is for the edit and the search after it. Each turn's
        // search thus meets a text that has just changed.
        if (afterTyping)
            setup.box->insertText(0, QStringLiteral("x"));
        setup.click("findNext");
        state.PauseTiming();
        // The typed letter moves the match along by one: a match at 9,000,000 is expected at
        // 9,000,001, still 13 characters long.
        if (!require(state, setup.box->selStart() == match + (afterTyping ? 1 : 0) && setup.box->selLength() == tag.size(),
                     QStringLiteral("the match was not selected")))
            break;
        if (afterTyping)
            setup.box->removeText(0, 1);
        state.ResumeTiming();
    }
}

// 2,000 pages of 50 KB, half of them Windows-1251, half UTF-8, in 20 folders.
struct PageFolder {
    static constexpr int pageCount = 2000;
    QTemporaryDir dir;
    // The 49,960 asked of the generator and this line of 25 characters make up the 50 KB. All the
    // files hold this same text, so the matches of one page times 2,000 are the matches of the
    // folder.
    const QString page = generatedHtml(50'000 - 40) + QStringLiteral("<p>Последняя строка</p>\r\n");

    // The matches of a text in all the pages, its case ignored.
    qsizetype matchesOf(const QString &sought) const { return page.count(sought, Qt::CaseInsensitive) * pageCount; }

    PageFolder()
    {
        const QByteArray cp1251 = QStringEncoder("windows-1251").encode(page);
        const QByteArray utf8 = page.toUtf8();
        for (int k = 0; k < pageCount; ++k) {
            const QString folder = dir.filePath(QString::number(k % 20));
            // As 20 is even, a folder's pages share one encoding: page 27 goes to folder 7 as
            // UTF-8, and so do 7, 47 and the rest of that folder's 100 pages.
            QDir().mkpath(folder);
            QFile file(QStringLiteral("%1/page%2.html").arg(folder).arg(k));
            file.open(QIODevice::WriteOnly);
            file.write(k % 2 ? utf8 : cp1251);
        }
    }
};

const PageFolder &pages()
{
    // Built at the first call and kept until the program ends, when the temporary folder is
    // removed. Callers ask for it before their loops, so writing the files is not timed.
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
        // Connected before the search starts, so that its end cannot be missed. The summary has to
        // arrive while exec is running, as a quit before that has no effect.
        const auto connection = QObject::connect(&search, &FolderSearch::finished,
                                                 [&](const FolderSearchSummary &summary) {
                                                     matches = summary.matches;
                                                     loop.quit();
                                                 });
        search.start(folder, SearchPattern({sought, false, false, false}));
        loop.exec();
        // The lambda refers to this turn's loop, which is about to go; left connected, it would be
        // called again in the next turn with a dead reference.
        QObject::disconnect(connection);
    }
    // QString::count also counts overlapping matches, so the expected number suits texts that
    // cannot overlap themselves, as is so for both used here.
    require(state, matches == pages().matchesOf(sought), QStringLiteral("%1 matches found").arg(matches));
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
    const QString sought = QStringLiteral("ссылка");
    window->findChild<QComboBox *>(QStringLiteral("findText"))->setEditText(sought);
    auto *start = window->findChild<QPushButton *>(QStringLiteral("start"));
    const auto *results = window->findChild<QTreeWidget *>(QStringLiteral("results"));
    const auto *summary = window->findChild<QLabel *>(QStringLiteral("statusLine"));
    for (auto _ : state) {
        start->click();
        // The disabled button is the sign of a running search. If it were still enabled, the wait
        // below would end at once and time nothing.
        if (!require(state, !start->isEnabled(), QStringLiteral("the search did not start")))
            break;
        // Sleeps until events come instead of spinning, so the wait takes little processor time
        // from the search.
        while (!start->isEnabled())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // The list stops at listedMatches while the label gives the full number. The comma in the
    // expected text ends that number, so 500 cannot pass for 50.
    require(state, results->topLevelItemCount() == FolderSearch::listedMatches
                       && summary->text().startsWith(QStringLiteral("Совпадений: %1,").arg(pages().matchesOf(sought))),
            summary->text());
}

} // namespace

// The two flags are highlighting and afterFindNext, in that order. The fixed count bounds the run,
// since the untimed undo of each turn comes on top of the time reported.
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
