#pragma once
// The commands of the "Правка" menu on the document (copy, cut, paste on
// Ctrl+P, select all, undo and redo), their menu entries and keys, and the
// menu as a pop-up over the editing surface. They are off while the surface
// is disabled.

#include "editor/textclipboard.h"

#include <QList>
#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>

class EditorHost;
class QAction;
class QMenu;

class EditCommands : public QObject
{
    Q_OBJECT
public:
    EditCommands(EditorHost &host, std::unique_ptr<TextClipboard> clipboard, QObject *parent);

    // Puts the commands into the menu with their keys, and opens the menu as
    // a pop-up on a right click of the surface, placed in the area's
    // coordinates.
    void attachTo(QMenu *menu, QWidget *popUpArea);

    void copy();
    void cut();
    void paste();
    void selectAll();
    // Undo and redo colour the tags again, as the program's own edits do.
    void undo();
    void redo();
    // A mouse button released over the surface, at a point in twips of it.
    void mouseReleased(Qt::MouseButton button, QPoint surfaceTwips);

    // A feature's entries at the top of the pop-up, for the point of the
    // surface (in its pixels) where it opens; the menu drops them when it closes.
    using PopUpEntries = std::function<QList<QAction *>(QPoint surfacePoint)>;
    void addPopUpEntries(PopUpEntries entries);

    // Where the pop-up opens, in twips of the window's client area.
    static QPoint popUpPlace(QPoint surfaceTwips) { return surfaceTwips + QPoint(0, 1500); }

protected:
    // The entries follow the surface's enabled state.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // An entry works while the surface can be used and, for undo and redo,
    // while the document has a step for it.
    void updateEnabled();

    EditorHost &host_;
    std::unique_ptr<TextClipboard> clipboard_;
    QMenu *menu_ = nullptr;
    QWidget *popUpArea_ = nullptr;
    QList<QAction *> menuActions_;
    std::vector<PopUpEntries> popUpEntries_;
};
