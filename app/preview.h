#pragma once
// The browser preview behind Check2: the document is written as Save writes
// it, and its file is shown over the tabs, panels and editing surface.

#include <QObject>
#include <QPointer>

class BrowserView;
class Document;
class DocumentFiles;
class QPushButton;

class Preview : public QObject
{
    Q_OBJECT
public:
    // The area is where the page is shown; check2 is the toggle.
    Preview(Document &document, DocumentFiles &files, QPushButton *check2, QWidget *area,
            QObject *parent);

    // The click of Check2.
    void toggle();

private:
    bool isShown() const;
    bool showFile(const QString &path);
    bool createView();

    Document &document_;
    DocumentFiles &files_;
    QPushButton *check2_;
    QWidget *area_;
    QPointer<BrowserView> view_;
};
