// Typing as a user sees it: the real program under a virtual X server of the
// benchmark's own, with a 5 MB page open. Each key goes in through XTest, as a
// keyboard's would, and its time runs from the press until the server reports
// the first damage of the caret line (XDamage on the program's window). Keys
// come at a steady pace, a letter and a Backspace in turn at the top of the
// page. The time given is the median over the letters, p10 and p90 their
// spread, backspace_ms the median over the Backspaces; later_repaints is
// the share of keys whose line was painted again after that first repaint,
// before the next key (later_repaint_ms: how long after the key, the
// median). The X server and the program run on the cores the benchmark runs
// on: pin it with taskset.

#include "benchmain.h"
#include "documents.h"
#include "guards.h"
#include "programprocess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <poll.h>
#include <unistd.h>

// After every Qt header: Xlib's macros would clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

namespace {

constexpr int keys = 101;
// A key every this many milliseconds: a quick typist's pace.
constexpr qint64 keyPeriodMs = 250;
// A repaint that starts this long after the first one is another repaint.
constexpr qint64 laterRepaintMs = 15;
constexpr qint64 patienceMs = 60'000;

qint64 nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

double median(std::vector<double> values, double at = 0.5)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::size_t(double(values.size() - 1) * at + 0.5)];
}

// A virtual X server, there while the object is.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return;
        // The server writes its display's number to the pipe once it takes connections.
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QString::number(pipe[1]),
                                               QStringLiteral("-screen"), QStringLiteral("0"),
                                               QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                               QStringLiteral("tcp")});
        close(pipe[1]);
        QByteArray number;
        char c = 0;
        while (server_.waitForStarted() && read(pipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipe[0]);
        if (!number.isEmpty())
            name_ = QStringLiteral(":") + QString::fromLatin1(number);
    }
    ~VirtualDisplay()
    {
        server_.terminate();
        server_.waitForFinished();
    }
    // Empty when the server did not start.
    QString name() const { return name_; }

private:
    QProcess server_;
    QString name_;
};

int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

// Rows of the window's pixels.
struct Band {
    int y = 0;
    int height = 0;
    bool overlaps(const XRectangle &area) const { return area.y < y + height && y < area.y + area.height; }
};

// The connection to the server, with the damage of one window followed.
class Screen
{
public:
    explicit Screen(const QString &name) : display_(XOpenDisplay(name.toLatin1().constData()))
    {
        int error = 0;
        int major = 0;
        int minor = 0;
        if (display_ && XDamageQueryExtension(display_, &damageEvent_, &error)
            && XTestQueryExtension(display_, &error, &error, &major, &minor))
            usable_ = true;
        XSetErrorHandler(ignoreErrors);
    }
    ~Screen()
    {
        if (damage_)
            XDamageDestroy(display_, damage_);
        if (display_)
            XCloseDisplay(display_);
    }
    bool usable() const { return usable_; }

