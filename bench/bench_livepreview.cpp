// The page beside the source: what it adds to a keystroke, and how soon a
// typed letter is painted on the page.

#include "app/form1.h"
#include "core/document/document.h"
#include "core/markup/documentmarkup.h"
#include "core/preview/pagefollower.h"
#include "core/preview/sourcetags.h"
#include "editor/richtextbox.h"
#include "preview/livepreview.h"
#include "benchmain.h"
#include "documents.h"
#include "guards.h"
#include "keyboard.h"

#include <QElapsedTimer>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>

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
    bool showSplit(benchmark::State &state)
    {
        return requirePageLoaded(
            state,
            [this] {
                form.findChild<QPushButton *>(u"Check3"_s)->click();
                return live();
            },
            title);
    }
    // The key goes to the window, and on to the surface, which has the focus.
    void typeX() { pressKey(&form, Qt::Key_X, u"x"_s); }

    static inline const QString title = u"Страница"_s;
    QTemporaryDir folder;
    Form1 form;
};

// The strip at the top of the view where the first paragraph is; the rest
// of the page may still be painting pictures.
QImage topOf(QWebEngineView *view)
{
    return view->grab(QRect(0, 0, view->width(), 40)).toImage();
}

// One colour all over, as the view is between the old page and the new one.
bool isBlank(const QImage &image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    const QRgb first = pixels.pixel(0, 0);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        if (std::any_of(line, line + pixels.width(), [first](QRgb pixel) { return pixel != first; }))
            return false;
    }
    return true;
}

// Until the view shows another page there; false when it does not within
// ten seconds.
bool waitForPaint(QWebEngineView *view, const QImage &before)
{
    const QDeadlineTimer patience(10'000);
    for (QImage shown = topOf(view); shown == before || isBlank(shown); shown = topOf(view)) {
        if (patience.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The strip once it has stayed as it is for a tenth of a second (ten seconds
// at most), so that what a page paints after it has loaded is not taken for
// the next one.
QImage settledTopOf(QWebEngineView *view)
{
    const QDeadlineTimer patience(10'000);
    QImage shown = topOf(view);
    for (QImage last; (shown != last || isBlank(shown)) && !patience.hasExpired(); shown = topOf(view)) {
        last = shown;
        QEventLoop pause;
        QTimer::singleShot(100, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return shown;
}

// The text of the page's first paragraph; null when the page does not tell.
QString firstParagraph(QWebEngineView *view)
{
    QString text;
    QEventLoop loop;
    view->page()->runJavaScript(u"document.getElementById('first').textContent"_s, [&](const QVariant &result) {
        text = result.toString();
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    return text;
}

// Whether the page holds the text, in its text or its tags; false when the
// page does not tell.
bool pageHolds(QWebEngineView *view, const QString &text)
{
    bool holds = false;
    QEventLoop loop;
    view->page()->runJavaScript(u"document.documentElement.outerHTML.includes(%1)"_s.arg(u'"' + text + u'"'),
                                [&](const QVariant &result) {
                                    holds = result.toBool();
                                    loop.quit();
                                });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    return holds;
}

} // namespace

// A letter typed in the middle of a 1 MB document, with the window painted;
// the argument puts the page beside the source.
static void BM_Keystroke1MB(benchmark::State &state)
{
    Window window(1 << 20);
    const bool beside = state.range(0) != 0;
    if (beside && !window.showSplit(state))
        return;
    RichTextBox *box = window.form.richTextBox();
    // In a paragraph's text.
    box->setSelStart(qint32(box->text().indexOf(u"Plain words"_s, box->textLength() / 2)) + 6);
    if (!requireKeysTaken(state, window.form))
        return;
    const qint32 lengthBefore = box->textLength();
    for (auto _ : state) {
        window.typeX();
        QCoreApplication::processEvents();
    }
    require(state, box->textLength() == lengthBefore + qint32(state.iterations()), u"the keys did not reach the text"_s);
    // The page beside shows what was typed.
    const QString typed(qsizetype(state.iterations()), u'x');
    if (beside) {
        const QDeadlineTimer patience(10'000);
        bool shown = pageHolds(window.live(), typed);
        for (; !shown && !patience.hasExpired(); shown = pageHolds(window.live(), typed))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        require(state, shown, u"the page does not show the keys"_s);
    }
    else
        require(state, !window.live() || !window.live()->isVisible(), u"a page is beside the source"_s);
}
BENCHMARK(BM_Keystroke1MB)->ArgName("beside")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// From a keystroke in the page's text to the changed page painted; the size
// is the page's.
static void BM_TypedToPainted(benchmark::State &state)
{
    Window window(state.range(0) << 10);
    RichTextBox *box = window.form.richTextBox();
    // The caret is in the paragraph before the page is shown, so that no
    // outline of the caret's element changes the page while keys are timed.
    const QString paragraph = u"Первый абзац"_s;
    box->setSelStart(int(box->text().indexOf(paragraph)));
    if (!window.showSplit(state) || !requireKeysTaken(state, window.form))
        return;
    QWebEngineView *view = window.live();
    QString typed = paragraph;
    for (auto _ : state) {
        const QImage before = settledTopOf(view);
        QElapsedTimer clock;
        clock.start();
        window.typeX();
        const bool painted = waitForPaint(view, before);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        typed.prepend(u'x');
        if (!require(state, painted, u"the page was not painted again"_s))
            break;
        const QString shown = firstParagraph(view);
        if (!require(state, shown == typed, u"the page shows «%1» for «%2»"_s.arg(shown, typed)))
            break;
    }
}
BENCHMARK(BM_TypedToPainted)->ArgName("KB")->Arg(100)->Arg(1024)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

// What loading the page again costs the window itself before the engine
// takes over: a name for each tag of the model.
static void BM_TagNames1MB(benchmark::State &state)
{
    Window window(1 << 20);
    const MarkupModel &model = window.form.markup()->model();
    QStringList names;
    for (auto _ : state)
        benchmark::DoNotOptimize(names = SourceTags::names(model));
    require(state, names.size() == model.tagCount() && names.constFirst() == u"html"_s, u"the tags were not named"_s);
}
BENCHMARK(BM_TagNames1MB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// What the editor does for the page at each key typed in a paragraph's text
// of a 1 MB page: the patch worked out from the model's change, and written
// as the page takes it.
static void BM_PatchForKey1MB(benchmark::State &state)
{
    QString text = pageOf(1 << 20);
    text.replace(u"\r\n"_s, QString(QChar::ParagraphSeparator));
    MarkupModel model;
    model.read(TextParts(text));
    PageFollower follower;
    follower.reset(model);
    int pos = int(text.indexOf(u"Plain words"_s, text.size() / 2)) + 6;
    PagePatch patch;
    for (auto _ : state) {
        state.PauseTiming();
        text.insert(pos, u'x');
        const MarkupModel::Change change = model.followEdit(TextParts(text), pos, 0, 1);
        state.ResumeTiming();
        patch = follower.follow(model, [&text](int from, int to) { return text.mid(from, to - from); }, change,
                                pos, 0, 1);
        benchmark::DoNotOptimize(QJsonDocument(patch.toJson()).toJson(QJsonDocument::Compact));
        ++pos;
    }
    require(state, patch.kind == PagePatch::Kind::Text && patch.source.contains(u"xwords"_s),
            u"the key was not taken for a text edit"_s);
}
BENCHMARK(BM_PatchForKey1MB)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

TESSARIN_BENCHMARK_MAIN();
