#pragma once
// The browser preview behind Check2: the document is written as Save writes
// it, and its file is shown over the tabs, panels and editing surface. While
// the page covers the surface, the surface and its edit commands are off.

#include <QObject>

class DocumentFiles;
class EditorHost;
class PreviewPane;
class QPushButton;

class Preview : public QObject
{
    Q_OBJECT
public:
    // The area is where the page is shown; check2 is the toggle.
    Preview(EditorHost &host, DocumentFiles &files, QPushButton *check2, QWidget *area,
            QObject *parent);

    // The click of Check2.
    void toggle();

private:
    bool isShown() const;
    bool showFile(const QString &path);
    void setCovered(bool covered);
    void goToLine(int line);

    EditorHost &host_;
    DocumentFiles &files_;
    QPushButton *check2_;
    QWidget *area_;
    PreviewPane *pane_ = nullptr;
};
