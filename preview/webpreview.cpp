#include "preview/webpreview.h"

#include "preview/servedfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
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
#include <QtConcurrent>

#include <csignal>
#include <unistd.h>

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
// Ways off the machine that take no request the guard sees: a page that may
// not use the network has none of them, nor have its frames.
const QString offlineScriptName = u"tessarin-offline"_s;
const QString offlineSource =
    u"for (const name of ['RTCPeerConnection', 'webkitRTCPeerConnection', 'WebTransport']) delete window[name];"_s;
constexpr quint32 helpersWorld = QWebEngineScript::ApplicationWorld;

// The shown page is asked this often whether it answers. One that has not
// answered for the shorter time while it runs is stopped: its renderer
// computes at least the busy share of the time, or it asks for dialogs. One
// whose renderer waits (for its sound, or on a busy machine) is given the
// longer time, as it is for a page that waits in a loop for what it asks.
constexpr int pingIntervalMs = 1000;
constexpr int answerTimeoutMs = 2000;
constexpr int waitTimeoutMs = 8000;
constexpr double busyShare = 0.5;
// A press and release closer than this is a click, not a selection.
constexpr int clickSlop = 5;
// A link leaving the folder this soon after the user's input is the user's.
constexpr int followedLinkMs = 1000;

// What a page may load besides the program's own scheme: what never leaves
// the machine, and the web once that is allowed.
const QStringList localSchemes{u"data"_s, u"blob"_s};
const QStringList webSchemes{u"http"_s, u"https"_s, u"ws"_s, u"wss"_s};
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
    {QWebEngineSettings::DnsPrefetchEnabled, false},
    {QWebEngineSettings::HyperlinkAuditingEnabled, false},
    // The page's icon is shown nowhere; the engine would fetch it on its own.
    {QWebEngineSettings::AutoLoadIconsForPage, false},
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

// WebRTC reaches the network by no request the guard sees. Its UDP stays
// off for every page (a page that may not use the network has no WebRTC at
// all, but a frame of it may have missed the script that takes it away).
// The engine reads its flags once, when it starts after this.
void keepWebRtcOffUdp()
{
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            (flags + " --force-webrtc-ip-handling-policy=disable_non_proxied_udp").trimmed());
}

// The processor time a process has used, in seconds; none when the system
// does not tell.
std::optional<double> processorSeconds(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    // After the name in parentheses: the state, then user and system time as the 12th and 13th.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(::sysconf(_SC_CLK_TCK));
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

void replyWith(QWebEngineUrlRequestJob *job, const QByteArray &type, const QByteArray &bytes)
{
    auto *buffer = new QBuffer(job);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    job->reply(type, buffer);
}

QString sizeText(qint64 size)
{
    const QLocale russian(QLocale::Russian);
    const double gigabytes = double(size) / double(qint64(1) << 30);
    return gigabytes >= 1 ? russian.toString(gigabytes, 'g', 3) + u" ГБ"_s
                          : russian.toString(double(size) / double(1 << 20), 'g', 3) + u" МБ"_s;
}

// Shown in place of a page of the folder too large to show.
QByteArray tooLargePage(const QString &path, qint64 size)
{
    return u"<!DOCTYPE html><meta charset=utf-8><p>Страница «%1» слишком велика для просмотра: %2.</p>"_s
        .arg(QFileInfo(path).fileName().toHtmlEscaped(), sizeText(size))
        .toUtf8();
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

// The page loads from the web, or nothing from it: no request, and no WebRTC
// or WebTransport in it or its frames.
void allowNetwork(PageGuard &guard, QWebEnginePage &page, bool allowed)
{
    guard.setNetworkAllowed(allowed);
    QWebEngineScriptCollection &scripts = page.scripts();
    for (const QWebEngineScript &old : scripts.find(offlineScriptName))
        scripts.remove(old);
    if (allowed)
        return;
    QWebEngineScript offline;
    offline.setName(offlineScriptName);
    offline.setWorldId(QWebEngineScript::MainWorld);
    offline.setInjectionPoint(QWebEngineScript::DocumentCreation);
    offline.setRunsOnSubFrames(true);
    offline.setSourceCode(offlineSource);
    scripts.insert(offline);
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
    // The document the editor has just written, read here as any page of the folder is.
    if (documentBytes_.isNull() && namedIn_.isNull())
        namedIn_ = ServedFile::open(documentPath_, true).bytes();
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
    if (!type.name().startsWith(u"image/"_s) || !documentNames(path)) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    serveFile(job, path, type);
}

void PageServer::serveFile(QWebEngineUrlRequestJob *job, const QString &path, const QMimeType &type)
{
    const bool page = type.inherits(u"text/html"_s);
    // Answered once the file is open, unless the page no longer waits for it.
    QtConcurrent::run(&ServedFile::open, path, page).then(job, [job, path, type, page](const ServedFile &file) {
        switch (file.outcome()) {
        case ServedFile::Outcome::Unreadable:
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            break;
        case ServedFile::Outcome::NotAFile:
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            break;
        case ServedFile::Outcome::TooLarge:
            replyWith(job, "text/html;charset=utf-8"_ba, tooLargePage(path, file.size()));
            break;
        case ServedFile::Outcome::Opened:
            if (page)
                replyWith(job, htmlType(file.bytes()), file.bytes());
            else
                job->reply(type.name().toLatin1(), file.takeFile(job));
            break;
        }
    });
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
    // No character set for the document: its own declaration decides, as for the file.
    if (path == documentPath_ && !documentBytes_.isNull())
        replyWith(job, "text/html"_ba, documentBytes_);
    else
        serveFile(job, path, QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension));
}

PageGuard::PageGuard(const PageServer &server, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent)
    , server_(server)
{
}

void PageGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    const QUrl url = info.requestUrl();
    if (url.scheme() == QLatin1String(schemeName)) {
        const bool picture = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeImage;
        if (url.host() == pictureHost)
            info.block(!picture);
        else if (picture && server_.pathInFolder(url).isEmpty())
            info.redirect(PageServer::pictureUrlOf(url));
        return;
    }
    if (localSchemes.contains(url.scheme()))
        return;
    const bool web = webSchemes.contains(url.scheme());
    if (web && networkAllowed_)
        return;
    info.block(true);
    if (web)
        emit networkRefused(url);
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

int PreviewPage::noteUserInput()
{
    forgetInput();
    press_.at.start();
    return ++press_.number;
}

void PreviewPage::forgetInput()
{
    const int number = press_.number;
    press_ = Press();
    press_.number = number;
}

void PreviewPage::noteLink(int press, const QUrl &link)
{
    if (press != press_.number || press_.link)
        return;
    press_.link = link;
    askAboutPress();
}

bool PreviewPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // A frame inside the page loads only what the guard and the server allow.
    if (!isMainFrame || !server_.pathInFolder(url).isEmpty())
        return true;
    // The engine calls a script's own move a followed link too: only the
    // first move soon after a press of the user may lead out.
    const bool followed = type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted;
    if (followed && !press_.away && press_.at.isValid() && press_.at.elapsed() < followedLinkMs) {
        press_.away = url;
        askAboutPress();
    }
    return false;
}

