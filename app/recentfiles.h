#pragma once
// The "Последние файлы" submenu of the "Файл" menu: the last ten files that
// a window of the program opened or saved, newest first, each with its full
// path as tooltip. The list is shared by all windows and remembered.

#include <QObject>
#include <QStringList>

class Document;
class DocumentFiles;
class QMenu;
class QWidget;

class RecentFiles : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxCount = 10;

    // Adds the submenu to the window's file menu; the files are opened
    // through the window's commands.
    RecentFiles(Document *document, DocumentFiles *files, QMenu *fileMenu, QWidget *window);

private:
    static QStringList stored();
    static void store(const QStringList &paths);
    void remember();
    void fillMenu();
    void openRecent(const QString &path);

    Document *document_;
    DocumentFiles *files_;
    QMenu *menu_;
    QWidget *window_;
};
