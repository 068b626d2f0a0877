#include "preview/webpreview.h"

#include <QLoggingCategory>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

Q_LOGGING_CATEGORY(previewLog, "tessarin.preview", QtWarningMsg)

} // namespace

PreviewPage::PreviewPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
}

QWebEnginePage *PreviewPage::createWindow(WebWindowType)
{
    return this;
}

void PreviewPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message,
                                           int line, const QString &source)
{
    qCDebug(previewLog) << source << line << message;
}

WebPreviewView::WebPreviewView(QWidget *parent)
    : BrowserView(parent)
    // Off the record: nothing of the preview is kept on disk.
    , profile_(new QWebEngineProfile(this))
    , view_(new QWebEngineView(this))
{
    view_->setPage(new PreviewPage(profile_, view_));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
}

WebPreviewView::~WebPreviewView()
{
    // The page goes before its profile.
    delete view_;
}

void WebPreviewView::showFile(const QString &path, const QString &defaultEncoding)
{
    view_->settings()->setDefaultTextEncoding(defaultEncoding);
    view_->load(QUrl::fromLocalFile(path));
}

BrowserView *WebPreviewModule::createView(QWidget *parent)
{
    return new WebPreviewView(parent);
}
