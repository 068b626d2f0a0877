#include "core/layout/mainlayout.h"
#include "core/layout/twips.h"
#include "programondisplay.h"
#include "testfiles.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace {

const QRect screen(0, 0, 1280, 1024);
const QString anyTitle = QStringLiteral("Tessarin V1.0$");

// Asks the tools until the condition holds; QTRY_* would count its own
// steps, not the time the tools take.
template <typename Condition>
bool holdsWithin(int milliseconds, Condition condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > milliseconds)
            return false;
        QTest::qWait(100);
    }
    return true;
}

} // namespace

// The real program under a real window manager: where its windows open, and
// what it makes of its command line.
class TestWindowPlacement : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void maximisedThroughTheBrowserView();
    void placeKeptOnTheScreen();
    void fileNamedLikeAnOption();

private:
    // The main windows shown, as xdotool finds them.
    QStringList windows(const QString &title = anyTitle);
    QString waitForWindow(const QString &title = anyTitle);
    // As the user does: a double click on the title bar.
    void toggleMaximised(const QString &window);
    // Ctrl+Q in the window, which then goes.
    void closeWindow(const QString &window);
    void start(const QStringList &arguments = {}, const QString &folder = {});
    void waitForTheEnd();

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ProgramOnDisplay> run_;
};

void TestWindowPlacement::init()
{
    for (const char *tool : {"Xvfb", "openbox", "xdotool", "xwininfo", "xprop"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(QStringLiteral("Needs %1.").arg(tool)));
    }
    dir_ = std::make_unique<QTemporaryDir>();
    run_ = std::make_unique<ProgramOnDisplay>(dir_->filePath("home"));
    QVERIFY(run_->startServer());
    QVERIFY(run_->startWindowManager());
}

void TestWindowPlacement::cleanup()
{
    run_.reset();
    dir_.reset();
}

QStringList TestWindowPlacement::windows(const QString &title)
{
    return run_->tool("xdotool", {"search", "--onlyvisible", "--name", title}).split('\n', Qt::SkipEmptyParts);
}

QString TestWindowPlacement::waitForWindow(const QString &title)
{
    return run_->xdotool({"search", "--sync", "--onlyvisible", "--name", title});
}

void TestWindowPlacement::toggleMaximised(const QString &window)
{
    const bool maximised = run_->shown(window).maximised;
    const ProgramOnDisplay::Shown shown = run_->shown(window);
    const QPoint titleBar(shown.frame.center().x(), (shown.frame.top() + shown.client.top()) / 2);
    // On a busy machine the window manager may take the two clicks for two
    // single ones; the user then double-clicks again.
    bool toggled = false;
    for (int attempt = 0; attempt < 3 && !toggled; ++attempt) {
        run_->xdotool({"mousemove", QString::number(titleBar.x()), QString::number(titleBar.y()), "click",
                       "--repeat", "2", "--delay", "80", "1"});
        toggled = holdsWithin(5000, [&] { return run_->shown(window).maximised != maximised; });
    }
    QVERIFY(toggled);
    // The window manager has put it in its place.
    QVERIFY(holdsWithin(10000, [&] { return run_->shown(window).frame.height() < screen.height() || maximised; }));
}

void TestWindowPlacement::closeWindow(const QString &window)
{
    run_->xdotool({"windowactivate", "--sync", window, "key", "ctrl+q"});
    QVERIFY(holdsWithin(10000, [&] { return !windows().contains(window); }));
}

void TestWindowPlacement::start(const QStringList &arguments, const QString &folder)
{
    TESSARIN_CHECKED(run_->startProgram(arguments, folder));
    QVERIFY(!waitForWindow().isEmpty());
}

