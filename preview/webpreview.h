#pragma once
// The browser module: page views on Qt WebEngine.

#include "preview/browsermodule.h"

#include <QObject>
#include <QWebEnginePage>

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

class WebPreviewView : public BrowserView
{
public:
    explicit WebPreviewView(QWidget *parent);
    ~WebPreviewView() override;

    void showFile(const QString &path, const QString &defaultEncoding) override;

private:
    QWebEngineProfile *profile_;
    QWebEngineView *view_;
};

class WebPreviewModule : public QObject, public BrowserModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BrowserModule_iid)
    Q_INTERFACES(BrowserModule)
public:
    BrowserView *createView(QWidget *parent) override;
};
