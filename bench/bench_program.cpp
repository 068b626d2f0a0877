// The real program started as a user starts it, under the platform the
// benchmark runs on: the time until it is idle and its peak memory, with no
// file and with pages of 5 MB and 100 MB.

#include "benchmain.h"
#include "documents.h"
#include "guards.h"
#include "programprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// No CPU time at all for this long means idle: waiting, the program wakes
// for nothing.
constexpr qint64 quietNs = 300'000'000;
// A program not idle by then has failed.
constexpr qint64 patienceNs = 60'000'000'000;

// A Windows-1251 page of about size bytes, written once.
QString pageOf(qsizetype size)
{
    const QString path = folder().filePath(QStringLiteral("page%1.html").arg(size));
    if (!QFile::exists(path))
        writeDocument(path, generatedHtml(size));
    return path;
}

// The bytes a process has read from files and pipes.
qint64 bytesRead(qint64 pid)
{
    QFile io(QStringLiteral("/proc/%1/io").arg(pid));
    io.open(QIODevice::ReadOnly);
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return 0;
}

double peakMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

void startToIdle(benchmark::State &state, const QString &file)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tessarin");
    double peak = 0;
    for (auto _ : state) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        process.start(program, file.isEmpty() ? QStringList() : QStringList{file});
        if (!require(state, process.waitForStarted(), QStringLiteral("not started: %1").arg(process.errorString())))
            break;
        qint64 used = -1;
        qint64 lastBusy = 0;
        while (clock.nsecsElapsed() - lastBusy < quietNs && clock.nsecsElapsed() < patienceNs) {
            const qint64 now = cpuNs(process.processId());
            if (now != used) {
                used = now;
                lastBusy = clock.nsecsElapsed();
            }
            // The process's end is only seen here, not by its state alone.
            if (process.waitForFinished(5))
                break;
        }
        const bool idle = process.state() == QProcess::Running && clock.nsecsElapsed() - lastBusy >= quietNs;
        peak = peakMiB(process.processId());
        const qint64 read = bytesRead(process.processId());
        state.SetIterationTime(double(lastBusy) / 1e9);
        process.kill();
        process.waitForFinished();
        if (!require(state, idle, QStringLiteral("the program ended or never became idle"))
            || !require(state, read >= QFileInfo(file).size(), QStringLiteral("the program did not read its file")))
            break;
    }
    state.counters["peak_MiB"] = peak;
}

} // namespace

static void BM_StartNoFileToIdle(benchmark::State &state)
{
    startToIdle(state, {});
}
BENCHMARK(BM_StartNoFileToIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

static void BM_Start5MBPageToIdle(benchmark::State &state)
{
    startToIdle(state, pageOf(5 << 20));
}
BENCHMARK(BM_Start5MBPageToIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

static void BM_Start100MBPageToIdle(benchmark::State &state)
{
    startToIdle(state, pageOf(100 << 20));
}
BENCHMARK(BM_Start100MBPageToIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

TESSARIN_BENCHMARK_MAIN();
