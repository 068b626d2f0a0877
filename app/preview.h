#pragma once
// The browser preview behind Check2: the document is written as Save writes
// it, and its file is shown over the tabs, panels and editing surface.

#include <QObject>
#include <QPointer>
#include <QWebEnginePage>

class DocumentFiles;
class Form1;
class QPushButton;
class QWebEngineProfile;
class QWebEngineView;

// What a previewed page may do: links that want a new window open in the
// preview itself; console messages go to the log, not the terminal.
class PreviewPage : public QWebEnginePage
{
    Q_OBJECT
public:
    PreviewPage(QWebEngineProfile *profile, QObject *parent);

protected:
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int line, const QString &source) override;
};

class Preview : public QObject
{
    Q_OBJECT
public:
    Preview(Form1 &form, DocumentFiles &files);
    ~Preview() override;

    // The click of Check2.
    void toggle();

private:
    bool isShown() const;
    void showFile(const QString &path);
    void createView();

    Form1 &form_;
    DocumentFiles &files_;
    QPushButton *check2_;
    QWebEngineProfile *profile_ = nullptr;
    QPointer<QWebEngineView> view_;
};
