#pragma once
// The commands of the "Правка" menu on the document (copy, cut, paste on
// Ctrl+P, select all), their keys, and the menu as a pop-up over the editing
// surface.

#include "app/textclipboard.h"

#include <QObject>
#include <QPoint>

#include <QList>

#include <memory>

class Form1;
class QAction;

class EditCommands : public QObject
{
    Q_OBJECT
public:
    EditCommands(Form1 *form, std::unique_ptr<TextClipboard> clipboard);

    // Gives the window its edit commands on the system clipboard: the menu
    // entries, their keys and the pop-up menu.
    static EditCommands *attach(Form1 *form);

    void copy();
    void cut();
    void paste();
    void selectAll();
    // A mouse button released over the surface, at a point in twips of it.
    void mouseReleased(Qt::MouseButton button, QPoint surfaceTwips);

    // Where the pop-up opens, in twips of the window's client area.
    static QPoint popUpPlace(QPoint surfaceTwips) { return surfaceTwips + QPoint(0, 1500); }

protected:
    // The menu's keys go to the menu, not to the surface's own commands.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectMenu();

    QString selectedText() const;

    Form1 *form_;
    std::unique_ptr<TextClipboard> clipboard_;
    QList<QAction *> menuActions_;
};
