#pragma once
// Keeps unsaved changes when the program is ended from outside: on SIGTERM,
// SIGHUP or SIGINT, and when the desktop session ends, every window's
// recovery copy is written first, and the windows open then are kept to come
// back at the next start. A write beyond the file size limit fails
// with an error instead of ending the program (SIGXFSZ is ignored).

#include <QObject>

class QGuiApplication;
class QSocketNotifier;

class ShutdownGuard : public QObject
{
    Q_OBJECT
public:
    explicit ShutdownGuard(QGuiApplication &app);
    ~ShutdownGuard() override;

private:
    static void onSignal(int signal);
    void signalled();

    QSocketNotifier *notifier_;
};
