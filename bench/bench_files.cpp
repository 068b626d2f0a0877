#include "app/documentfiles.h"
#include "app/form1.h"
#include "app/recoverycopy.h"
#include "app/statefolders.h"
#include "core/document/document.h"
#include "core/document/filesaver.h"
#include "core/document/recoveryrecord.h"
#include "core/markup/documentmarkup.h"
#include "core/document/programpath.h"
#include "editor/richtextbox.h"
#include "benchmain.h"
#include "colouringchoice.h"
#include "documents.h"
#include "guards.h"
#include "keyboard.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPushButton>
#include <QWebEngineView>

#include <chrono>

namespace {

// Windows-1251 HTML source of 10 MB, written once.
QString largeFile()
{
    const QString path = folder().filePath(QStringLiteral("10mb.html"));
    if (!QFile::exists(path))
        writeDocument(path, generatedHtml(10 << 20));
    return path;
}

// A whole page of 100 KB, its rows in a table, with the picture they show.
QString pageFile()
{
    const QString path = folder().filePath(QStringLiteral("page.html"));
    if (!QFile::exists(path)) {
        QFile::copy(programDataPath() + QStringLiteral("Sneg.gif"), folder().filePath(QStringLiteral("pic.gif")));
        writeDocument(path, QStringLiteral("<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" "
                                          "content=\"text/html; charset=windows-1251\">\r\n"
                                          "<title>Страница</title>\r\n</head>\r\n<body>\r\n<table>\r\n")
                               + generatedHtml(100 << 10)
                               + QStringLiteral("</table>\r\n</body>\r\n</html>"));
    }
    return path;
}

// Clicks Check2 and waits until the page has loaded.
bool previewAndWait(benchmark::State &state, Form1 &form)
{
    return requirePageLoaded(
        state,
        [&form] {
            form.findChild<QPushButton *>(QStringLiteral("Check2"))->click();
            return form.findChild<QWebEngineView *>();
        },
        QStringLiteral("Страница"));
}

} // namespace

