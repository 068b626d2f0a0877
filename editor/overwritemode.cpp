/*
 * A filter on the box takes a plain Insert press before the box sees it, flips the box's own
 * overwrite flag and reports the new state; no second flag is kept here.
 */
#include "editor/overwritemode.h"

#include "editor/richtextbox.h"

#include <QKeyEvent>

OverwriteMode::OverwriteMode(RichTextBox *box)
    : QObject(box)
    , box_(box)
{
    box->installEventFilter(this);
}

bool OverwriteMode::isOn() const
{
    return box_->overwriteMode();
}

bool OverwriteMode::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // The keypad's Insert counts too, its modifier being masked out.
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift+Insert and Ctrl+Insert stay paste and copy.
        if (key->key() == Qt::Key_Insert && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            box_->setOverwriteMode(!box_->overwriteMode());
            emit switched(box_->overwriteMode());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
