#include "benchmain.h"
#include "dialogs/replaceconfirmation.h"
#include "dialogs/replaceinfiles.h"
#include "generatedsite.h"
#include "stallwatch.h"

#include <QAbstractButton>
#include <QEventLoop>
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
        loop.exec();
        longestStall = std::max(longestStall, stalls.longestMs());
        forth = !forth;
    }
    if (!summary.startsWith(QStringLiteral("Заменено: ")))
        state.SkipWithError(qPrintable(summary));
    state.counters["pages"] = pageCount;
    state.counters["longest_stall_ms"] = double(longestStall);
}
BENCHMARK(BM_ReplaceInSite)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

} // namespace

TESSARIN_BENCHMARK_MAIN();