    // The largest shown window of the process, or 0.
    Window windowOf(qint64 pid) const
    {
        const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
        Window root = 0;
        Window parent = 0;
        Window *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        int foundArea = 0;
        if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
            return 0;
        for (unsigned k = 0; k < count; ++k) {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(display_, children[k], &attributes) || attributes.map_state != IsViewable)
                continue;
            Atom type = 0;
            int format = 0;
            unsigned long items = 0;
            unsigned long left = 0;
            unsigned char *value = nullptr;
            if (XGetWindowProperty(display_, children[k], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                   &left, &value) == Success && value) {
                const bool ours = items == 1 && qint64(*reinterpret_cast<unsigned long *>(value)) == pid;
                XFree(value);
                if (ours && attributes.width * attributes.height > foundArea) {
                    found = children[k];
                    foundArea = attributes.width * attributes.height;
                }
            }
        }
        XFree(children);
        return found;
    }

    // Gives the window the keyboard and follows its damage.
    void follow(Window window)
    {
        window_ = window;
        XGetWindowAttributes(display_, window, &attributes_);
        XRaiseWindow(display_, window);
        XSetInputFocus(display_, window, RevertToParent, CurrentTime);
        damage_ = XDamageCreate(display_, window, XDamageReportRawRectangles);
        XSync(display_, False);
    }
    int width() const { return attributes_.width; }

    // A key pressed and let go, with Shift held when asked.
    void key(KeySym symbol, bool shift = false)
    {
        const KeyCode code = XKeysymToKeycode(display_, symbol);
        const KeyCode shiftCode = XKeysymToKeycode(display_, XK_Shift_L);
        if (shift)
            XTestFakeKeyEvent(display_, shiftCode, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        if (shift)
            XTestFakeKeyEvent(display_, shiftCode, False, CurrentTime);
        XFlush(display_);
    }

    // The next damaged area of the window, waiting until the monotonic time
    // deadline at most; the time it was seen goes to seenNs.
    std::optional<XRectangle> nextDamage(qint64 deadlineNs, qint64 &seenNs)
    {
        for (;;) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == damageEvent_ + XDamageNotify) {
                    seenNs = nowNs();
                    return reinterpret_cast<XDamageNotifyEvent &>(event).area;
                }
            }
            const qint64 left = deadlineNs - nowNs();
            if (left <= 0)
                return std::nullopt;
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            poll(&connection, 1, int(std::max<qint64>(left / 1'000'000, 1)));
        }
    }

    // The pixels of the rows across the whole window.
    std::vector<quint32> pixels(const Band &band) const
    {
        std::vector<quint32> out;
        XImage *image = XGetImage(display_, window_, 0, band.y, unsigned(width()), unsigned(band.height), AllPlanes,
                                  ZPixmap);
        if (!image)
            return out;
        out.reserve(std::size_t(width() * band.height));
        for (int y = 0; y < band.height; ++y) {
            for (int x = 0; x < width(); ++x)
                out.push_back(quint32(XGetPixel(image, x, y)));
        }
        XDestroyImage(image);
        return out;
    }

private:
    Display *display_;
    int damageEvent_ = 0;
    bool usable_ = false;
    Window window_ = 0;
    XWindowAttributes attributes_{};
    Damage damage_ = 0;
};

qsizetype differingPixels(const std::vector<quint32> &a, const std::vector<quint32> &b)
{
    if (a.size() != b.size())
        return qsizetype(std::max(a.size(), b.size()));
    qsizetype differing = 0;
    for (std::size_t k = 0; k < a.size(); ++k)
        differing += a[k] != b[k] ? 1 : 0;
    return differing;
}

// Pixels of a strong colour: not black, white or the caret line's pale
// shade.
qsizetype colouredPixels(const std::vector<quint32> &pixels)
{
    return std::count_if(pixels.begin(), pixels.end(), [](quint32 p) {
        const int r = int(p >> 16 & 0xFF);
        const int g = int(p >> 8 & 0xFF);
        const int b = int(p & 0xFF);
        return std::max({r, g, b}) - std::min({r, g, b}) > 96;
    });
}

// Waits until the program has used no CPU for 300 ms.
bool waitUntilIdle(const QProcess &program, const QElapsedTimer &clock)
{
    qint64 used = -1;
    qint64 lastBusy = clock.elapsed();
    while (clock.elapsed() - lastBusy < 300) {
        if (program.state() != QProcess::Running || clock.elapsed() > patienceMs)
            return false;
        const qint64 now = cpuNs(program.processId());
        if (now != used) {
            used = now;
            lastBusy = clock.elapsed();
        }
        usleep(5000);
    }
    return true;
}

// The caret's rows: what the server repaints, with no input, as the caret
// blinks.
std::optional<Band> caretBand(Screen &screen)
{
    std::vector<XRectangle> seen;
    qint64 at = 0;
    const qint64 until = nowNs() + 2'500'000'000;
    while (const auto area = screen.nextDamage(until, at))
        seen.push_back(*area);
    for (const XRectangle &area : seen) {
        const auto same = [&](const XRectangle &other) {
            return other.x == area.x && other.y == area.y && other.width == area.width
                   && other.height == area.height;
        };
        if (std::count_if(seen.begin(), seen.end(), same) >= 2)
            return Band{area.y, area.height};
    }
    return std::nullopt;
}

