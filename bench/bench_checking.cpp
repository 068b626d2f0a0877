#include "app/form1.h"
#include "app/typingmarkupcheck.h"
#include "core/checking/markupfindingsmodel.h"
#include "core/checking/tidyrunner.h"
#include "core/document/document.h"
#include "core/settings/settings.h"
#include "editor/richtextbox.h"
#include "benchmain.h"
#include "documents.h"
#include "guards.h"
#include "keyboard.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QThreadPool>
#include <QTimer>

#include <ctime>

namespace {

// A 1 MB page as the check gets it: one LF for each line break.
QString checkedPage()
{
    return generatedHtml(1 << 20).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// A 10 MB page with a misspelt word on every other line.
QString misspeltPage()
{
    return generatedHtml(10 << 20).replace(QStringLiteral("Plain words"), QStringLiteral("Plain wrods"));
}

// A shown window holding a generated page, the caret in its middle.
struct ShownPage {
    Form1 form;
    RichTextBox *box = form.richTextBox();

    explicit ShownPage(const QString &text)
    {
        // Only the benchmarks of that check run it.
        checkWhileTyping(false);
        form.resize(1000, 700);
        form.show();
        box->setText(text);
        box->setSelStart(box->textLength() / 2);
        box->ensureCursorVisible();
        waitUntilActive(&form);
    }
    // The check as you type on (or off).
    void checkWhileTyping(bool on)
    {
        Settings::instance().markupWhileTyping.setValue(on);
        QCoreApplication::processEvents();
    }
    // A keystroke that changes the text, each undone by the next.
    void typeKey()
    {
        pressKey(&form, typed_ ? Qt::Key_Backspace : Qt::Key_A, typed_ ? QString() : QStringLiteral("a"));
        typed_ = !typed_;
        QCoreApplication::processEvents();
    }
    bool typed_ = false;
    QString markupCount() const
    {
        const auto *count = form.statusBar()->findChild<QLabel *>(QStringLiteral("lblMarkupCount"));
        return count ? count->text() : QString();
    }
    const QList<QTextEdit::ExtraSelection> &underlined() const { return box->marks(RichTextBox::MarkKind::Spelling); }
};

const QString checkRunningText = QStringLiteral("Проверка разметки…");

} // namespace

// The worker thread's part of "Проверить разметку".
static void BM_CheckMarkupOf1MB(benchmark::State &state)
{
    const QString text = checkedPage();
    std::size_t findings = 0;
    for (auto _ : state)
        findings = TidyRunner::check(text).size();
    require(state, findings > 0, QStringLiteral("nothing found"));
    state.counters["findings"] = double(findings);
}
BENCHMARK(BM_CheckMarkupOf1MB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The window's part when the findings come back: they become the panel's rows.
static void BM_ShowFindingsOf1MB(benchmark::State &state)
{
    const QString text = checkedPage();
    Document document;
    document.setText(text);
    const std::vector<MarkupFinding> findings = TidyRunner::check(text);
    MarkupFindingsModel model(&document);
    for (auto _ : state)
        model.setFindings(findings);
    require(state, !findings.empty() && model.rowCount() == int(findings.size()),
            QStringLiteral("%1 rows for %2 findings").arg(model.rowCount()).arg(findings.size()));
}
BENCHMARK(BM_ShowFindingsOf1MB)->Unit(benchmark::kMillisecond);

// F7 to the count in the status bar, as the user waits for it.
static void BM_F7ToCountOf1MB(benchmark::State &state)
{
    ShownPage page(generatedHtml(1 << 20));
    QAction *check = page.form.findChild<QAction *>("mnuCheckMarkup");
    for (auto _ : state) {
        check->trigger();
        if (!require(state, page.markupCount() == checkRunningText, QStringLiteral("the check did not start")))
            break;
        while (page.markupCount() == checkRunningText)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const QString count = page.markupCount();
    require(state, count.startsWith(QStringLiteral("Ошибок")) && count != QStringLiteral("Ошибок: 0, предупреждений: 0"),
            QStringLiteral("the count reads «%1»").arg(count));
}
BENCHMARK(BM_F7ToCountOf1MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// A keystroke while the 1 MB check runs: the check does not hold it up.
static void BM_KeystrokeWhileCheckingOf1MB(benchmark::State &state)
{
    ShownPage page(generatedHtml(1 << 20));
    if (!requireKeysTaken(state, page.form))
        return;
    page.form.findChild<QAction *>("mnuCheckMarkup")->trigger();
    const EditCount edits(page.form.document());
    bool type = true;
    for (auto _ : state) {
        pressKey(&page.form, type ? Qt::Key_A : Qt::Key_Backspace, type ? QStringLiteral("a") : QString());
        QCoreApplication::processEvents();
        type = !type;
    }
    require(state, edits.count() == state.iterations(), QStringLiteral("the keys did not reach the text"));
    // Each key typed meanwhile has the check start again on the new text.
    require(state, page.markupCount() == checkRunningText, QStringLiteral("the check ended while keys were typed"));
}
BENCHMARK(BM_KeystrokeWhileCheckingOf1MB)->Unit(benchmark::kMicrosecond)->UseRealTime();

namespace {

// The processor time the calling thread has taken, in seconds.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

bool workerBusy()
{
    return QThreadPool::globalInstance()->activeThreadCount() > 0;
}

// Waits without taking the processor, looking again every 10 ms.
void waitWhile(const std::function<bool()> &condition)
{
    QTimer tick;
    tick.start(10);
    while (condition())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

// The window's share of the check as you type of a 1 MB page (argument 1):
// the processor time of the window's thread from a keystroke, itself left
// out, through the pause and the check until the findings are drawn. It
// holds the copy of the text for the worker thread, taking the findings and
// drawing those in sight, besides the waiting, which the same wait with the
// check off (0) measures alone.
static void BM_TypingCheckWindowShareOf1MB(benchmark::State &state)
{
    const bool on = state.range(0) == 1;
    ShownPage page(generatedHtml(1 << 20));
    page.checkWhileTyping(on);
    if (!requireKeysTaken(state, page.form))
        return;
    // The caret's blinking would add the same to both.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    for (auto _ : state) {
        page.typeKey();
        const double start = threadSeconds();
        bool paused = false;
        QTimer::singleShot(TypingMarkupCheck::pause + 20, [&paused] { paused = true; });
        while (!paused)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        waitWhile(workerBusy);
        QCoreApplication::processEvents();
        state.SetIterationTime(threadSeconds() - start);
    }
    QApplication::setCursorFlashTime(flashTime);
    const auto marked = page.box->marks(RichTextBox::MarkKind::MarkupFindings).size();
    state.counters["marked"] = double(marked);
    require(state, (marked > 0) == on,
            on ? QStringLiteral("the check as you type marked nothing") : QStringLiteral("findings were marked with the check off"));
}
BENCHMARK(BM_TypingCheckWindowShareOf1MB)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("check")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

// A keystroke into a 1 MB page after a pause, while the check as you type
// runs in its thread (argument 1), and with that check off (0): the
// difference is how much the check holds the keystroke up.
static void BM_KeystrokeDuringTypingCheckOf1MB(benchmark::State &state)
{
    const bool on = state.range(0) == 1;
    ShownPage page(generatedHtml(1 << 20));
    page.checkWhileTyping(on);
    if (!requireKeysTaken(state, page.form))
        return;
    int during = 0;
    for (auto _ : state) {
        state.PauseTiming();
        waitWhile(workerBusy);
        page.typeKey();
        // The pause passes, and the check starts; with it off, the pause alone.
        const QDeadlineTimer pause(TypingMarkupCheck::pause + 20);
        waitWhile([&] { return on ? !workerBusy() : !pause.hasExpired(); });
        state.ResumeTiming();
        page.typeKey();
        during += workerBusy() ? 1 : 0;
    }
    state.counters["duringCheck"] = double(during);
    page.checkWhileTyping(true);
    require(state, (during > 0) == on,
            on ? QStringLiteral("no keystroke came while a check ran") : QStringLiteral("a check ran with the check off"));
}
BENCHMARK(BM_KeystrokeDuringTypingCheckOf1MB)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("check")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(20);

// A keystroke in the middle of a 10 MB page with a misspelt word on every
// other line, drawn, with spelling off and on (first argument 0, 1): the
// difference is what spelling adds, as each keystroke has the words in sight
// checked and the misspelt ones underlined. The caret is in markup (second
// argument 0) or inside a word (1), which each keystroke makes misspelt and
// correct again, so that its underline comes and goes.
static void BM_KeystrokeOf10MB(benchmark::State &state)
{
    const bool spelling = state.range(0) == 1;
    const bool inWord = state.range(1) == 1;
    // The page starts with spelling off, whatever the last one left on.
    Settings::instance().spelling.setValue(false);
    ShownPage page(misspeltPage());
    if (inWord)
        page.box->setSelStart(page.box->text().indexOf(QStringLiteral("Plain"), page.box->textLength() / 2) + 3);
    if (spelling)
        page.form.findChild<QAction *>("mnuSpelling")->trigger();
    QCoreApplication::processEvents();
    if (!requireKeysTaken(state, page.form))
        return;
    const QList<QTextEdit::ExtraSelection> &underlined = page.underlined();
    if (!require(state, underlined.isEmpty() != spelling,
                 spelling ? QStringLiteral("no word in sight is underlined") : QStringLiteral("words are underlined with spelling off")))
        return;
    const EditCount edits(page.form.document());
    qsizetype fewest = underlined.size();
    qsizetype most = underlined.size();
    // Underlined after the last key typed and after the last key that took it back.
    qsizetype afterTyped = 0;
    qsizetype afterTakenBack = 0;
    bool type = true;
    for (auto _ : state) {
        pressKey(&page.form, type ? Qt::Key_A : Qt::Key_Backspace, type ? QStringLiteral("a") : QString());
        QCoreApplication::processEvents();
        (type ? afterTyped : afterTakenBack) = underlined.size();
        fewest = std::min(fewest, underlined.size());
        most = std::max(most, underlined.size());
        type = !type;
    }
    require(state, edits.count() == state.iterations(), QStringLiteral("the keys did not reach the text"));
    if (spelling) {
        require(state, fewest > 0, QStringLiteral("a keystroke left no word underlined"));
        if (inWord && state.iterations() > 1)
            require(state, afterTyped == afterTakenBack + 1, QStringLiteral("the word typed in did not get its underline and lose it again"));
    } else {
        require(state, most == 0, QStringLiteral("words were underlined with spelling off"));
    }
    state.counters["underlined"] = double(fewest);
}
BENCHMARK(BM_KeystrokeOf10MB)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"spelling", "inWord"})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Turning spelling on with the end of a 10 MB page shown: the dictionaries
// are read, the whole page before the shown part is scanned once and the
// misspelt words in sight are underlined.
static void BM_SpellingOnAtEndOf10MB(benchmark::State &state)
{
    const QString text = misspeltPage();
    for (auto _ : state) {
        state.PauseTiming();
        // Else the page starts with spelling on, as the last one left it.
        Settings::instance().spelling.setValue(false);
        auto page = std::make_unique<ShownPage>(text);
        page->box->moveCursor(QTextCursor::End);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        page->form.findChild<QAction *>("mnuSpelling")->trigger();
        state.PauseTiming();
        if (!require(state, !page->underlined().isEmpty(), QStringLiteral("no word in sight is underlined")))
            break;
        page.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpellingOnAtEndOf10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

TESSARIN_BENCHMARK_MAIN();
