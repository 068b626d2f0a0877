#pragma once
// The browser module: page views on Qt WebEngine that keep a page inside its
// document's folder and off the network, and stop a page that hangs.

#include "preview/browsermodule.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlSchemeHandler>

#include <optional>

class QMimeType;
class QWebEngineProfile;
class QWebEngineView;

// Serves the document and the files of its folder and of the program's
// folder through the program's own URL scheme, and the pictures elsewhere
// that the document names by their path, for the page to show only; nothing
// else, no folder listings, and nothing that is not a plain file. Files are
// opened and read off the main thread.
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
    void serveFile(QWebEngineUrlRequestJob *job, const QString &path, const QMimeType &type);

    QString documentPath_;
    QByteArray documentBytes_;
    mutable QByteArray namedIn_; // the file's bytes, read for the first picture it names
    QStringList folderPrefixes_; // the folders' real paths, each ending with "/"
};

// Lets a page load only through the program's scheme and what never leaves
// the machine, and from the web once that is allowed; sends a picture
// outside the folders to its own address.
class PageGuard : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    PageGuard(const PageServer &server, QObject *parent);
    void setNetworkAllowed(bool allowed) { networkAllowed_ = allowed; }
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

signals:
    // A request for the web was refused.
    void networkRefused(const QUrl &url);

private:
    const PageServer &server_;
    bool networkAllowed_ = false;
};

// What a previewed page may do: it stays in its folder, opens no window, and
// hands its dialogs, errors and outside links to the client. A press of the
// user may lead out of the folder once, to the link pressed.
class PreviewPage : public QWebEnginePage
{
public:
    PreviewPage(QWebEngineProfile *profile, const PageServer &server, QObject *parent);

    void setClient(BrowserViewClient *client) { client_ = client; }
    // The user is answering one of the page's dialogs.
    bool inDialog() const { return dialogs_ > 0; }
    // How many dialogs the page has asked for, shown or not.
    int dialogsAsked() const { return dialogsAsked_; }
    // The user pressed a key or a mouse button on the page; returns the
    // press's number, for the link it pressed.
    int noteUserInput();
    // The link of a press, once the page has told it; none when it was on no link.
    void noteLink(int press, const QUrl &link);
    // A new page starts: the presses on the last one lead nowhere.
    void forgetInput();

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
        explicit OpenDialog(PreviewPage &page) : page_(page)
        {
            ++page_.dialogs_;
            ++page_.dialogsAsked_;
        }
        ~OpenDialog() { --page_.dialogs_; }
        OpenDialog(const OpenDialog &) = delete;
        OpenDialog &operator=(const OpenDialog &) = delete;

    private:
        PreviewPage &page_;
    };

    // The user's last press and where it may lead.
    struct Press {
        int number = 0;
        QElapsedTimer at;
        std::optional<QUrl> link; // the link pressed, once told; empty: none
        std::optional<QUrl> away; // where the page first went out of the folder after it
        bool asked = false;
    };
    // Asks about the press's way out once both are known.
    void askAboutPress();

    const PageServer &server_;
    BrowserViewClient *client_ = nullptr;
    int dialogs_ = 0;
    int dialogsAsked_ = 0;
    Press press_;
};

// Asks the page shown every second whether it still answers, and stops its
// renderer when it has not for too long.
class PageWatch : public QObject
{
    Q_OBJECT
public:
    PageWatch(PreviewPage &page, QObject *parent);

    // A page is loading, asked for or shown again.
    void pageLoading();
    // The renderer is gone; returns whether this stopped it.
    bool rendererEnded();

signals:
    void answered();

private:
    void tick();
    void ask();
    // Whether the page ran since the last tick: its renderer computed most
    // of the time, or it asked for dialogs.
    bool pageRuns();
    void stop();

    PreviewPage &page_;
    QTimer heartbeat_;
    QElapsedTimer lastAnswer_; // or since the page was loaded
    QElapsedTimer sinceTick_;
    std::optional<double> usedAtTick_; // the renderer's processor time then
    int dialogsAtTick_ = 0;            // that the page had asked for then
    int generation_ = 0;               // of the renderer, whose answers count
    bool watching_ = false;            // a renderer is there to ask
    bool stopping_ = false;
    bool pingUnanswered_ = false;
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
    void showAgain() override;
    void revealElement(const QList<int> &tags) override;
    void patchPage(const QJsonObject &patch) override;

protected:
    // Clicks and keys on the page's own widget.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Loads the document anew: asked for, or once more after the renderer
    // had to go before it answered.
    void load(bool asked = true);
    void installTagScript();
    void pageLoading(const QUrl &url);
    void userInput(const QEvent *event);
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

    PageWatch watch_{*page_, this};
    bool loadUnanswered_ = false; // a page asked for, and no answer since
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
