#pragma once
// The main window's pop-up menu over the editing surface, as the user opens
// it over a mark with the right button and chooses from it with the left.

#include "app/form1.h"
#include "editor/richtextbox.h"

#include <QAction>
#include <QMenu>
#include <QTest>

// The entries' texts, "|" for a separator.
inline QStringList entryTexts(const QList<QAction *> &actions)
{
    QStringList list;
    for (const QAction *action : actions)
        list << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return list;
}

// Right-clicks a mark of the surface at a character inside it: the one at
// offset from its start, or its middle.
inline QMenu *popUpOverMark(Form1 &form, const QTextEdit::ExtraSelection &mark, int offset = -1)
{
    RichTextBox *box = form.richTextBox();
    QTextCursor inside = mark.cursor;
    inside.setPosition(offset >= 0 ? mark.cursor.selectionStart() + offset
                                   : (mark.cursor.selectionStart() + mark.cursor.selectionEnd()) / 2);
    QTest::mouseClick(box->viewport(), Qt::RightButton, {}, box->cursorRect(inside).center());
    auto *menu = form.findChild<QMenu *>("mnuprav");
    return menu->isVisible() ? menu : nullptr;
}

inline void chooseEntry(QMenu *menu, const QString &text)
{
    QVERIFY2(menu, "no menu");
    for (QAction *action : menu->actions()) {
        if (action->text() == text) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return;
        }
    }
    QFAIL(qPrintable("no entry " + text + " in " + entryTexts(menu->actions()).join(", ")));
}
