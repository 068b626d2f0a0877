#pragma once
// The caption of a main window: the name of its document's file, marked
// with "*" while there are unsaved changes, then the program's caption;
// while a file is being put into the document, that file's name.

#include <QObject>

class Document;
class QWidget;

class WindowTitle : public QObject
{
    Q_OBJECT
public:
    WindowTitle(QWidget *window, Document *document);

    // The file being loaded; an empty path when the load is over.
    void showLoading(const QString &path);

private:
    void show();

    QWidget *window_;
    Document *document_;
    QString loading_;
};
