/*
 * Walks the real menus by simulated clicks, from bar to submenu to entry, waiting for each popup
 * to show before aiming at an item inside it; a failed check returns from the helper alone.
 */
#pragma once
// Вид → "Раскраска" as the user chooses from it, with the mouse.

#include "app/form1.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

// Chooses an entry of Вид → "Раскраска" with the mouse.
inline void chooseColouring(Form1 &form, const QString &entry)
{
    QMenuBar *bar = form.menuBar();
    QMenu *view = form.menus().view;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(view->menuAction()).center());
    QTRY_VERIFY(view->isVisible());
    auto *colouring = form.findChild<QMenu *>("mnuColouring");
    QVERIFY(colouring);
    QCOMPARE(colouring->title(), QStringLiteral("Раскраска"));
    QTest::mouseMove(view, view->actionGeometry(colouring->menuAction()).center());
    QTest::mouseClick(view, Qt::LeftButton, {}, view->actionGeometry(colouring->menuAction()).center());
    QTRY_VERIFY(colouring->isVisible());
    for (QAction *action : colouring->actions()) {
        if (action->text() == entry) {
            QTest::mouseClick(colouring, Qt::LeftButton, {}, colouring->actionGeometry(action).center());
            // Waiting until the outer menu has closed lets a following call open it afresh with
            // its click on the bar.
            QTRY_VERIFY(!view->isVisible());
            return;
        }
    }
    // Reached when no action's text equals entry exactly, "&" included.
    QFAIL(qPrintable("no entry " + entry));
}
