#pragma once
// Sends the keys of menu entries to their menu while a widget that has
// commands of its own on some of those keys (the editing surface's Ctrl+Z,
// Ctrl+A, ...) has the focus.

#include <QList>
#include <QObject>

class QAction;
class QWidget;

class MenuKeys : public QObject
{
public:
    MenuKeys(QList<QAction *> actions, QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QAction *> actions_;
};
