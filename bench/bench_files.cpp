#include "app/documentfiles.h"
#include "app/form1.h"
#include "core/document/document.h"
#include "core/document/documentcodec.h"
#include "core/document/programpath.h"
#include "editor/richtextbox.h"
#include "benchmain.h"
#include "documents.h"

#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebEngineView>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

void writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(DocumentCodec::encode(text, {}));
}

// Windows-1251 HTML source of 10 MB, written once.
QString largeFile()
{
    const QString path = folder().filePath(QStringLiteral("10mb.html"));
    if (!QFile::exists(path))
        writeFile(path, generatedHtml(10 << 20));
    return path;
}

// A whole page of 100 KB, its rows in a table, with the picture they show.
QString pageFile()
{
    const QString path = folder().filePath(QStringLiteral("page.html"));
    if (!QFile::exists(path)) {
        QFile::copy(programDataPath() + QStringLiteral("Sneg.gif"), folder().filePath(QStringLiteral("pic.gif")));
        writeFile(path, QStringLiteral("<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" "
                                       "content=\"text/html; charset=windows-1251\">\r\n"
                                       "<title>Страница</title>\r\n</head>\r\n<body>\r\n<table>\r\n")
                            + generatedHtml(100 << 10)
                            + QStringLiteral("</table>\r\n</body>\r\n</html>"));
    }
    return path;
}

// Clicks Check2 and waits until the page has loaded.
void previewAndWait(Form1 &form)
{
    form.findChild<QPushButton *>(QStringLiteral("Check2"))->click();
    QEventLoop loop;
    QObject::connect(form.findChild<QWebEngineView *>(), &QWebEngineView::loadFinished, &loop,
                     &QEventLoop::quit);
    loop.exec();
}

} // namespace

static void BM_Open10MB(benchmark::State &state)
{
    const QString path = largeFile();
    Form1 form;
    form.show();
    for (auto _ : state) {
        form.documentFiles()->openFile(path);
        // Until the first paint: then the text can be edited.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_Open10MB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_Save10MB(benchmark::State &state)
{
    Form1 form;
    form.documentFiles()->openFile(largeFile());
    form.document()->setPathik(folder().filePath(QStringLiteral("saved.html")));
    for (auto _ : state)
        form.documentFiles()->save();
}
BENCHMARK(BM_Save10MB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
        previewAndWait(form);
    }
}
BENCHMARK(BM_FirstPreview100KB)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_SecondPreview100KB(benchmark::State &state)
{
    Form1 form;
    form.show();
    form.documentFiles()->openFile(pageFile());
    previewAndWait(form);
    QPushButton *check2 = form.findChild<QPushButton *>(QStringLiteral("Check2"));
    for (auto _ : state) {
        state.PauseTiming();
        check2->click(); // back to the source
        QCoreApplication::processEvents();
        state.ResumeTiming();
        previewAndWait(form);
    }
}
BENCHMARK(BM_SecondPreview100KB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

TESSARIN_BENCHMARK_MAIN();
