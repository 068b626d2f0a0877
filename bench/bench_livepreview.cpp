// The page beside the source: what it adds to a keystroke, how long the
// refresh keeps the window busy, and how soon a typed letter is painted on
// the page.

#include "app/form1.h"
#include "core/document/document.h"
#include "core/preview/sourcetags.h"
#include "editor/richtextbox.h"
#include "preview/livepreview.h"
#include "benchmain.h"
#include "documents.h"
#include "keyboard.h"

#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QImage>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

namespace {

using namespace Qt::StringLiterals;

// A whole page of about the size, its first paragraph at the top.
QString pageOf(qsizetype size)
{
    return u"<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" "
           "content=\"text/html; charset=windows-1251\">\r\n<title>Страница</title>\r\n"
           "</head>\r\n<body>\r\n<p id=first>Первый абзац</p>\r\n<table>\r\n"_s
           + generatedHtml(size) + u"</table>\r\n</body>\r\n</html>"_s;
}

// A shown window with the page in the document's folder, with its picture.
struct Window {
    explicit Window(qsizetype size)
    {
        QFile::copy(form.ProgramPath + u"Sneg.gif"_s, folder.filePath(u"pic.gif"_s));
        form.document()->setPathik(folder.filePath(u"page.html"_s));
        form.richTextBox()->setText(pageOf(size));
        form.show();
        waitUntilActive(&form);
    }
    ~Window() { form.document()->setModified(false); }

    QWebEngineView *live() const
    {
        return form.findChild<QSplitter *>(u"documentArea"_s)->findChild<QWebEngineView *>();
    }
    // Puts the page beside the source, as the toolbar toggle does, and waits for it.
    void showSplit()
    {
        form.findChild<QPushButton *>(u"Check3"_s)->click();
        QEventLoop loop;
        QObject::connect(live(), &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The key goes to the window, and on to the surface, which has the focus.
    void typeX() { pressKey(&form, Qt::Key_X, u"x"_s); }

    QTemporaryDir folder;
    Form1 form;
};

// The strip at the top of the view where the first paragraph is; the rest
// of the page may still be painting pictures.
QImage topOf(QWebEngineView *view)
{
    return view->grab(QRect(0, 0, view->width(), 40)).toImage();
}

// Until the view shows something else there.
void waitForPaint(QWebEngineView *view, const QImage &before)
{
    while (topOf(view) == before)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

// A letter typed in the middle of a 1 MB document, with the window painted;
// the argument puts the page beside the source.
static void BM_Keystroke1MB(benchmark::State &state)
{
    Window window(1 << 20);
    if (state.range(0))
        window.showSplit();
    RichTextBox *box = window.form.richTextBox();
    box->setSelStart(box->textLength() / 2);
    for (auto _ : state) {
        window.typeX();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_Keystroke1MB)->ArgName("beside")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// From the last keystroke to the changed page painted, less the pause after
// typing; the size is the page's.
static void BM_TypedToPainted(benchmark::State &state)
{
    Window window(state.range(0) << 10);
    window.showSplit();
    RichTextBox *box = window.form.richTextBox();
    box->setSelStart(int(box->text().indexOf(u"Первый абзац"_s)));
    QWebEngineView *view = window.live();
    for (auto _ : state) {
        const QImage before = topOf(view);
        QElapsedTimer clock;
        clock.start();
        window.typeX();
        waitForPaint(view, before);
        const double seconds = clock.nsecsElapsed() / 1e9 - LivePreview::typingPauseMs / 1e3;
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_TypedToPainted)->ArgName("KB")->Arg(100)->Arg(1024)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

// What a refresh costs the window itself before the engine takes over: the
// tags found and the bytes made.
static void BM_ScanTags1MB(benchmark::State &state)
{
    Window window(1 << 20);
    const QString raw = window.form.document()->rawText();
    for (auto _ : state)
        benchmark::DoNotOptimize(SourceTags::scan(raw));
}
BENCHMARK(BM_ScanTags1MB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Each keystroke moves the tags after it.
static void BM_AdjustTags1MB(benchmark::State &state)
{
    Window window(1 << 20);
    SourceTags tags = SourceTags::scan(window.form.document()->rawText());
    for (auto _ : state)
        tags.adjust(1000, 0, 1);
}
BENCHMARK(BM_AdjustTags1MB)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

TESSARIN_BENCHMARK_MAIN();