void PreviewPage::askAboutPress()
{
    if (press_.asked || !press_.away || !press_.link)
        return;
    press_.asked = true;
    // The link the user pressed, where a script may have sent the page
    // elsewhere; where the page went when that is the link, with a form's data.
    const auto address = [](const QUrl &url) { return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment); };
    const QUrl pressed = *press_.link;
    const QUrl url = pressed.isEmpty() || address(pressed) == address(*press_.away) ? *press_.away : pressed;
    if (!client_ || !outsideLinkSchemes.contains(url.scheme()) || !server_.pathInFolder(url).isEmpty())
        return;
    // Asked once the engine is done with this request.
    QTimer::singleShot(0, this, [this, url] {
        if (client_)
            client_->linkOutside(url);
    });
}

QWebEnginePage *PreviewPage::createWindow(WebWindowType)
{
    return nullptr;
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

    connect(&watch_, &PageWatch::answered, this, [this] { loadUnanswered_ = false; });
    connect(page_, &QWebEnginePage::renderProcessTerminated, this, &WebPreviewView::rendererEnded);
    connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            pageLoading(info.url());
    });
    connect(page_, &QWebEnginePage::loadFinished, this, [this] {
        // The page is in.
        loadUnanswered_ = false;
        if (!pendingReveal_.isEmpty())
            revealElement(pendingReveal_);
    });
    connect(view_, &QWidget::customContextMenuRequested, this, &WebPreviewView::showContextMenu);
    connect(guard_, &PageGuard::networkRefused, this, [this](const QUrl &url) {
        if (client_)
            client_->networkRefused(url);
    }, Qt::QueuedConnection);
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
    const bool networkChanged = page.network != shown_.network;
    shown_ = page;
    ++serial_;
    server_->setDocument(page.path, page.bytes, page.programFolder);
    allowNetwork(*guard_, *page_, page.network);
    page_->settings()->setDefaultTextEncoding(page.encoding);
    installTagScript();
    // Another page of the folder stays until the user goes back.
    if (showingDocument_ || !samePath)
        load();
    else if (networkChanged)
        showAgain();
}

void WebPreviewView::goBack()
{
    if (page_->history()->canGoBack())
        page_->triggerAction(QWebEnginePage::Back);
    else
        load();
}