static void BM_Open10MB(benchmark::State &state)
{
    const QString path = largeFile();
    Form1 form;
    form.show();
    const PaintCount paints(form.richTextBox()->viewport());
    for (auto _ : state) {
        if (!require(state, form.documentFiles()->openFile(path), QStringLiteral("not opened")))
            break;
        // Until the first paint: then the text can be edited.
        QCoreApplication::processEvents();
    }
    // One byte a character in Windows-1251.
    require(state, form.document()->textLength() == QFileInfo(path).size(), QStringLiteral("the text is not the file's"));
    require(state, paints.count() >= state.iterations(), QStringLiteral("the text was not painted after each opening"));
}
BENCHMARK(BM_Open10MB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Opening a 5 MB page until it is painted, with no colouring or with «Вся
// разметка» on; with no colouring, also with the markup model read whole,
// as the first part that asks for it reads it, to tell the colouring's own
// cost from the model's.
static void BM_Open5MBUntilPainted(benchmark::State &state)
{
    const bool wholeMarkup = state.range(0) != 0;
    const bool modelRead = state.range(1) != 0;
    const QString path = folder().filePath(QStringLiteral("5mb.html"));
    if (!QFile::exists(path))
        writeDocument(path, generatedHtml(5 << 20));
    Form1 form;
    form.show();
    waitUntilActive(&form);
    const ColouringChoice choice(form, wholeMarkup);
    if (wholeMarkup)
        form.findChild<QPushButton *>(QStringLiteral("Check1"))->click();
    const PaintCount paints(form.richTextBox()->viewport());
    for (auto _ : state) {
        if (!require(state, form.documentFiles()->openFile(path), QStringLiteral("not opened")))
            break;
        QCoreApplication::processEvents();
        if (modelRead)
            benchmark::DoNotOptimize(form.markup()->model().tagCount());
        state.PauseTiming();
        const bool coloured = wholeMarkup ? requireMarkupColouring(state, form)
                                          : require(state, form.richTextBox()->colorAt(0) == 0, QStringLiteral("coloured"));
        state.ResumeTiming();
        if (!coloured)
            break;
    }
    require(state, form.document()->textLength() == QFileInfo(path).size(), QStringLiteral("the text is not the file's"));
    require(state, paints.count() >= state.iterations(), QStringLiteral("the text was not painted after each opening"));
}
BENCHMARK(BM_Open5MBUntilPainted)->ArgNames({"wholeMarkup", "modelRead"})->Args({0, 0})->Args({0, 1})->Args({1, 0})->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The save command, synced to disk. A file's first save in a run keeps the
// file as it was as its backup; the saves timed come after it and keep none.
static void BM_Save10MB(benchmark::State &state)
{
    // A file of its own, which each save replaces.
    const QString saved = folder().filePath(QStringLiteral("saved.html"));
    QFile::remove(saved);
    QFile::copy(largeFile(), saved);
    Form1 form;
    form.documentFiles()->openFile(saved);
    if (!require(state, form.documentFiles()->save(), QStringLiteral("not saved")))
        return;
    const QDateTime firstSaved = QFileInfo(saved).lastModified();
    for (auto _ : state) {
        if (!require(state, form.documentFiles()->save(), QStringLiteral("not saved")))
            break;
    }
    const qint64 size = QFileInfo(largeFile()).size();
    require(state, QFileInfo(saved).size() == size && QFileInfo(saved).lastModified() > firstSaved,
            QStringLiteral("the file was not written again whole"));
    const QString backup = FileSaver({true, StateFolders::backups()}).backupPath(saved);
    require(state, QFileInfo(backup).size() == size, QStringLiteral("no backup of the file as it was"));
}
BENCHMARK(BM_Save10MB)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// Of that, the bytes of the file from the text document.
static void BM_EncodeDocument10MB(benchmark::State &state)
{
    Form1 form;
    form.documentFiles()->openFile(largeFile());
    QByteArray bytes;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = form.document()->fileBytes(form.document()->format()));
    require(state, bytes.size() == QFileInfo(largeFile()).size(), QStringLiteral("not the file's bytes"));
}
BENCHMARK(BM_EncodeDocument10MB)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// A keystroke in a 10 MB document, alone and when it triggers the recovery
// copy: then it also waits for the longest step of the copy between events
// (the file itself is written in the background).
static double elapsedMs(const std::chrono::steady_clock::time_point &since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

static void BM_Keystroke10MB(benchmark::State &state)
{
    Form1 form;
    form.show();
    waitUntilActive(&form);
    form.documentFiles()->openFile(largeFile());
    QCoreApplication::processEvents();
    if (!requireKeysTaken(state, form))
        return;
    RecoveryCopy *copy = form.recoveryCopy();
    const qint64 before = form.document()->textLength();
    const bool takeCopy = state.range(0) != 0;
    double longestStep = 0;
    double wholeCopy = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        pressKey(&form, Qt::Key_X, QStringLiteral("x"));
        if (takeCopy)
            copy->take();
        double cost = elapsedMs(start);
        const auto copyStart = std::chrono::steady_clock::now();
        double stepMax = 0;
        while (copy->isTaking()) {
            start = std::chrono::steady_clock::now();
            QCoreApplication::processEvents();
            stepMax = std::max(stepMax, elapsedMs(start));
        }
        wholeCopy = std::max(wholeCopy, elapsedMs(copyStart));
        longestStep = std::max(longestStep, stepMax);
        state.SetIterationTime((cost + stepMax) / 1000);
        RecoveryCopy::waitForWrites();
    }
    require(state, form.document()->textLength() == before + qint64(state.iterations()),
            QStringLiteral("the keys did not reach the text"));
    if (takeCopy) {
        QFile written(copy->filePath());
        const auto record = written.open(QIODevice::ReadOnly) ? RecoveryRecord::parse(written.readAll()) : std::nullopt;
        require(state, record && record->text.size() == form.document()->textLength(),
                QStringLiteral("the recovery copy does not hold the text typed"));
    } else {
        require(state, copy->filePath().isEmpty(), QStringLiteral("a recovery copy was taken"));
    }
    state.counters["longest_step_ms"] = longestStep;
    state.counters["whole_copy_ms"] = wholeCopy;
    form.document()->setModified(false);
}
BENCHMARK(BM_Keystroke10MB)->ArgName("recoveryCopy")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The first preview in the process, engine start included: runs once.
static void BM_FirstPreview100KB(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Form1 form;
        form.show();
        form.documentFiles()->openFile(pageFile());
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!previewAndWait(state, form))
            break;
    }
}
BENCHMARK(BM_FirstPreview100KB)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_SecondPreview100KB(benchmark::State &state)
{
    Form1 form;
    form.show();
    form.documentFiles()->openFile(pageFile());
    if (!previewAndWait(state, form))
        return;
    QPushButton *check2 = form.findChild<QPushButton *>(QStringLiteral("Check2"));
    for (auto _ : state) {
        state.PauseTiming();
        check2->click(); // back to the source
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!previewAndWait(state, form))
            break;
    }
}
BENCHMARK(BM_SecondPreview100KB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

TESSARIN_BENCHMARK_MAIN();
