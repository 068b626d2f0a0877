#pragma once
// Where a page is shown: the browser view, a bar to go back from another page
// of the document's folder, lines that tell when the page asked for the
// network or ended, and the list of the page's script errors. It answers the
// page's dialogs, asks before a link leaves the folder, and lets the page use
// the network once the user allows it for the folder.

#include "preview/browsermodule.h"
#include "preview/pagedialogs.h"

#include <QSet>
#include <QWidget>

class PageNotice;
class QLabel;
class QListWidget;
class QListWidgetItem;

class PreviewPane : public QWidget, private BrowserViewClient
{
    Q_OBJECT
public:
    explicit PreviewPane(QWidget *parent);
    ~PreviewPane() override;

    // Makes the view at the first call; false when the browser module cannot
    // be loaded, and the user has been told why.
    bool showPage(const BrowserPage &page);
    void revealElement(const QList<int> &tags);
    void patchPage(const QJsonObject &patch);

signals:
    // The user clicked an element of the document (by its tag's index).
    void elementChosen(int tag);
    // A double-clicked error of the document itself: its line, from 1.
    void documentLineChosen(int line);
    // The page could not follow an edit of the text.
    void outOfStep();

private:
    bool createView();
    void errorChosen(QListWidgetItem *item);
    void addError(const QString &text, int documentLine);
    void networkChoiceChanged();

    void pageLoading(const QString &path, bool isDocument) override;
    void pageInput() override;
    void scriptError(const QString &message, int line, const QString &path) override;
    void networkRefused(const QUrl &url) override;
    void pageEnded(PageEnd why) override;
    void linkOutside(const QUrl &url) override;
    void alert(const QString &text) override;
    bool confirm(const QString &text) override;
    bool prompt(const QString &text, QString *value) override;
    void elementClicked(int tag) override { emit elementChosen(tag); }
    void pageOutOfStep() override { emit outOfStep(); }

    QWidget *bar_;
    QLabel *pageName_;
    PageNotice *networkNotice_;
    PageNotice *pageNotice_;
    QListWidget *errors_;
    BrowserView *view_ = nullptr;
    PageDialogs dialogs_;
    BrowserPage shown_;
    QSet<QUrl> refused_; // by the page shown
};
