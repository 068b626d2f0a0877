#pragma once
// The search entries of the "Правка" menu with their keys: Find (Ctrl+F) and
// its Next (F3), Replace (Ctrl+H), Find in files and Go to line (Ctrl+G); and
// opening a match found in a folder's pages at its line.

#include <QList>
#include <QObject>
#include <QPointer>

class DocumentFiles;
class EditorHost;
class FindInFiles;
class QAction;
class QMenu;
class Replace;

class SearchCommands : public QObject
{
    Q_OBJECT
public:
    SearchCommands(EditorHost &host, DocumentFiles &files, QObject *parent);

    // Adds the entries at the end of the menu.
    void attachTo(QMenu *menu);

    void find();
    // Next of the Find window while it holds a text; otherwise opens it.
    void findNext();
    void replace();
    void findInFiles();
    void goToLine();
    // Shows a match of a page: the document becomes that page first, after
    // the question about unsaved changes, unless it is that page already.
    void openMatch(const QString &path, int line, qsizetype column, qsizetype length);

protected:
    // The entries' keys go to the menu, not to the editor's own commands.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window() const;

    EditorHost &host_;
    DocumentFiles &files_;
    QList<QAction *> actions_;
    QPointer<Replace> replace_;
    QPointer<FindInFiles> findInFiles_;
};
