/*
 * Turns ending signals into ordinary events of the main loop. The handler sends the signal's
 * number as one byte through a socket pair, a notifier wakes the loop, and signalled() does the
 * saving there and quits. The desktop's session requests make the same two saving calls but do not
 * quit.
 */
#include "app/shutdownguard.h"

#include "app/recoverycopy.h"
#include "app/windowsession.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int endingSignals[] = {SIGTERM, SIGHUP, SIGINT};

// A signal handler may only write to a descriptor: the event loop reads the other end.
int signalPair[2] = {-1, -1};

} // namespace

ShutdownGuard::ShutdownGuard(QGuiApplication &app)
    : QObject(&app)
{
    std::signal(SIGXFSZ, SIG_IGN);
    ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPair);
    notifier_ = new QSocketNotifier(signalPair[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ShutdownGuard::signalled);
    // The handlers go in after the socket pair is made, so a signal finds a descriptor to write
    // to.
    struct sigaction action = {};
    action.sa_handler = &ShutdownGuard::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : endingSignals)
        ::sigaction(signal, &action, nullptr);
    const auto writeCopies = [](QSessionManager &) {
        WindowSession::programEnding();
        RecoveryCopy::writeAllNow();
    };
    connect(&app, &QGuiApplication::commitDataRequest, this, writeCopies);
    connect(&app, &QGuiApplication::saveStateRequest, this, writeCopies);
}

ShutdownGuard::~ShutdownGuard()
{
    // Default handling returns before the descriptors close, so that the handler cannot write to a
    // closed one.
    for (const int signal : endingSignals)
        std::signal(signal, SIG_DFL);
    ::close(signalPair[0]);
    ::close(signalPair[1]);
}

void ShutdownGuard::onSignal(int signal)
{
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPair[0], &byte, 1);
}

void ShutdownGuard::signalled()
{
    // The byte becomes the exit status: SIGTERM, 15, gives 143.
    char byte = 0;
    [[maybe_unused]] const ssize_t read = ::read(signalPair[1], &byte, 1);
    WindowSession::programEnding();
    RecoveryCopy::writeAllNow();
    // No questions: the changes wait in the copies for the next start.
    QCoreApplication::exit(128 + byte);
}
