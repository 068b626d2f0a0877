#pragma once
// The search entries of the "Правка" menu with their keys: Find (Ctrl+F) and
// its Next (F3), Replace (Ctrl+H), Find in files and Go to line (Ctrl+G); and
// showing a match found in a folder's pages, in the main window that holds
// that page.

#include <QObject>
#include <QPointer>

#include <functional>

class DocumentFiles;
class EditorHost;
class FindInFiles;
class QMenu;
class Replace;

class SearchCommands : public QObject
{
    Q_OBJECT
public:
    // openWindow opens another main window and gives its search commands.
    SearchCommands(EditorHost &host, DocumentFiles &files, std::function<SearchCommands *()> openWindow,
                   QObject *parent);

    // Adds the entries at the end of the menu.
    void attachTo(QMenu *menu);

    void find();
    // Next of the Find window while it holds a text; otherwise opens it.
    void findNext();
    void replace();
    void findInFiles();
    void goToLine();
    // Shows a match of a page in the main window whose document it is. When
    // there is none, the page opens in this window if it holds only the
    // untouched startup document, in a new window otherwise.
    void openMatch(const QString &path, int line, qsizetype column, qsizetype length);

private:
    QWidget *window() const;
    static SearchCommands *windowHolding(const QString &path);
    void showMatch(int line, qsizetype column, qsizetype length);

    EditorHost &host_;
    DocumentFiles &files_;
    std::function<SearchCommands *()> openWindow_;
    QPointer<Replace> replace_;
    QPointer<FindInFiles> findInFiles_;
};