void WebPreviewView::load(bool asked)
{
    pendingReveal_.clear();
    // Until the renderer answers, the page asked for may not have reached it.
    loadUnanswered_ = asked;
    watch_.pageLoading();
    page_->load(PageServer::urlOf(shown_.path));
}

void WebPreviewView::showAgain()
{
    watch_.pageLoading();
    page_->triggerAction(QWebEnginePage::Reload);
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
    page_->forgetInput();
    showingDocument_ = path == server_->documentPath();
    if (client_)
        client_->pageLoading(path, showingDocument_);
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

void WebPreviewView::patchPage(const QJsonObject &patch)
{
    // Another page of the folder is shown: the document is loaded anew when
    // the user goes back to it.
    if (!showingDocument_) {
        if (client_)
            client_->pageOutOfStep();
        return;
    }
    // The text goes as data, never as code.
    callHelpers(u"patch(%1)"_s.arg(jsonText(patch)), [this](const QVariant &result) {
        if (result.typeId() != QMetaType::Bool || !result.toBool())
            client_->pageOutOfStep();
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

void WebPreviewView::userInput(const QEvent *event)
{
    const int press = page_->noteUserInput();
    if (client_)
        client_->pageInput();
    // The link pressed: under the pointer, or the one keys act on.
    QString at = u"null, null"_s;
    if (event->type() == QEvent::MouseButtonPress) {
        pressedAt_ = static_cast<const QMouseEvent *>(event)->position().toPoint();
        const QPointF css = QPointF(pressedAt_) / page_->zoomFactor();
        at = u"%1, %2"_s.arg(css.x()).arg(css.y());
    }
    callHelpers(u"linkAt(%1)"_s.arg(at), [this, press](const QVariant &result) {
        page_->noteLink(press, result.isNull() ? QUrl() : QUrl(result.toString()));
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
        if (watched != view_)
            userInput(event);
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

void WebPreviewView::rendererEnded()
{
    const bool stopped = watch_.rendererEnded();
    // A page asked for while the renderer did not answer has not been shown:
    // a new renderer shows it, once.
    if (stopped && loadUnanswered_) {
        load(false);
        return;
    }
    if (client_)
        client_->pageEnded(stopped ? PageEnd::NotAnswering : PageEnd::Crashed);
}

PageWatch::PageWatch(PreviewPage &page, QObject *parent)
    : QObject(parent)
    , page_(page)
{
    connect(&heartbeat_, &QTimer::timeout, this, &PageWatch::tick);
    heartbeat_.start(pingIntervalMs);
    sinceTick_.start();
}

void PageWatch::pageLoading()
{
    watching_ = true;
    // The silence of a renderer that does not answer goes on counting.
    if (!pingUnanswered_)
        lastAnswer_.start();
    // Answered before the page goes, unless the renderer is already stuck.
    ask();
}

bool PageWatch::rendererEnded()
{
    ++generation_;
    watching_ = false;
    pingUnanswered_ = false;
    return std::exchange(stopping_, false);
}

void PageWatch::tick()
{
    if (!watching_ || stopping_)
        return;
    const bool runs = pageRuns();
    // The page waits for the user, who is answering its dialog.
    if (page_.inDialog()) {
        lastAnswer_.start();
        return;
    }
    if (lastAnswer_.isValid() && lastAnswer_.elapsed() >= (runs ? answerTimeoutMs : waitTimeoutMs))
        stop();
    else
        ask();
}

void PageWatch::ask()
{
    pingUnanswered_ = true;
    QPointer<PageWatch> self(this);
    page_.runJavaScript(u"0"_s, helpersWorld, [self, generation = generation_](const QVariant &) {
        if (self && generation == self->generation_) {
            self->lastAnswer_.start();
            self->pingUnanswered_ = false;
            emit self->answered();
        }
    });
}

bool PageWatch::pageRuns()
{
    const std::optional<double> used = processorSeconds(page_.renderProcessPid());
    const qint64 interval = sinceTick_.restart();
    const std::optional<double> before = std::exchange(usedAtTick_, used);
    const int dialogs = page_.dialogsAsked();
    const bool asked = std::exchange(dialogsAtTick_, dialogs) != dialogs;
    // Not told: any renderer that does not answer is taken to be running.
    if (asked || !used || !before)
        return true;
    return *used - *before >= busyShare * double(interval) / 1000;
}

void PageWatch::stop()
{
    const qint64 pid = page_.renderProcessPid();
    // Not started yet, or the engine's own process: nothing to stop.
    if (pid <= 0 || pid == QCoreApplication::applicationPid()) {
        lastAnswer_.start();
        return;
    }
    stopping_ = true;
    ::kill(pid_t(pid), SIGKILL);
}

WebPreviewModule::WebPreviewModule()
{
    registerScheme();
    keepWebRtcOffUdp();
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
    allowNetwork(*guard_, *page_, page.network);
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
