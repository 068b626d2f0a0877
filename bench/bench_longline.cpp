#include "app/documentfiles.h"
#include "app/form1.h"
#include "core/document/document.h"
#include "editor/richtextbox.h"
#include "benchmain.h"
#include "documents.h"
#include "guards.h"
#include "keyboard.h"

#include <QElapsedTimer>
#include <QFile>

// A minified page of 10 MB, all on one line, in Windows-1251.
namespace {

QString longLineFile()
{
    const QString path = folder().filePath(QStringLiteral("oneline.html"));
    if (!QFile::exists(path))
        writeDocument(path, generatedOneLineHtml(10 << 20));
    return path;
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Handles the window's events until it has been idle for a while (no event
// took more than a few milliseconds, the caret's blinking included) with all
// of the document's text in, a minute at most; returns the milliseconds until
// its last busy moment, or -1 when it never came to rest.
qint64 untilIdle(const QElapsedTimer &clock, const Document &document)
{
    constexpr qint64 busyMs = 15;
    constexpr qint64 restMs = 1500;
    qint64 lastBusy = clock.elapsed();
    qint64 previous = lastBusy;
    while (clock.elapsed() - lastBusy < restMs) {
        if (clock.elapsed() > 60000)
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 now = clock.elapsed();
        // A text still coming in in steps keeps the window busy.
        if (now - previous > busyMs || document.isTakingText())
            lastBusy = now;
        previous = now;
    }
    return lastBusy;
}

// The window with the page open, at rest.
bool openAtRest(benchmark::State &state, Form1 &form, const QString &path)
{
    form.show();
    waitUntilActive(&form);
    QElapsedTimer clock;
    clock.start();
    return require(state, form.documentFiles()->openFile(path), QStringLiteral("not opened"))
           && require(state, untilIdle(clock, *form.document()) >= 0, QStringLiteral("the window never came to rest"))
           && require(state, !form.document()->isTakingText(), QStringLiteral("the text is not all in"));
}

} // namespace

// From the Open command until the window has the text and is at rest.
static void BM_OpenLongLineUntilIdle(benchmark::State &state)
{
    const QString path = longLineFile();
    for (auto _ : state) {
        Form1 form;
        form.show();
        waitUntilActive(&form);
        const PaintCount paints(form.richTextBox()->viewport());
        QElapsedTimer clock;
        clock.start();
        if (!require(state, form.documentFiles()->openFile(path), QStringLiteral("not opened")))
            break;
        const qint64 idle = untilIdle(clock, *form.document());
        if (!require(state, idle >= 0, QStringLiteral("the window never came to rest")))
            break;
        state.SetIterationTime(double(idle) / 1000);
        if (!require(state, form.document()->textLength() == QFile(path).size() && paints.count() > 0,
                     QStringLiteral("the whole text was not shown")))
            break;
    }
}
BENCHMARK(BM_OpenLongLineUntilIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// A key typed at the end of the line, until the view has painted it.
static void BM_KeyAtEndOfLongLine(benchmark::State &state)
{
    Form1 form;
    if (!openAtRest(state, form, longLineFile()) || !requireKeysTaken(state, form))
        return;
    pressKey(&form, Qt::Key_End, QString(), Qt::ControlModifier);
    RichTextBox *box = form.richTextBox();
    const qint32 lengthBefore = box->textLength();
    if (!require(state, box->selStart() == lengthBefore, QStringLiteral("the caret is not at the end")))
        return;
    const PaintCount paints(box->viewport());
    for (auto _ : state) {
        pressKey(&form, Qt::Key_X, QStringLiteral("x"));
        box->repaint();
        QCoreApplication::processEvents();
    }
    const auto typed = qint32(state.iterations());
    require(state, box->textLength() == lengthBefore + typed && form.document()->text().endsWith(QString(typed, u'x')),
            QStringLiteral("the keys did not go in at the end"));
    require(state, paints.count() >= state.iterations(), QStringLiteral("the keys were not painted"));
    form.document()->setModified(false);
}
BENCHMARK(BM_KeyAtEndOfLongLine)->Unit(benchmark::kMillisecond)->MinTime(2)->Repetitions(5)->ReportAggregatesOnly(true);

// The save command; the file is written again with every byte it had.
static void BM_SaveLongLine(benchmark::State &state)
{
    const QString saved = folder().filePath(QStringLiteral("oneline-saved.html"));
    QFile::remove(saved);
    QFile::copy(longLineFile(), saved);
    Form1 form;
    if (!openAtRest(state, form, saved))
        return;
    for (auto _ : state) {
        if (!require(state, form.documentFiles()->save(), QStringLiteral("not saved")))
            break;
    }
    require(state, bytesOf(saved) == bytesOf(longLineFile()), QStringLiteral("the file did not get its bytes back"));
}
BENCHMARK(BM_SaveLongLine)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

TESSARIN_BENCHMARK_MAIN();
