#include "benchmain.h"
#include "dialogs/linkauditwindow.h"
#include "dialogs/recodewindow.h"
#include "dialogs/replaceconfirmation.h"
#include "dialogs/replaceinfiles.h"
#include "generatedsite.h"
#include "guards.h"
#include "stallwatch.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QWidget>

namespace {

constexpr int pageCount = 2000;
constexpr qsizetype pageSize = 50'000;

// Confirms every list of files to replace in as soon as it shows.
class ConfirmAll
{
public:
    ConfirmAll()
    {
        QObject::connect(&poll_, &QTimer::timeout, [] {
            if (auto *confirmation = qobject_cast<ReplaceConfirmation *>(QApplication::activeModalWidget()))
                confirmation->findChild<QAbstractButton *>(QStringLiteral("replaceButton"))->click();
        });
        poll_.start(5);
    }

private:
    QTimer poll_;
};

// Whether the status line came to say so within a minute; a timer wakes
// the wait when nothing else does.
bool statusComes(QLabel *status, const QString &start)
{
    QTimer wake;
    wake.start(100);
    QElapsedTimer waited;
    waited.start();
    while (!status->text().startsWith(start) && waited.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return status->text().startsWith(start);
}

// «Заменить во всех» over the site, from the press to the last file written:
// the count on the worker threads, the list confirmed, every page written
// with its backup. Each round puts the text of the last one back.
void BM_ReplaceInSite(benchmark::State &state)
{
    const QString site = generatedSite(pageCount, pageSize);
    QWidget window;
    ReplaceInFiles replace([] { return std::vector<EditorHost *>(); }, folder().filePath(QStringLiteral("backups")),
                           &window);
    const ConfirmAll confirm;
    QString summary;
    QEventLoop loop;
    QObject::connect(&replace, &ReplaceInFiles::finished, [&](const QString &text, const QStringList &failures) {
        summary = failures.isEmpty() ? text : failures.first();
        loop.quit();
    });
    bool forth = true;
    qint64 longestStall = 0;
    for (auto _ : state) {
        const StallWatch stalls;
        const SearchPattern pattern({forth ? QStringLiteral("мир") : QStringLiteral("свет"), true, false, false});
        replace.start(site, pattern, forth ? QStringLiteral("свет") : QStringLiteral("мир"));
        QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
        loop.exec();
        longestStall = std::max(longestStall, stalls.longestMs());
        forth = !forth;
    }
    require(state, summary.contains(QStringLiteral(", записано файлов: %1.").arg(pageCount)), summary);
    state.counters["pages"] = pageCount;
    state.counters["longest_stall_ms"] = double(longestStall);
}
BENCHMARK(BM_ReplaceInSite)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

// The link audit of the site in its window, from the start to the findings
// listed: every page and style sheet read and its links checked.
void BM_LinkAuditOfSite(benchmark::State &state)
{
    const QString site = generatedSite(pageCount, pageSize);
    QWidget owner;
    LinkAuditWindow window([] { return std::vector<EditorHost *>(); }, folder().filePath(QStringLiteral("backups")),
                           &owner);
    auto *status = window.findChild<QLabel *>(QStringLiteral("statusLine"));
    qint64 longestStall = 0;
    for (auto _ : state) {
        const StallWatch stalls;
        window.check(site);
        if (!require(state, statusComes(status, QStringLiteral("Проверено файлов")), status->text()))
            break;
        longestStall = std::max(longestStall, stalls.longestMs());
    }
    // On each page its two broken links, and its background named in Cyrillic
    // letters not encoded; the wrong case of a page named in them has no fix.
    require(state,
            status->text() == QStringLiteral("Проверено файлов: %1, найдено: %2, можно исправить: %3.")
                                  .arg(pageCount + 2)
                                  .arg(pageCount * 3)
                                  .arg(pageCount + pageCount * 3 / 4),
            status->text());
    state.counters["pages"] = pageCount;
    state.counters["longest_stall_ms"] = double(longestStall);
}
BENCHMARK(BM_LinkAuditOfSite)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

// A copy of the generated site in a folder of its own, never converted before.
QString freshCopyOf(const QString &site, int round)
{
    const QString copy = folder().filePath(QStringLiteral("copy-%1").arg(round));
    QDirIterator it(site, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = copy + u'/' + QDir(site).relativeFilePath(from);
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::copy(from, to);
    }
    return copy;
}

// "Перекодировать сайт…" of a Windows-1251 site into UTF-8 in its window,
// from the dry run to the last file written with its backup and the record
// to put it back from. Each round a fresh copy of the site.
void BM_RecodeSite(benchmark::State &state)
{
    const QString site = generatedSite(pageCount, pageSize);
    QWidget owner;
    RecodeWindow window([] { return std::vector<EditorHost *>(); }, folder().filePath(QStringLiteral("backups")),
                        folder().filePath(QStringLiteral("recodings")), &owner);
    auto *status = window.findChild<QLabel *>(QStringLiteral("statusLine"));
    auto *dryRun = window.findChild<QAbstractButton *>(QStringLiteral("dryRun"));
    auto *recode = window.findChild<QAbstractButton *>(QStringLiteral("recode"));
    qint64 longestStall = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = freshCopyOf(site, round++);
        window.showFor(copy);
        state.ResumeTiming();
        const StallWatch stalls;
        dryRun->click();
        if (!require(state, statusComes(status, QStringLiteral("Файлов: ")), status->text()))
            break;
        recode->click();
        if (!require(state, statusComes(status, QStringLiteral("Перекодировано файлов: ")), status->text()))
            break;
        longestStall = std::max(longestStall, stalls.longestMs());
    }
    require(state, status->text() == QStringLiteral("Перекодировано файлов: %1.").arg(pageCount), status->text());
    state.counters["pages"] = pageCount;
    state.counters["longest_stall_ms"] = double(longestStall);
}
BENCHMARK(BM_RecodeSite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

TESSARIN_BENCHMARK_MAIN();
