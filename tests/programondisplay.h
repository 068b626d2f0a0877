#pragma once
// A virtual X server of the test's own, a window manager on it when a test
// asks for one, and the real program started there with its data in a
// folder of the test's; the tools (xdotool, xwininfo, xprop) drive and read
// it as the user's keys and eyes would.

#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

class ProgramOnDisplay
{
public:
    explicit ProgramOnDisplay(const QString &home) : home_(home) {}
    ~ProgramOnDisplay()
    {
        for (QProcess *process : {&program_, &windowManager_, &server_}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    bool startServer()
    {
        server_.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (!server_.waitForStarted())
            return false;
        // The server writes its display number once it takes connections.
        [[maybe_unused]] const bool answered = QTest::qWaitFor(
            [this] { return server_.canReadLine() || server_.state() == QProcess::NotRunning; }, 20000);
        display_ = ':' + QString::fromLatin1(server_.readLine().trimmed());
        return display_.size() > 1;
    }

    // Openbox, with its own settings; true once it manages the screen.
    bool startWindowManager()
    {
        windowManager_.setProcessEnvironment(environment());
        windowManager_.setStandardOutputFile(QProcess::nullDevice());
        windowManager_.setStandardErrorFile(QProcess::nullDevice());
        windowManager_.start(QStringLiteral("openbox"), {});
        if (!windowManager_.waitForStarted())
            return false;
        return QTest::qWaitFor([this] { return tool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"); },
                               20000);
    }

    void startProgram(const QStringList &arguments, const QString &folder = {})
    {
        program_.setProcessEnvironment(environment());
        program_.setWorkingDirectory(folder);
        // What it says goes to the test's own output, and never fills a pipe.
        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        program_.start(QStringLiteral(TESSARIN_PROGRAM), arguments);
        QVERIFY(program_.waitForStarted());
    }

    // Runs xdotool against the display; returns the first line it printed.
    QString xdotool(const QStringList &arguments) { return tool("xdotool", arguments).section('\n', 0, 0).trimmed(); }
    // The window of that title, once there is one; xdotool's own wait gives
    // up when another window goes while it looks.
    QString windowNamed(const QString &title)
    {
        QString window;
        [[maybe_unused]] const bool found = QTest::qWaitFor([&] {
            window = xdotool({"search", "--name", title});
            return !window.isEmpty();
        }, 20000);
        return window;
    }
    // Runs a tool against the display; returns all it printed.
    QString tool(const QString &name, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(name, arguments);
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // A top-level window as the screen shows it.
    struct Shown {
        QRect frame;  // with what the window manager draws around it
        QRect client;
        bool maximised = false;
    };
    Shown shown(const QString &window)
    {
        const QString info = tool("xwininfo", {"-id", window});
        const auto number = [&info](const char *label) {
            return QRegularExpression(QLatin1String(label) + QStringLiteral(":\\s+(-?\\d+)")).match(info).captured(1).toInt();
        };
        Shown shown;
        shown.client = QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                             number("Height"));
        const QString properties = tool("xprop", {"-id", window, "_NET_FRAME_EXTENTS", "_NET_WM_STATE"});
        const QStringList extents =
            QRegularExpression(QStringLiteral("_NET_FRAME_EXTENTS\\(CARDINAL\\) = ([\\d, ]+)")).match(properties).captured(1).split(", ");
        const auto extent = [&extents](int k) { return extents.value(k).toInt(); }; // left, right, top, bottom
        shown.frame = shown.client.adjusted(-extent(0), -extent(2), extent(1), extent(3));
        shown.maximised = properties.contains("_NET_WM_STATE_MAXIMIZED_VERT")
                       && properties.contains("_NET_WM_STATE_MAXIMIZED_HORZ");
        return shown;
    }

    // Where the program keeps its recovery copies.
    QString recoveryFolder() const { return home_ + "/data/tessarin/tessarin/recovery"; }
    QProcess &program() { return program_; }

private:
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display_);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("XDG_DATA_HOME", home_ + "/data");
        environment.insert("XDG_CONFIG_HOME", home_ + "/config");
        return environment;
    }

    QString home_;
    QString display_;
    QProcess server_;
    QProcess windowManager_;
    QProcess program_;
};
