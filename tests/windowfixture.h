#pragma once
// A shown main window, made active as a window manager does, for each test
// function, with a temporary folder and the driver of the window's dialogs: a
// test class derives from it and calls open() from its init() and close()
// from its cleanup(). Cases that may share one window open it once and
// renew the driver for each.

#include "app/form1.h"
#include "editor/richtextbox.h"
#include "modaldriver.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The main windows shown, oldest first.
inline QList<Form1 *> shownMainWindows()
{
    QList<Form1 *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<Form1 *>(widget); form && form->isVisible())
            windows.append(form);
    }
    return windows;
}

class WindowFixture
{
protected:
    void open()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        openWindow();
    }
    // The window goes without asking to save; every step of the driver ran
    // and no other dialog showed.
    void close()
    {
        closeWindow();
        dir_.reset();
    }

    // A window of its own, in the same folder, for a case that changes what
    // the next would find.
    void openWindow()
    {
        form_ = std::make_unique<Form1>();
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        driver_ = std::make_unique<ModalDriver>();
    }
    void closeWindow()
    {
        const QString deviations = driver_ ? driver_->deviations() : QString();
        driver_.reset();
        if (form_)
            form_->richTextBox()->document()->setModified(false);
        form_.reset();
        QVERIFY2(deviations.isEmpty(), qPrintable(deviations));
    }
    // For cases that share a window: a new driver for the next one, after
    // checking that every step of this one's ran and no other dialog showed.
    void renewDriver()
    {
        const QString deviations = driver_ ? driver_->deviations() : QString();
        driver_ = std::make_unique<ModalDriver>();
        QVERIFY2(deviations.isEmpty(), qPrintable(deviations));
    }

    QString path(const QString &name) const { return dir_->filePath(name); }
    RichTextBox *box() const { return form_->richTextBox(); }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Form1> form_;
    std::unique_ptr<ModalDriver> driver_;
};
