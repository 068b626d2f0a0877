#pragma once
// The seam to the browser engine. The program does not link the engine: the
// module that does is loaded when the first page is shown, so that starting
// the program costs nothing of it. Only Qt's own types cross it.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <QtPlugin>

#include <functional>

class QPageLayout;
class QPrinter;

// A document to show as a page. Its folder and what lies below it, and the
// program's own folder, is all the page may read; it may navigate to other
// pages there, and nowhere else. It loads nothing from the network unless
// allowed.
struct BrowserPage {
    // The document's file, or where it would be.
    QString path;
    // The program's folder, with the pictures its wizard and scripts put in.
    QString programFolder;
    // Served as the document; null: the file as it is on disk.
    QByteArray bytes;
    // For a page that declares no character set.
    QString encoding;
    // A name for each tag of the document in order, empty for any but a
    // start tag; the page's elements are matched to them, and a tag's index
    // names its element.
    QStringList tagNames;
    // The page may load from the web.
    bool network = false;
};

// Why a page is no longer shown.
enum class PageEnd {
    NotAnswering, // it ran on without answering, and was stopped
    Crashed,      // its renderer died
};

// What a view tells about its page. The program implements it.
class BrowserViewClient
{
public:
    // A page starts loading: the document, or another page of its folder.
    virtual void pageLoading(const QString &path, bool isDocument) = 0;
    // The user pressed a key or a mouse button on the page.
    virtual void pageInput() = 0;
    // A script error; the path is that of the page or script it happened in.
    virtual void scriptError(const QString &message, int line, const QString &path) = 0;
    // The page asked for something from the web, which it may not load.
    virtual void networkRefused(const QUrl &url) = 0;
    // The page is gone, and the view is blank until it is shown again.
    virtual void pageEnded(PageEnd why) = 0;
    // The user clicked an element of the document (by its tag's index).
    virtual void elementClicked(int tag) = 0;
    // The page could not follow an edit: it no longer shows the text.
    virtual void pageOutOfStep() = 0;
    // The user followed a link that leads away from the folder.
    virtual void linkOutside(const QUrl &url) = 0;
    // The page's alert, confirm and prompt.
    virtual void alert(const QString &text) = 0;
    virtual bool confirm(const QString &text) = 0;
    virtual bool prompt(const QString &text, QString *value) = 0;

protected:
    ~BrowserViewClient() = default;
};

// A view of web pages, made by the module inside the program's window.
class BrowserView : public QWidget
{
public:
    using QWidget::QWidget;

    virtual void setClient(BrowserViewClient *client) = 0;
    // Shows the document. While another page of its folder is shown, that
    // page stays and the document waits for goBack(); it is loaded again when
    // the page's network changes.
    virtual void showPage(const BrowserPage &page) = 0;
    // From another page of the folder to the one before it.
    virtual void goBack() = 0;
    // The page that ended, loaded again.
    virtual void showAgain() = 0;
    // Scrolls to the element of the first of these tags that has one, and
    // outlines it for a moment.
    virtual void revealElement(const QList<int> &tags) = 0;
    // Brings the document's page along with an edit of its text, as the
    // page follower describes it; pageOutOfStep() when it cannot.
    virtual void patchPage(const QJsonObject &patch) = 0;
};

class BrowserModule
{
public:
    virtual ~BrowserModule() = default;
    virtual BrowserView *createView(QWidget *parent) = 0;

    // Lays the document out as its page, away from the screen, and prints
    // it: painted into the printer, or written to a PDF file in the page
    // layout. done runs once, with whether it worked; the printer lasts
    // until then.
    virtual void printPage(const BrowserPage &page, QPrinter *printer,
                           std::function<void(bool)> done) = 0;
    virtual void printPageToPdf(const BrowserPage &page, const QString &file,
                                const QPageLayout &layout, std::function<void(bool)> done) = 0;

    // The module, loaded on the first call; none when it cannot be loaded,
    // and failure then says why.
    static BrowserModule *load(QString *failure);
};

#define BrowserModule_iid "org.tessarin.BrowserModule/5"
Q_DECLARE_INTERFACE(BrowserModule, BrowserModule_iid)
