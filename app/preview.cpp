#include "app/preview.h"

#include "app/documentfiles.h"
#include "app/form1.h"

#include <QLoggingCategory>
#include <QPushButton>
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

Preview::Preview(Form1 &form, DocumentFiles &files)
    : QObject(&form)
    , form_(form)
    , files_(files)
    , check2_(form.findChild<QPushButton *>(QStringLiteral("Check2")))
{
    setObjectName(QStringLiteral("preview"));
}

Preview::~Preview()
{
    // The page goes before its profile.
    delete view_;
}

bool Preview::isShown() const
{
    return !form_.webBrowserArea()->isHidden();
}

void Preview::toggle()
{
    if (isShown())
        form_.webBrowserArea()->hide();
    else if (files_.save())
        showFile(form_.Pathik);
    check2_->setChecked(isShown());
}

void Preview::createView()
{
    // Off the record: nothing of the preview is kept on disk.
    profile_ = new QWebEngineProfile(this);
    QWidget *area = form_.webBrowserArea();
    view_ = new QWebEngineView(area);
    view_->setPage(new PreviewPage(profile_, view_));
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
}

void Preview::showFile(const QString &path)
{
    if (!view_)
        createView();
    // For a page that declares no character set.
    view_->settings()->setDefaultTextEncoding(
        files_.format().encoding == TextEncoding::Utf8 ? QStringLiteral("utf-8")
                                                       : QStringLiteral("windows-1251"));
    QWidget *area = form_.webBrowserArea();
    area->show();
    area->raise();
    view_->load(QUrl::fromLocalFile(path));
}
