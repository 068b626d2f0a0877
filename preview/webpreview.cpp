#include "preview/webpreview.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QTemporaryFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>

#include <csignal>

namespace {

using namespace Qt::StringLiterals;

const QByteArray schemeName = "tessarin"_ba;
const QString schemeHost = u"page"_s;
// Pictures outside the folders that the document names by their path, as the
// palette and the picture wizard put them in.
const QString pictureHost = u"picture"_s;
// The code pages a document's bytes may name a path in.
const char *const pathCodePages[] = {"UTF-8", "windows-1251", "KOI8-R", "IBM866"};
const QString tagScriptName = u"tessarin-tags"_s;
constexpr quint32 helpersWorld = QWebEngineScript::ApplicationWorld;

// A page that has not answered for this long is stopped.
constexpr int answerTimeoutMs = 2000;
// A press and release closer than this is a click, not a selection.
constexpr int clickSlop = 5;
// A link leaving the folder this soon after the user's input is the user's.
constexpr int followedLinkMs = 1000;

// Schemes a page may load from besides the program's own.
const QStringList webSchemes{u"http"_s, u"https"_s, u"data"_s, u"blob"_s};
// Links that may be handed to the system, once the user agrees.
const QStringList outsideLinkSchemes{u"http"_s, u"https"_s, u"mailto"_s};

const std::pair<QWebEngineSettings::WebAttribute, bool> pageSettings[] = {
    {QWebEngineSettings::LocalContentCanAccessFileUrls, false},
    {QWebEngineSettings::LocalContentCanAccessRemoteUrls, false},
    {QWebEngineSettings::JavascriptCanOpenWindows, false},
    {QWebEngineSettings::JavascriptCanAccessClipboard, false},
    {QWebEngineSettings::JavascriptCanPaste, false},
    {QWebEngineSettings::AllowWindowActivationFromJavaScript, false},
    {QWebEngineSettings::PluginsEnabled, false},
    {QWebEngineSettings::ScreenCaptureEnabled, false},
    {QWebEngineSettings::NavigateOnDropEnabled, false},
    {QWebEngineSettings::FocusOnNavigationEnabled, false},
    // A page that cannot be shown stays blank, without the engine's English text.
    {QWebEngineSettings::ErrorPageEnabled, false},
};

void registerScheme()
{
    // Allowed until the engine's first profile exists, which is made after
    // the module is loaded.
    QWebEngineUrlScheme scheme(schemeName);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QString helpersSource()
{
    QFile file(u":/preview/pagehelpers.js"_s);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// Another page of the folder is read as the program reads a file: UTF-8 when
// its letters beyond ASCII are that; else the document's code page applies.
QByteArray htmlType(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    const bool multiByte = text.size() < bytes.size();
    return multiByte && !utf8.hasError() ? "text/html;charset=utf-8"_ba : "text/html"_ba;
}

// The file that an address of the program's scheme names, whatever its host.
QString localPathOf(const QUrl &url)
{
    QUrl file = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    file.setScheme(u"file"_s);
    file.setHost({});
    return QDir::cleanPath(file.toLocalFile());
}

QString jsonText(const QJsonValue &value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

} // namespace

QUrl PageServer::urlOf(const QString &path)
{
    QUrl url = QUrl::fromLocalFile(path);
    url.setScheme(QString::fromLatin1(schemeName));
    url.setHost(schemeHost);
    return url;
}

void PageServer::setDocument(const QString &path, const QByteArray &bytes,
                             const QString &programFolder)
{
    documentPath_ = QDir::cleanPath(path);
    documentBytes_ = bytes;
    namedIn_.clear();
    folderPrefixes_.clear();
    for (const QString &folder : {QFileInfo(documentPath_).absolutePath(), programFolder}) {
        // A folder that is not there lends nothing.
        QString real = QFileInfo(folder).canonicalFilePath();
        if (real.isEmpty())
            continue;
        if (!real.endsWith(u'/'))
            real += u'/';
        folderPrefixes_ << real;
    }
}

QString PageServer::pathInFolder(const QUrl &url) const
{
    if (url.scheme() != QLatin1String(schemeName) || url.host() != schemeHost)
        return {};
    const QString path = localPathOf(url);
    if (path == documentPath_)
        return path;
    // Through the real path, so that no link leads out of the folder.
    const QString real = QFileInfo(path).canonicalFilePath();
    const bool inside = std::any_of(folderPrefixes_.cbegin(), folderPrefixes_.cend(),
                                    [&](const QString &prefix) { return real.startsWith(prefix); });
    return inside ? path : QString();
}

QUrl PageServer::pictureUrlOf(const QUrl &url)
{
    QUrl picture = url;
    picture.setHost(pictureHost);
    return picture;
}

bool PageServer::documentNames(const QString &path) const
{
    if (documentBytes_.isNull() && namedIn_.isNull()) {
        QFile file(documentPath_);
        if (file.open(QIODevice::ReadOnly))
            namedIn_ = file.readAll();
    }
    const QByteArray &bytes = documentBytes_.isNull() ? namedIn_ : documentBytes_;
    return std::any_of(std::begin(pathCodePages), std::end(pathCodePages), [&](const char *codePage) {
        QStringEncoder encoder(codePage);
        const QByteArray named = encoder.encode(path);
        return !encoder.hasError() && bytes.contains(named);
    });
}

void PageServer::servePicture(QWebEngineUrlRequestJob *job)
{
    const QString path = localPathOf(job->requestUrl());
    // Told by name, as the file dialogs tell it: nothing else is read.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    auto *file = new QFile(path, job);
    if (!type.name().startsWith(u"image/"_s) || !documentNames(path) || !QFileInfo(path).isFile()
        || !file->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    job->reply(type.name().toLatin1(), file);
}

void PageServer::requestStarted(QWebEngineUrlRequestJob *job)
{
    if (job->requestUrl().host() == pictureHost) {
        servePicture(job);
        return;
    }
    const QString path = pathInFolder(job->requestUrl());
    if (path.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    if (path == documentPath_ && !documentBytes_.isNull()) {
        auto *buffer = new QBuffer(job);
        buffer->setData(documentBytes_);
        buffer->open(QIODevice::ReadOnly);
        // No character set here: the page's own declaration decides, as for the file.
        job->reply("text/html"_ba, buffer);
        return;
    }
    if (QFileInfo(path).isDir()) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    auto *file = new QFile(path, job);
    if (!file->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (type.inherits(u"text/html"_s)) {
        auto *buffer = new QBuffer(job);
        buffer->setData(file->readAll());
        buffer->open(QIODevice::ReadOnly);
        job->reply(htmlType(buffer->data()), buffer);
        return;
    }
    job->reply(type.name().toLatin1(), file);
}

PageGuard::PageGuard(const PageServer &server, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent)
    , server_(server)
{
}

void PageGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    const QUrl url = info.requestUrl();
    if (url.scheme() != QLatin1String(schemeName)) {
        info.block(!webSchemes.contains(url.scheme()));
        return;
    }
    const bool picture = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeImage;
    if (url.host() == pictureHost)
        info.block(!picture);
    else if (picture && server_.pathInFolder(url).isEmpty())
        info.redirect(PageServer::pictureUrlOf(url));
}

PreviewPage::PreviewPage(QWebEngineProfile *profile, const PageServer &server, QObject *parent)
    : QWebEnginePage(profile, parent)
    , server_(server)
{
    for (const auto &[attribute, on] : pageSettings)
        settings()->setAttribute(attribute, on);
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl &origin, Feature feature) {
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
}

bool PreviewPage::userActedJustNow() const
{
    return lastInput_.isValid() && lastInput_.elapsed() < followedLinkMs;
}

bool PreviewPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // A frame inside the page loads only what the guard and the server allow.
    if (!isMainFrame || !server_.pathInFolder(url).isEmpty())
        return true;
    // The engine calls a script's own move a followed link too; only the
    // user's is offered to the system, so that no page can ask in a loop.
    const bool followed = (type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted)
                          && userActedJustNow();
    if (followed && client_ && outsideLinkSchemes.contains(url.scheme())) {
        // Asked once the engine is done with this request.
        QTimer::singleShot(0, this, [this, url] {
            if (client_)
                client_->linkOutside(url);
        });
    }
    return false;
}

QWebEnginePage *PreviewPage::createWindow(WebWindowType)
{
    return nullptr;
}

PreviewPage::OpenDialog::OpenDialog(PreviewPage &page)
    : page_(page)
{
    ++page_.dialogs_;
}

PreviewPage::OpenDialog::~OpenDialog()
{
    --page_.dialogs_;
    emit page_.dialogShown();
}

void PreviewPage::javaScriptAlert(const QUrl &, const QString &text)
{
    if (!client_)
        return;
    const OpenDialog open(*this);
    client_->alert(text);
}

bool PreviewPage::javaScriptConfirm(const QUrl &, const QString &text)
{
    if (!client_)
        return false;
    const OpenDialog open(*this);
    return client_->confirm(text);
}

bool PreviewPage::javaScriptPrompt(const QUrl &, const QString &text, const QString &defaultValue,
                                   QString *result)
{
    *result = defaultValue;
    if (!client_)
        return false;
    const OpenDialog open(*this);
    return client_->prompt(text, result);
}

void PreviewPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                           const QString &message, int line, const QString &source)
{
    if (level != ErrorMessageLevel || !client_)
        return;
    const QString path = server_.pathInFolder(QUrl(source));
    client_->scriptError(message, line, path.isEmpty() ? source : path);
}

WebPreviewView::WebPreviewView(QWidget *parent)
    : BrowserView(parent)
    // Off the record: nothing of the preview is kept on disk.
    , profile_(new QWebEngineProfile(this))
    , server_(new PageServer(this))
    , guard_(new PageGuard(*server_, this))
    , page_(new PreviewPage(profile_, *server_, this))
    , view_(new QWebEngineView(this))
{
    profile_->installUrlSchemeHandler(schemeName, server_);
    profile_->setUrlRequestInterceptor(guard_);
    view_->setPage(page_);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    view_->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setFocusProxy(view_);

    answerTimer_.setSingleShot(true);
    connect(&answerTimer_, &QTimer::timeout, this, &WebPreviewView::answerMissing);
    connect(page_, &QWebEnginePage::renderProcessTerminated, this, &WebPreviewView::rendererEnded);
    connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            pageLoading(info.url());
    });
    connect(page_, &QWebEnginePage::loadFinished, this, [this] {
        if (!pendingReveal_.isEmpty())
            revealElement(pendingReveal_);
    });
    connect(view_, &QWidget::customContextMenuRequested, this, &WebPreviewView::showContextMenu);
    // Dialogs the user forbade return at once: a page asking in a loop then
    // stops answering.
    connect(page_, &PreviewPage::dialogShown, this, [this] { watchAnswer(false); });
}

WebPreviewView::~WebPreviewView()
{
    client_ = nullptr;
    page_->setClient(nullptr);
    // The page goes before its profile.
    delete view_;
    delete page_;
}

void WebPreviewView::setClient(BrowserViewClient *client)
{
    client_ = client;
    page_->setClient(client);
}

void WebPreviewView::showPage(const BrowserPage &page)
{
    const bool samePath = QDir::cleanPath(page.path) == server_->documentPath();
    shown_ = page;
    ++serial_;
    server_->setDocument(page.path, page.bytes, page.programFolder);
    page_->settings()->setDefaultTextEncoding(page.encoding);
    installTagScript();
    // Another page of the folder stays until the user goes back.
    if (showingDocument_ || !samePath)
        load();
}

void WebPreviewView::goBack()
{
    if (page_->history()->canGoBack())
        page_->triggerAction(QWebEnginePage::Back);
    else
        load();
}

void WebPreviewView::load()
{
    pendingReveal_.clear();
    page_->load(PageServer::urlOf(shown_.path));
    watchAnswer(true);
}

void WebPreviewView::installTagScript()
{
    QWebEngineScriptCollection &scripts = page_->scripts();
    for (const QWebEngineScript &old : scripts.find(tagScriptName))
        scripts.remove(old);
    const QString setup = u"const tessarinSetup = {serial: %1, url: %2, tags: %3};\n"_s
                              .arg(serial_)
                              .arg(jsonText(PageServer::urlOf(shown_.path).toString()),
                                   jsonText(QJsonArray::fromStringList(shown_.tagNames)));
    static const QString helpers = helpersSource();
    QWebEngineScript script;
    script.setName(tagScriptName);
    script.setWorldId(helpersWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(setup + helpers);
    scripts.insert(script);
}

void WebPreviewView::pageLoading(const QUrl &url)
{
    // A link the page may not follow starts loading too, and stops at once.
    const QString path = server_->pathInFolder(url);
    if (path.isEmpty())
        return;
    showingDocument_ = path == server_->documentPath();
    if (!client_)
        return;
    client_->pageLoading(path, showingDocument_);
    if (std::exchange(restartToTell_, false))
        client_->pageRestarted();
}

void WebPreviewView::callHelpers(const QString &call,
                                 const std::function<void(const QVariant &)> &done)
{
    const QString script = u"(window.tessarinPreview && tessarinPreview.serial === %1) ? tessarinPreview.%2 : null"_s
                               .arg(serial_)
                               .arg(call);
    QPointer<WebPreviewView> self(this);
    page_->runJavaScript(script, helpersWorld, [self, done](const QVariant &result) {
        if (self && self->client_)
            done(result);
    });
}

void WebPreviewView::revealElement(const QList<int> &tags)
{
    pendingReveal_ = tags;
    QStringList list;
    for (int tag : tags)
        list << QString::number(tag);
    callHelpers(u"reveal([%1])"_s.arg(list.join(u',')), [this, tags](const QVariant &result) {
        // Not yet the page of these tags: again once it has loaded.
        if (!result.isNull() && pendingReveal_ == tags)
            pendingReveal_.clear();
    });
}

void WebPreviewView::clicked(QPoint at)
{
    if (!showingDocument_ || shown_.tagNames.isEmpty())
        return;
    const QPointF css = QPointF(at) / page_->zoomFactor();
    callHelpers(u"tagAt(%1, %2)"_s.arg(css.x()).arg(css.y()), [this](const QVariant &result) {
        const int tag = result.isNull() ? -1 : result.toInt();
        if (tag >= 0)
            client_->elementClicked(tag);
    });
}

bool WebPreviewView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        // The widget that shows the page, made with it and again after a restart.
        if (watched == view_) {
            QObject *child = static_cast<QChildEvent *>(event)->child();
            if (child->isWidgetType())
                child->installEventFilter(this);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        if (watched == view_)
            break;
        page_->noteUserInput();
        if (client_)
            client_->pageInput();
        if (event->type() == QEvent::MouseButtonPress)
            pressedAt_ = static_cast<QMouseEvent *>(event)->position().toPoint();
        break;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        if (watched != view_ && mouse->button() == Qt::LeftButton
            && (at - pressedAt_).manhattanLength() < clickSlop)
            clicked(at);
        break;
    }
    default:
        break;
    }
    return BrowserView::eventFilter(watched, event);
}

