#pragma once
// The browser module: page views on Qt WebEngine that keep a page inside its
// document's folder.

#include "preview/browsermodule.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;
class QWebEngineView;

// Serves the document and the files of its folder and of the program's
// folder through the program's own URL scheme, and the pictures elsewhere
// that the document names by their path, for the page to show only; nothing
// else, and no folder listings.
class PageServer : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    // The address of a file through the scheme.
    static QUrl urlOf(const QString &path);

    // The bytes are served as the file at path; null bytes: the file itself.
    void setDocument(const QString &path, const QByteArray &bytes, const QString &programFolder);
    const QString &documentPath() const { return documentPath_; }
    // The file an address names, if it is the document or lies in one of the folders.
    QString pathInFolder(const QUrl &url) const;
    // Where a picture outside the folders is shown from.
    static QUrl pictureUrlOf(const QUrl &url);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    bool documentNames(const QString &path) const;
    void servePicture(QWebEngineUrlRequestJob *job);

    QString documentPath_;
    QByteArray documentBytes_;
    mutable QByteArray namedIn_; // the file's bytes, read for the first picture it names
    QStringList folderPrefixes_; // the folders' real paths, each ending with "/"
};

// Lets a page load only through the program's scheme and from the web, and
// sends a picture outside the folders to its own address.
class PageGuard : public QWebEngineUrlRequestInterceptor
{
public:
    PageGuard(const PageServer &server, QObject *parent);
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    const PageServer &server_;
};

// What a previewed page may do: it stays in its folder, opens no window, and
// hands its dialogs, errors and outside links to the client.
class PreviewPage : public QWebEnginePage
{
    Q_OBJECT
public:
    PreviewPage(QWebEngineProfile *profile, const PageServer &server, QObject *parent);

    void setClient(BrowserViewClient *client) { client_ = client; }
    // The user is answering one of the page's dialogs.
    bool inDialog() const { return dialogs_ > 0; }
    // The user pressed a key or a mouse button on the page.
    void noteUserInput() { lastInput_.start(); }

signals:
    // The page showed a dialog, and may be asking in a loop.
    void dialogShown();

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl &origin, const QString &text) override;
    bool javaScriptConfirm(const QUrl &origin, const QString &text) override;
    bool javaScriptPrompt(const QUrl &origin, const QString &text, const QString &defaultValue,
                          QString *result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int line, const QString &source) override;

private:
    // While the user answers one of the page's dialogs.
    class OpenDialog
    {
    public:
        explicit OpenDialog(PreviewPage &page);
        ~OpenDialog();
        OpenDialog(const OpenDialog &) = delete;
        OpenDialog &operator=(const OpenDialog &) = delete;

    private:
        PreviewPage &page_;
    };

    bool userActedJustNow() const;

    const PageServer &server_;
    BrowserViewClient *client_ = nullptr;
    int dialogs_ = 0;
    QElapsedTimer lastInput_;
};

class WebPreviewView : public BrowserView
{
    Q_OBJECT
public:
    explicit WebPreviewView(QWidget *parent);
    ~WebPreviewView() override;

    void setClient(BrowserViewClient *client) override;
    void showPage(const BrowserPage &page) override;
    void goBack() override;
    void revealElement(const QList<int> &tags) override;

protected:
    // Clicks and keys on the page's own widget.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void load();
    void installTagScript();
    void pageLoading(const QUrl &url);
    // Makes sure the page still answers; one that does not is stopped, and
    // shown again if that was asked for.
    void watchAnswer(bool showAgain);
    void answerMissing();
    void rendererEnded();
    void clicked(QPoint at);
    void showContextMenu(QPoint at);
    // Runs a call on the document's helpers if they belong to the page shown
    // last; else the result is null.
    void callHelpers(const QString &call, const std::function<void(const QVariant &)> &done);

    QWebEngineProfile *profile_;
    PageServer *server_;
    PageGuard *guard_;
    PreviewPage *page_;
    QWebEngineView *view_;
    BrowserViewClient *client_ = nullptr;

    BrowserPage shown_;
    int serial_ = 0; // of the page shown last
    bool showingDocument_ = true;
    QList<int> pendingReveal_;
    QPoint pressedAt_;

    QTimer answerTimer_;
    int pings_ = 0;
    bool awaitingAnswer_ = false;
    bool showAgain_ = false;
    bool restarting_ = false;
    bool restartToTell_ = false; // once the page shown again starts loading
};

// Prints one document as its page: a page of its own, never shown, loads it
// as the preview does, prints it and goes. One that does not finish in time
// fails, and its renderer goes with it.
class PagePrintJob : public QObject
{
    Q_OBJECT
public:
    static constexpr int timeoutMs = 30000;

    using Print = std::function<void(PagePrintJob &job, QWebEnginePage &page)>;
    // print starts the printing once the page has loaded; the job ends with
    // finish(), or at the page's end of a PDF file.
    PagePrintJob(const BrowserPage &page, Print print, std::function<void(bool)> done);
    ~PagePrintJob() override;

    void finish(bool printed);

private:
    QWebEngineProfile *profile_;
    PageServer *server_;
    PageGuard *guard_;
    PreviewPage *page_;
    QWebEngineView *view_;
    std::function<void(bool)> done_;
    QTimer timeout_;
};

class WebPreviewModule : public QObject, public BrowserModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BrowserModule_iid)
    Q_INTERFACES(BrowserModule)
public:
    WebPreviewModule();
    BrowserView *createView(QWidget *parent) override;
    void printPage(const BrowserPage &page, QPrinter *printer, std::function<void(bool)> done) override;
    void printPageToPdf(const BrowserPage &page, const QString &file, const QPageLayout &layout,
                        std::function<void(bool)> done) override;
};
