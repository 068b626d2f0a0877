#pragma once
// Drives the modal dialogs a test expects, in order, and closes any other, so
// that a test never hangs on a dialog: neither on one it did not foresee nor
// on one whose checks failed. It looks for a new dialog every 15 ms.

#include <QAbstractButton>
#include <QAction>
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
#include <vector>

// Opens a dialog as the user does in a window: its action of that name is
// triggered, or else its button of that name clicked.
inline void openFrom(QWidget *window, const QString &opener)
{
    if (auto *action = window->findChild<QAction *>(opener))
        action->trigger();
    else if (auto *button = window->findChild<QAbstractButton *>(opener))
        button->click();
    else
        QFAIL(qPrintable(QStringLiteral("no action or button ") + opener));
}

class ModalDriver : public QObject
{
public:
    ModalDriver()
    {
        connect(&poll_, &QTimer::timeout, this, &ModalDriver::look);
        poll_.start(15);
    }

    // Runs handler on the next modal dialog, which must be a T. When a check
    // in the handler fails, the dialog and every later one are closed.
    template <typename T>
    void next(std::function<void(T *)> handler)
    {
        pending_.push_back({++lastStep_,
                            [](QWidget *widget) { return qobject_cast<T *>(widget) != nullptr; },
                            [handler](QWidget *widget) { handler(qobject_cast<T *>(widget)); }});
    }

    void chooseFile(const QString &path)
    {
        next<QFileDialog>([path](QFileDialog *dialog) { typeFileName(dialog, path); });
    }
    template <typename T = QDialog>
    void cancel()
    {
        next<T>([](T *dialog) { static_cast<QDialog *>(dialog)->reject(); });
    }
    void cancelFileDialog() { cancel<QFileDialog>(); }
    // Answers a message box with one of its buttons, noting what it showed.
    void answer(QMessageBox::StandardButton button)
    {
        next<QMessageBox>([this, button](QMessageBox *box) {
            seen.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
            QAbstractButton *pressed = box->button(button);
            QVERIFY2(pressed, qPrintable(QStringLiteral("no such button in: ") + box->text()));
            pressed->click();
        });
    }

    // Triggers the action and runs handler on the T it opens; a dialog the
    // handler leaves open is cancelled then. Returns whether such a dialog
    // opened and passed the handler's checks, and no other dialog showed.
    template <typename T>
    bool drive(QAction *action, std::function<void(T *)> handler)
    {
        bool opened = false;
        next<T>([&opened, &handler](T *dialog) {
            opened = true;
            const QPointer<T> shown = dialog;
            handler(dialog);
            if (shown && shown->isVisible())
                static_cast<QDialog *>(shown.data())->reject();
        });
        const quint64 step = lastStep_;
        const qsizetype unexpectedBefore = unexpected.size();
        action->trigger();
        std::erase_if(pending_, [step](const Step &waiting) { return waiting.id == step; });
        return opened && !QTest::currentTestFailed() && unexpected.size() == unexpectedBefore;
    }

    // Types into the name box and confirms, as the user does: the dialog may
    // still be reading its folder, and its own checks run.
    static void typeFileName(QFileDialog *dialog, const QString &text)
    {
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(text);
        static_cast<QDialog *>(dialog)->accept();
    }

    struct Message {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
    };
    // What the answered message boxes showed, in order.
    std::vector<Message> seen;
    // Dialogs that no step expected, and those that their step left open.
    QStringList unexpected;
    bool done() const { return pending_.empty(); }
    // The steps that never ran and the dialogs closed unasked, for a check
    // at the end of a test: empty when all went as the steps foresaw.
    QString deviations() const
    {
        QStringList lines = unexpected;
        if (!done())
            lines.prepend(QStringLiteral("%1 step(s) found no dialog").arg(pending_.size()));
        return lines.join(u'\n');
    }

private:
    struct Step {
        quint64 id;
        std::function<bool(QWidget *)> fits;
        std::function<void(QWidget *)> run;
    };

    void look()
    {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible() || handling_.contains(dialog))
            return;
        if (QTest::currentTestFailed()) {
            pending_.clear();
            close(dialog);
            return;
        }
        if (pending_.empty() || !pending_.front().fits(dialog)) {
            noteUnexpected(describe(dialog));
            close(dialog);
            return;
        }
        // Run from the event queue, not from the poll, so that the poll goes
        // on in the dialogs that the handler opens.
        handling_.append(dialog);
        QMetaObject::invokeMethod(
            this, [this, shown = QPointer<QWidget>(dialog), step = pending_.front()] { handle(shown, step); },
            Qt::QueuedConnection);
        pending_.pop_front();
    }

    void handle(QPointer<QWidget> dialog, const Step &step)
    {
        QWidget *const key = dialog.data();
        if (dialog && dialog->isVisible())
            step.run(dialog);
        else
            pending_.push_front(step); // closed meanwhile: the step waits for the next
        handling_.removeOne(key);
        if (!dialog || !dialog->isVisible())
            return;
        if (!QTest::currentTestFailed())
            noteUnexpected(describe(dialog) + QStringLiteral(" (left open)"));
        close(dialog);
    }

    void noteUnexpected(const QString &dialog)
    {
        qWarning("ModalDriver closed a dialog unasked: %s", qPrintable(dialog));
        unexpected << dialog;
    }
    static QString describe(QWidget *dialog)
    {
        const auto *box = qobject_cast<QMessageBox *>(dialog);
        return dialog->windowTitle() + (box ? QStringLiteral(": ") + box->text() : QString());
    }
    static void close(QWidget *dialog)
    {
        if (auto *modal = qobject_cast<QDialog *>(dialog))
            modal->reject();
        else
            dialog->close();
    }

    QTimer poll_;
    std::deque<Step> pending_;
    quint64 lastStep_ = 0;
    QList<QWidget *> handling_;
};
