#pragma once
// Drives the modal dialogs a test expects, in order, and rejects any other,
// so a test never hangs on a dialog it did not foresee.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

class ModalDriver : public QObject
{
public:
    ModalDriver()
    {
        connect(&timer_, &QTimer::timeout, this, &ModalDriver::look);
        timer_.start(0);
    }

    // Runs handler on the next modal dialog of type T.
    template <typename T>
    void next(std::function<void(T *)> handler)
    {
        pending_.push_back([handler](QWidget *widget) {
            auto *dialog = qobject_cast<T *>(widget);
            if (dialog)
                handler(dialog);
            return dialog != nullptr;
        });
    }

    // Types the path into the name box and confirms, as the user does: the
    // dialog may still be reading its folder, and its own checks run.
    void chooseFile(const QString &path)
    {
        next<QFileDialog>([path](QFileDialog *dialog) {
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(path);
            static_cast<QDialog *>(dialog)->accept();
        });
    }
    void cancelFileDialog()
    {
        next<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    }
    // Answers a message box with one of its buttons, noting what it showed.
    void answer(QMessageBox::StandardButton button)
    {
        next<QMessageBox>([this, button](QMessageBox *box) {
            seen.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
            box->button(button)->click();
        });
    }

    struct Message {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };
    std::vector<Message> seen;
    // Titles of dialogs that no step expected.
    QStringList unexpected;
    bool done() const { return pending_.empty(); }

private:
    void look()
    {
        QWidget *widget = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (!dialog || !dialog->isVisible() || handling_.contains(dialog))
            return;
        if (pending_.empty()) {
            reject(dialog);
            return;
        }
        // Run from the event queue, not from the poll, so that the poll goes
        // on in the dialogs that the step opens.
        handling_.append(dialog);
        QMetaObject::invokeMethod(
            this,
            [this, dialog, shown = QPointer<QDialog>(dialog), step = pending_.front()] {
                const bool fits = shown && step(shown);
                handling_.removeOne(dialog);
                if (!shown || fits)
                    return;
                pending_.push_front(step);
                reject(shown);
            },
            Qt::QueuedConnection);
        pending_.pop_front();
    }

    void reject(QDialog *dialog)
    {
        const auto *box = qobject_cast<QMessageBox *>(dialog);
        unexpected << dialog->windowTitle() + (box ? QStringLiteral(": ") + box->text() : QString());
        dialog->reject();
    }

    QTimer timer_;
    QList<QDialog *> handling_;
    std::deque<std::function<bool(QWidget *)>> pending_;
};
