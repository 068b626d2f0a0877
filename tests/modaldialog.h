#pragma once
// Drives the modal dialogs that the program opens with exec(): the checks run
// from a zero timer inside the dialog's own event loop.

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

// Triggers the action and runs the check on the dialog it opens; a dialog the
// check leaves open is rejected. Returns whether such a dialog opened.
template <typename Dialog, typename Check>
bool driveModal(QAction *action, Check check)
{
    bool opened = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QPointer<Dialog> dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        opened = true;
        check(dialog.data());
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
    timer.start(0);
    action->trigger();
    return opened;
}

// Accepts the next message box, keeping its text; armed before the click
// that shows it.
class MessageBoxCatcher
{
public:
    MessageBoxCatcher()
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                text_ = box->text();
                box->accept();
            }
        });
        timer_.start(0);
    }
    QString text() const { return text_; }

private:
    QTimer timer_;
    QString text_;
};
