#pragma once
// The caption of a main window: the name of its document's file, marked
// with "*" while there are unsaved changes, then the program's caption.

#include <QObject>

class Document;
class QWidget;

class WindowTitle : public QObject
{
    Q_OBJECT
public:
    WindowTitle(QWidget *window, Document *document);

private:
    void show();

    QWidget *window_;
    Document *document_;
};