void typeInto5MBPage(benchmark::State &state, bool colouring)
{
    const QString page = folder().filePath(QStringLiteral("page.html"));
    if (!QFile::exists(page))
        writeDocument(page, generatedHtml(5 << 20));
    const VirtualDisplay display;
    if (!require(state, !display.name().isEmpty(), QStringLiteral("no virtual X server (Xvfb)")))
        return;
    Screen screen(display.name());
    if (!require(state, screen.usable(), QStringLiteral("the X server has no XTest or XDamage")))
        return;
    // Settings and recovery copies of the program's own, left by no other run.
    const QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        environment.insert(QLatin1String(variable), home.filePath(QLatin1String(variable)));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tessarin"), {page});
    Window window = 0;
    while (program.waitForStarted() && !program.waitForFinished(20) && clock.elapsed() < patienceMs
           && !(window = screen.windowOf(program.processId()))) {
    }
    if (!require(state, window && waitUntilIdle(program, clock), QStringLiteral("the program showed no window or was never idle")))
        return;
    // The window the page opened in, once it is in.
    window = screen.windowOf(program.processId());
    screen.follow(window);
    const std::optional<Band> band = caretBand(screen);
    if (!require(state, band.has_value(), QStringLiteral("no blinking caret: the text has no keyboard focus")))
        return;
    if (colouring) {
        // To the toolbar, along it to Check1, press it, and back to the text.
        // The tags of the caret's line then show in colours; the marks of
        // the markup check, in colours too, may come at any time.
        const qsizetype before = colouredPixels(screen.pixels(*band));
        screen.key(XK_F6);
        for (int k = 0; k < 4; ++k)
            screen.key(XK_Tab);
        screen.key(XK_space);
        screen.key(XK_F6, true);
        if (!require(state, waitUntilIdle(program, clock), QStringLiteral("the program was never idle")))
            return;
        const qsizetype after = colouredPixels(screen.pixels(*band));
        if (!require(state, after > before + 200,
                     QStringLiteral("the caret line has %1 coloured pixels, %2 before: the tag colouring is off")
                         .arg(after)
                         .arg(before)))
            return;
    }

    std::vector<double> letters;
    std::vector<double> backspaces;
    std::vector<double> laterRepaints;
    for (auto _ : state) {
        for (int k = 0; k < keys; ++k) {
            const std::vector<quint32> before = screen.pixels(*band);
            const qint64 pressed = nowNs();
            screen.key(k % 2 == 0 ? XK_x : XK_BackSpace);
            const qint64 next = pressed + keyPeriodMs * 1'000'000;
            qint64 seen = 0;
            std::optional<qint64> first;
            std::optional<qint64> later;
            qint64 lastSeen = 0;
            while (const auto area = screen.nextDamage(next, seen)) {
                if (!band->overlaps(*area))
                    continue;
                if (!first)
                    first = seen;
                else if (!later && seen - lastSeen > laterRepaintMs * 1'000'000)
                    later = seen;
                lastSeen = seen;
            }
            // The key must have changed more of the line than a blink of the caret.
            const qsizetype changed = differingPixels(before, screen.pixels(*band));
            if (!require(state, first.has_value() && changed > 2 * band->height * 10,
                         QStringLiteral("key %1 did not reach the text (%2 pixels changed)").arg(k).arg(changed)))
                break;
            (k % 2 == 0 ? letters : backspaces).push_back(double(*first - pressed) / 1e6);
            if (later)
                laterRepaints.push_back(double(*later - pressed) / 1e6);
        }
        if (state.error_occurred())
            break;
        state.SetIterationTime(median(letters) / 1e3);
    }
    program.kill();
    program.waitForFinished();
    state.counters["p10_ms"] = median(letters, 0.1);
    state.counters["p90_ms"] = median(letters, 0.9);
    state.counters["backspace_ms"] = median(backspaces);
    state.counters["later_repaints"] =
        double(laterRepaints.size()) / double(std::max<std::size_t>(letters.size() + backspaces.size(), 1));
    state.counters["later_repaint_ms"] = median(laterRepaints);
}

} // namespace

static void BM_KeyToCaretLineRepaintIn5MB(benchmark::State &state, bool colouring)
{
    typeInto5MBPage(state, colouring);
}
BENCHMARK_CAPTURE(BM_KeyToCaretLineRepaintIn5MB, colouring_off, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_KeyToCaretLineRepaintIn5MB, colouring_on, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

TESSARIN_BENCHMARK_MAIN();
