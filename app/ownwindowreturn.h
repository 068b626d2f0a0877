#pragma once
// Tells when a main window becomes active again after one of its own windows
// (a wizard, the Find window, a dialog), and not when the user comes back
// from another application or another main window.

#include <QObject>

class QWidget;
class QWindow;

class OwnWindowReturn : public QObject
{
    Q_OBJECT
public:
    explicit OwnWindowReturn(QWidget *mainWindow);

signals:
    void returned();

private:
    void focusMoved(QWindow *window);
    bool isOwn(const QWindow *window) const;

    QWidget *mainWindow_;
    bool leftForOwnWindow_ = false;
};