void WebPreviewView::showContextMenu(QPoint at)
{
    QMenu menu(this);
    QAction *copy = menu.addAction(u"Копировать"_s);
    copy->setEnabled(page_->hasSelection());
    connect(copy, &QAction::triggered, page_, [this] { page_->triggerAction(QWebEnginePage::Copy); });
    menu.exec(view_->mapToGlobal(at));
}

void WebPreviewView::hideEvent(QHideEvent *event)
{
    BrowserView::hideEvent(event);
    // A page that runs on unseen is stopped all the same.
    watchAnswer(false);
}

void WebPreviewView::watchAnswer(bool showAgain)
{
    showAgain_ = showAgain_ || showAgain;
    if (awaitingAnswer_)
        return;
    awaitingAnswer_ = true;
    const int ping = ++pings_;
    QPointer<WebPreviewView> self(this);
    page_->runJavaScript(u"0"_s, helpersWorld, [self, ping](const QVariant &) {
        if (self && ping == self->pings_) {
            self->awaitingAnswer_ = false;
            self->showAgain_ = false;
            self->answerTimer_.stop();
        }
    });
    answerTimer_.start(answerTimeoutMs);
}

void WebPreviewView::answerMissing()
{
    if (!awaitingAnswer_)
        return;
    // The page waits for the user, who is answering its dialog.
    if (page_->inDialog()) {
        answerTimer_.start(answerTimeoutMs);
        return;
    }
    const qint64 pid = page_->renderProcessPid();
    awaitingAnswer_ = false;
    ++pings_;
    if (pid <= 0 || pid == QCoreApplication::applicationPid()) {
        showAgain_ = false;
        return;
    }
    // The renderer does not answer: it is ended, and a new one shows the page.
    restarting_ = true;
    ::kill(pid_t(pid), SIGKILL);
}