void TestWindowPlacement::waitForTheEnd()
{
    QProcess &program = run_->program();
    QVERIFY(program.state() == QProcess::NotRunning || program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// The browser view makes the window's native window again: it stays
// maximised, and so does the next start. Put back, the window has the
// design's outer size at the design's place.
void TestWindowPlacement::maximisedThroughTheBrowserView()
{
    TESSARIN_CHECKED(writeAll(dir_->filePath("page.html"), "<p>page</p>\r\n"));
    TESSARIN_CHECKED(start({dir_->filePath("page.html")}));
    const QString first = waitForWindow();
    QVERIFY(run_->shown(first).maximised);
    // F12: the page beside the source.
    run_->xdotool({"windowactivate", "--sync", first, "key", "F12"});
    const auto remade = [this, &first] {
        const QStringList shown = windows();
        return !shown.isEmpty() && shown.constFirst() != first;
    };
    QVERIFY(holdsWithin(60000, [&] { return remade(); }));
    const QString second = waitForWindow();
    QVERIFY(run_->shown(second).maximised);
    TESSARIN_CHECKED(closeWindow(second));
    TESSARIN_CHECKED(waitForTheEnd());

    TESSARIN_CHECKED(start());
    const QString again = waitForWindow();
    QVERIFY(run_->shown(again).maximised);
    TESSARIN_CHECKED(toggleMaximised(again));
    const QRect designed(Twips::toPixels(restoredPositionTwips), Twips::toPixels(restoredOuterSizeTwips));
    QVERIFY(holdsWithin(10000, [&] { return run_->shown(again).frame == designed; }));
    QCOMPARE(run_->shown(again).frame, designed);
    TESSARIN_CHECKED(closeWindow(again));
    TESSARIN_CHECKED(waitForTheEnd());

    TESSARIN_CHECKED(start());
    const ProgramOnDisplay::Shown restarted = run_->shown(waitForWindow());
    QVERIFY(!restarted.maximised);
    QCOMPARE(restarted.frame, designed);
}

// Left as large as the screen and partly off it, a window comes back inside
// it, and so do the windows cascaded from it, start after start.
void TestWindowPlacement::placeKeptOnTheScreen()
{
    TESSARIN_CHECKED(start());
    const QString first = waitForWindow();
    TESSARIN_CHECKED(toggleMaximised(first));
    // Dragged by the user: as large as the screen, its bottom right off it.
    run_->xdotool({"windowsize", first, "1280", "1005"});
    run_->xdotool({"windowmove", first, "400", "300"});
    QVERIFY(holdsWithin(10000, [&] { return run_->shown(first).frame.left() >= 300; }));
    for (int round = 0; round < 3; ++round) {
        const QString window = waitForWindow();
        const ProgramOnDisplay::Shown shown = run_->shown(window);
        if (round > 0) {
            QVERIFY2(screen.contains(shown.frame), qPrintable(QStringLiteral("round %1").arg(round)));
            QVERIFY(!shown.maximised);
        }
        // Ctrl+Shift+N: a new window aside from this one, on the screen.
        run_->xdotool({"windowactivate", "--sync", window, "key", "ctrl+shift+n"});
        QVERIFY(holdsWithin(20000, [&] { return windows().size() == 2; }));
        QStringList both = windows();
        both.removeOne(window);
        const QString second = both.constFirst();
        QVERIFY(holdsWithin(10000, [&] { return screen.contains(run_->shown(second).frame); }));
        QVERIFY(run_->shown(second).frame.topLeft() != run_->shown(window).frame.topLeft());
        // The first closed first, then the new one, whose place is kept.
        TESSARIN_CHECKED(closeWindow(window));
        TESSARIN_CHECKED(closeWindow(second));
        TESSARIN_CHECKED(waitForTheEnd());
        TESSARIN_CHECKED(start());
    }
    QVERIFY(screen.contains(run_->shown(waitForWindow()).frame));
}

// A file named like one of Qt's options is opened, and so is every name after "--".
void TestWindowPlacement::fileNamedLikeAnOption()
{
    TESSARIN_CHECKED(writeAll(dir_->filePath("-reverse"), "<p>reverse</p>\r\n"));
    TESSARIN_CHECKED(writeAll(dir_->filePath("-style"), "<p>style</p>\r\n"));
    TESSARIN_CHECKED(start({"-reverse", "--", "-style"}, dir_->path()));
    QVERIFY(!waitForWindow("^-reverse — Tessarin V1.0$").isEmpty());
    QVERIFY(!waitForWindow("^-style — Tessarin V1.0$").isEmpty());
}

TESSARIN_TEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