void WebPreviewView::rendererEnded()
{
    if (!restarting_)
        return;
    restarting_ = false;
    if (std::exchange(showAgain_, false)) {
        restartToTell_ = true;
        load();
    } else if (client_) {
        client_->pageRestarted();
    }
}

WebPreviewModule::WebPreviewModule()
{
    registerScheme();
}

BrowserView *WebPreviewModule::createView(QWidget *parent)
{
    return new WebPreviewView(parent);
}

PagePrintJob::PagePrintJob(const BrowserPage &page, Print print, std::function<void(bool)> done)
    : profile_(new QWebEngineProfile(this))
    , server_(new PageServer(this))
    , guard_(new PageGuard(*server_, this))
    , page_(new PreviewPage(profile_, *server_, this))
    , view_(new QWebEngineView)
    , done_(std::move(done))
{
    profile_->installUrlSchemeHandler(schemeName, server_);
    profile_->setUrlRequestInterceptor(guard_);
    view_->setPage(page_);
    server_->setDocument(page.path, page.bytes, page.programFolder);
    page_->settings()->setDefaultTextEncoding(page.encoding);
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] { finish(false); });
    connect(page_, &QWebEnginePage::pdfPrintingFinished, this,
            [this](const QString &, bool written) { finish(written); });
    connect(page_, &QWebEnginePage::loadFinished, this, [this, print = std::move(print)](bool loaded) {
        if (!loaded) {
            finish(false);
            return;
        }
        timeout_.start(timeoutMs);
        print(*this, *page_);
    });
    timeout_.start(timeoutMs);
    page_->load(PageServer::urlOf(page.path));
}

PagePrintJob::~PagePrintJob()
{
    // The page goes before its profile.
    delete view_;
    delete page_;
}

void PagePrintJob::finish(bool printed)
{
    if (!done_)
        return;
    timeout_.stop();
    std::exchange(done_, nullptr)(printed);
    deleteLater();
}

namespace {

// Printed at most this fine: the page is drawn as a picture.
constexpr int finestDpi = 300;

// Paints each page of a PDF onto its paper, margins and all: the page holds
// them already.
bool paintPdf(const QByteArray &pdf, QPrinter *printer)
{
    QTemporaryFile file;
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
        return false;
    QPdfDocument document;
    if (document.load(file.fileName()) != QPdfDocument::Error::None || document.pageCount() == 0)
        return false;
    // The painter starts at the printable area's corner unless the printer
    // paints the whole paper.
    const QPageLayout layout = printer->pageLayout();
    const int resolution = printer->resolution();
    QRect paper = layout.fullRectPixels(resolution);
    if (!printer->fullPage())
        paper.translate(-layout.paintRectPixels(resolution).topLeft());
    QPainter painter;
    const bool painting = painter.begin(printer);
    const qreal scale = std::min<qreal>(1.0, qreal(finestDpi) / resolution);
    for (int page = 0; painting && page < document.pageCount(); ++page) {
        if (page > 0)
            printer->newPage();
        painter.drawImage(paper, document.render(page, (QSizeF(paper.size()) * scale).toSize()));
    }
    if (painting)
        painter.end();
    return painting;
}

} // namespace

void WebPreviewModule::printPage(const BrowserPage &page, QPrinter *printer, std::function<void(bool)> done)
{
    // Laid out by the engine as a PDF of the printer's pages, then painted.
    new PagePrintJob(page, [printer](PagePrintJob &job, QWebEnginePage &shown) {
        QPointer<PagePrintJob> alive(&job);
        shown.printToPdf([alive, printer](const QByteArray &pdf) {
            if (alive)
                alive->finish(!pdf.isEmpty() && paintPdf(pdf, printer));
        }, printer->pageLayout(), printer->pageRanges());
    }, std::move(done));
}

void WebPreviewModule::printPageToPdf(const BrowserPage &page, const QString &file,
                                      const QPageLayout &layout, std::function<void(bool)> done)
{
    new PagePrintJob(page, [file, layout](PagePrintJob &, QWebEnginePage &shown) {
        shown.printToPdf(file, layout);
    }, std::move(done));
}
