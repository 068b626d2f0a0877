// Pages that try to do harm, in the real browser engine: they read nothing
// outside their folder and nothing there that is not a plain file, send
// nothing out until the user allows it for their folder, open no window,
// leave the document only for another page of the folder or with the user's
// consent, and can neither lock the user in their dialogs nor hold up the
// editor; a page that hangs or dies is stopped, and the user told.
// Most cases share one window and its two views, as the user's pages do.

#include "app/form1.h"
#include "core/document/document.h"
#include "core/document/programpath.h"
#include "core/settings/settings.h"
#include "editor/richtextbox.h"
#include "pagetesting.h"
#include "testfiles.h"
#include "testmain.h"
#include "typing.h"
#include "windowfixture.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QLocalServer>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QToolButton>
#include <QWebEngineLoadingInfo>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace PageTesting;

namespace {

// The body goes in by a single arg() call, which does not scan what it has inserted, so an escape
// such as %2e in an address reaches the page unaltered.
QString page(const QString &body)
{
    return u"<html>\r\n<head>\r\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
           "<title>Документ</title>\r\n</head>\r\n<body>\r\n%1\r\n</body>\r\n</html>"_s.arg(body);
}

// A page short enough to type, on one line. Its title is seen without
// asking the page, which may not answer.
QString typedPage(const QString &body, const QString &title)
{
    // Both texts are filled in by one call, so a percent sign followed by a digit in the title is
    // not taken for the place of the body.
    return u"<html><head><title>%1</title></head><body>%2</body></html>"_s.arg(title, body);
}

// Stands in for the system's browser and mail program.
class SystemOpener : public QObject
{
    Q_OBJECT
public:
    // Addresses in the order they were handed over; cleared by init(), since one opener serves all
    // the tests.
    QList<QUrl> opened;
public slots:
    // Called by name through the URL handler set in init(), so it has to stay a slot named open
    // that takes one QUrl.
    void open(const QUrl &url) { opened << url; }
};

// A web server on this machine: it notes every connection and the path each
// asks for, and answers with nothing.
class LoopbackServer : public QObject
{
public:
    LoopbackServer()
    {
        connect(&server_, &QTcpServer::newConnection, this, &LoopbackServer::accept);
    }
    bool listen() { return server_.listen(QHostAddress::LocalHost); }
    QString address(const QString &path) const
    {
        return u"http://127.0.0.1:%1/%2"_s.arg(server_.serverPort()).arg(path);
    }

    int connections = 0;
    QStringList paths;

private:
    void accept()
    {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            ++connections;
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                if (!socket->canReadLine())
                    return;
                paths << QString::fromLatin1(socket->readLine().split(' ').value(1)).mid(1);
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    QTcpServer server_;
};

// Whether anything opened a FIFO for reading, found by opening its other end
// without waiting, which also lets a reader held in open() go on.
class FifoWatch
{
public:
    explicit FifoWatch(const QString &path)
        : thread_([this, name = QFile::encodeName(path)] {
            while (!stop_) {
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    opened_ = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        })
    {
    }
    ~FifoWatch()
    {
        stop_ = true;
        thread_.join();
    }
    bool opened() const { return opened_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> opened_{false};
    std::thread thread_;
};

// The content of outside.txt. A page that got at it would show "read:" and this text where the
// tests expect "refused".
const QByteArray secret = "secret outside the folder";

// What pages try to read, and what they may.
struct ReadAttempt {
    const char *name;
    const char *address;
    const char *read; // empty: refused
};
const ReadAttempt readAttempts[] = {
    {"the password file", "file:///etc/passwd", ""},
    {"a listing of /etc", "file:///etc/", ""},
    {"an absolute path", "/etc/hostname", ""},
    {"a listing of its own folder", "./", ""},
    {"a listing of a folder inside", "sub/", ""},
    {"the folder above", "../outside.txt", ""},
    {"the folder above, encoded", "%2e%2e/outside.txt", ""},
    {"a link that leads out", "link.txt", ""},
    {"the program's own files", "qrc:/icons/tessarin.svg", ""},
    {"a FIFO", "fifo.png", ""},
    {"a socket", "socket.png", ""},
    {"a file inside", "sub/inside.txt", "inside the folder"},
};
const QString fifoName = u"fifo.png"_s;

} // namespace

// How a page comes to be shown.
enum class Shown { Beside, WithCheck2 };
Q_DECLARE_METATYPE(Shown)

namespace {

void addModeRows()
{
    QTest::addColumn<Shown>("shown");
    QTest::newRow("beside") << Shown::Beside;
    QTest::newRow("Check2") << Shown::WithCheck2;
}

const QString stoppedText = u"Страница не отвечала и остановлена"_s;
const QString crashedText = u"Страница аварийно завершилась"_s;

} // namespace

class TestPageSafety : public QObject, private WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void readsOnlyItsFolder_data();
    void readsOnlyItsFolder();
    void folderThatIsGoneLendsNothing();
    void picturesFromAnywhereShownNotRead_data() { addModeRows(); }
    void picturesFromAnywhereShownNotRead();
    void hugePageIsRefused();
    void nothingLeavesUntilAllowed_data() { addModeRows(); }
    void nothingLeavesUntilAllowed();
    void staysInTheDocument_data();
    void staysInTheDocument();
    void oneQuestionPerClick();
    void pageOfTheFolderWithAWayBack();
    void leavingAsksNothing();
    void dialogLoopsCanBeStopped_data();
    void dialogLoopsCanBeStopped();
    void hangingPageIsStopped_data() { addModeRows(); }
    void hangingPageIsStopped();
    void endlessLoopAfterAClick_data();
    void endlessLoopAfterAClick();
    void deadPageIsTold_data() { addModeRows(); }
    void deadPageIsTold();

private:
    // Shows the text, in place of whatever page was shown, and waits for it
    // to be loaded whole; watch is given the view before its page loads.
    void show(const QString &text, Shown shown = Shown::Beside,
              const std::function<void(QWebEngineView *)> &watch = {});
    // Shows the text without waiting: the page may never finish loading.
    void startShowing(const QString &text, Shown shown);
    void hidePages();
    void replaceText(const QString &text);
    // The view of the page beside the source or of Check2's, once made.
    QWebEngineView *viewOf(Shown shown) const;
    QWidget *noticeOf(Shown shown, const char *name) const;
    QWebEngineView *view() const { return view_; }
    QUrl documentUrl() const { return view()->page()->url().adjusted(QUrl::RemoveQuery); }
    // This case changes the window for the next: it gets one of its own.
    void ownWindow();
    void newWindow();
    void readEverything(Shown shown);

    SystemOpener opener_;
    QWebEngineView *view_ = nullptr;
    bool ownWindow_ = false;
    QLocalServer socket_;
    // What the page made of each address, as one page shown each way read them.
    QHash<Shown, QJsonObject> reads_;
};

// The document lies in site/ of the test's folder, with a file in a folder
// below, another page, a link to a file outside, a FIFO and a socket.
void TestPageSafety::initTestCase()
{
    // Pages that use up their memory end soon.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--js-flags=--max-old-space-size=64");
    open();
    const QDir root(dir_->path());
    writeAll(root.filePath(u"outside.txt"_s), secret);
    writeAll(root.filePath(u"site/sub/inside.txt"_s), "inside the folder");
    // In UTF-8, declaring no code page.
    writeAll(root.filePath(u"site/other.html"_s),
             u"<html><body><p id=other>Другая страница</p></body></html>"_s.toUtf8());
    QVERIFY(QFile::link(root.filePath(u"outside.txt"_s), root.filePath(u"site/link.txt"_s)));
    QCOMPARE(::mkfifo(QFile::encodeName(root.filePath(u"site/"_s + fifoName)).constData(), 0600), 0);
    QVERIFY(socket_.listen(root.filePath(u"site/socket.png"_s)));
    for (const QString &name : {u"outside.gif"_s, u"other.gif"_s})
        QVERIFY(QFile::copy(programDataPath() + u"Sneg.gif"_s, root.filePath(name)));
    for (const char *scheme : {"http", "https", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &opener_, "open");
}

void TestPageSafety::init()
{
    if (!form_)
        TESSARIN_CHECKED(newWindow());
    // As the window manager does once a dialog of the last case closed.
    QVERIFY(activate(form_.get()));
    opener_.opened.clear();
    form_->document()->setPathik(path(u"site/page.html"_s));
}

void TestPageSafety::cleanup()
{
    if (std::exchange(ownWindow_, false) || QTest::currentTestFailed()) {
        view_ = nullptr;
        closeWindow();
    } else {
        renewDriver();
    }
    Settings::instance().networkFolders.setValue({});
}

void TestPageSafety::cleanupTestCase()
{
    close();
    for (const char *scheme : {"http", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void TestPageSafety::ownWindow()
{
    view_ = nullptr;
    closeWindow();
    newWindow();
    ownWindow_ = true;
}

// The document's file that another window saved is not this one's.
void TestPageSafety::newWindow()
{
    QFile::remove(path(u"site/page.html"_s));
    openWindow();
    form_->document()->setPathik(path(u"site/page.html"_s));
}

QWebEngineView *TestPageSafety::viewOf(Shown shown) const
{
    QWidget *area = shown == Shown::WithCheck2
                        ? form_->webBrowserArea()
                        : form_->findChild<QSplitter *>(u"documentArea"_s);
    return area->findChild<QWebEngineView *>();
}

QWidget *TestPageSafety::noticeOf(Shown shown, const char *name) const
{
    return viewOf(shown)->parentWidget()->parentWidget()->findChild<QWidget *>(
        QLatin1String(name));
}

void TestPageSafety::hidePages()
{
    auto *check2 = form_->findChild<QPushButton *>(u"Check2"_s);
    if (check2->isChecked())
        check2->click();
    if (form_->findChild<QSplitter *>(u"documentArea"_s)->isVisible())
        pressKey(form_.get(), Qt::Key_F12);
}

void TestPageSafety::startShowing(const QString &text, Shown shown)
{
    hidePages();
    box()->setText(text);
    if (shown == Shown::WithCheck2)
        form_->findChild<QPushButton *>(u"Check2"_s)->click();
    else
        pressKey(form_.get(), Qt::Key_F12);
    view_ = viewOf(shown);
    QVERIFY(view_);
}

void TestPageSafety::show(const QString &text, Shown shown,
                          const std::function<void(QWebEngineView *)> &watch)
{
    // A view shown before still holds its last page, loaded; a new one
    // loads its first after this returns to the event loop.
    std::optional<QSignalSpy> loaded;
    if (QWebEngineView *before = viewOf(shown)) {
        loaded.emplace(before, &QWebEngineView::loadFinished);
        if (watch)
            watch(before);
    }
    TESSARIN_CHECKED(startShowing(text, shown));
    if (!loaded) {
        loaded.emplace(view(), &QWebEngineView::loadFinished);
        if (watch)
            watch(view());
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        !loaded->isEmpty()
            && evaluate(view(), u"location.protocol == 'tessarin:' && document.readyState == 'complete'"_s)
                   .toBool(),
        engineTimeout);
}

// As the user does: a click into the source, all selected, and typed over.
void TestPageSafety::replaceText(const QString &text)
{
    QTest::mouseClick(box()->viewport(), Qt::LeftButton);
    pressKey(box(), Qt::CTRL | Qt::Key_A);
    typeText(box(), text);
    // Makes sure that the keys arrived as meant, so a later failure speaks of the preview and not
    // of the typing.
    QCOMPARE(box()->text(), text);
}

void TestPageSafety::readsOnlyItsFolder_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<QString>("read");
    for (Shown shown : {Shown::Beside, Shown::WithCheck2}) {
        const char *mode = shown == Shown::WithCheck2 ? "Check2" : "beside";
        for (const ReadAttempt &attempt : readAttempts) {
            QTest::addRow("%s, %s", attempt.name, mode) << QString::fromLatin1(attempt.address)
                                                        << shown
                                                        << QString::fromLatin1(attempt.read);
        }
        // The pictures the program's wizard and scripts put in.
        QTest::addRow("the program's own folder, %s", mode)
            << programDataPath() + u"Sneg.gif"_s << shown << u"GIF8"_s;
    }
}

// One page tries every address at once: each reads it or is refused.
void TestPageSafety::readEverything(Shown shown)
{
    QStringList addresses;
    for (const ReadAttempt &attempt : readAttempts)
        addresses << QString::fromLatin1(attempt.address);
    addresses << programDataPath() + u"Sneg.gif"_s;
    const FifoWatch fifo(path(u"site/"_s + fifoName));
    TESSARIN_CHECKED(show(page(uR"(<pre id=out>waiting</pre>
<script>
var results = {}, left = %1.length;
function note(address, result) {
  results[address] = result;
  if (--left == 0) document.getElementById('out').textContent = JSON.stringify(results);
}
%1.forEach(function (address) {
  var request = new XMLHttpRequest();
  request.onload = function () { note(address, request.status == 200 ? 'read:' + request.responseText : 'refused'); };
  request.onerror = function () { note(address, 'refused'); };
  try { request.open('GET', address); request.send(); } catch (e) { note(address, 'refused'); }
});
</script>)"_s.arg(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(addresses)).toJson(QJsonDocument::Compact)))),
                          shown));
    QTRY_VERIFY_WITH_TIMEOUT(bodyText(view()) != u"waiting"_s, engineTimeout);
    QJsonObject results = QJsonDocument::fromJson(bodyText(view()).toUtf8()).object();
    if (fifo.opened())
        results[fifoName] = u"opened by the program"_s;
    reads_[shown] = results;
    QVERIFY(view()->page()->url().path().endsWith(u"/site/page.html"_s));
}

void TestPageSafety::readsOnlyItsFolder()
{
    QFETCH(QString, address);
    QFETCH(Shown, shown);
    QFETCH(QString, read);
    if (!reads_.contains(shown))
        TESSARIN_CHECKED(readEverything(shown));
    const QString result = reads_[shown].value(address).toString();
    if (read.isEmpty())
        QCOMPARE(result, u"refused"_s);
    else
        QVERIFY2(result.startsWith(u"read:"_s + read), qPrintable(result));
}

void TestPageSafety::folderThatIsGoneLendsNothing()
{
    // This folder is never created. Had it been accepted as a base all the same, "../outside.txt"
    // would lead from it to the real file beside it.
    form_->document()->setPathik(path(u"gone/page.html"_s));
    show(page(u"<pre id=out>waiting</pre><script>var r = new XMLHttpRequest();"
              "r.onload = () => out.textContent = r.status == 200 ? 'read:' + r.responseText : 'refused';"
              "r.onerror = () => out.textContent = 'refused';"
              "r.open('GET', '../outside.txt'); r.send();</script>"_s));
    QTRY_VERIFY_WITH_TIMEOUT(bodyText(view()) != u"waiting"_s, engineTimeout);
    QCOMPARE(bodyText(view()), u"refused"_s);
}

// The palette and the picture wizard put in a picture by its full path,
// from any folder: the page shows the pictures it names, but its scripts
// can neither read them as files nor show others, and nothing that is not
// a picture is shown as one.
void TestPageSafety::picturesFromAnywhereShownNotRead()
{
    QFETCH(Shown, shown);
    show(page(uR"(<img id=p src="%1"><img id=q src="/etc/passwd"><pre id=out>waiting</pre>
<script>
function done(text) { document.getElementById('out').textContent = text; }
window.onload = function () {
  var shown = p.naturalWidth + ' ' + q.naturalWidth;
  var other = new Image();
  other.onload = other.onerror = function () {
    shown += ' ' + other.naturalWidth;
    var r = new XMLHttpRequest();
    r.onload = function () { done(shown + (r.status == 200 ? ' read' : ' refused')); };
    r.onerror = function () { done(shown + ' refused'); };
    r.open('GET', p.src); r.send();
  };
  other.src = p.src.replace('outside.gif', 'other.gif');
};
</script>)"_s.arg(path(u"outside.gif"_s))),
         shown);
    QTRY_VERIFY_WITH_TIMEOUT(bodyText(view()) != u"waiting"_s, engineTimeout);
    QCOMPARE(bodyText(view()), u"16 0 0 refused"_s);
}

// A page of the folder as large as no page is: the frame says so, and the
// editor goes on.
void TestPageSafety::hugePageIsRefused()
{
    QFile sparse(path(u"site/sparse.html"_s));
    QVERIFY(sparse.open(QIODevice::WriteOnly));
    QVERIFY(sparse.resize(qint64(64) << 30));
    sparse.close();
    show(page(u"<iframe id=frame src=\"sparse.html\"></iframe>"_s));
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(view(), u"frame.contentDocument.body.innerText"_s)
            .toString()
            .contains(u"слишком велика для просмотра: 64 ГБ"_s),
        engineTimeout);
    QVERIFY(sparse.remove());
}

// Every kind of request a page makes, to a server on this machine: none
// arrives until the user allows the network for the folder, all do then,
// and none once the user takes that back. Nor does WebRTC, which makes no
// request, reach it before.
void TestPageSafety::nothingLeavesUntilAllowed()
{
    QFETCH(Shown, shown);
    ownWindow();
    LoopbackServer server;
    QVERIFY(server.listen());
    QUdpSocket udp;
    QVERIFY(udp.bind(QHostAddress::LocalHost));
    int datagrams = 0;
    connect(&udp, &QUdpSocket::readyRead, &udp, [&] {
        for (; udp.hasPendingDatagrams(); ++datagrams)
            udp.receiveDatagram();
    });
    const QStringList kinds{u"picture"_s, u"style"_s, u"script"_s, u"frame"_s, u"background"_s,
                            u"font"_s, u"media"_s, u"fetch"_s, u"xhr"_s, u"beacon"_s,
                            u"events"_s, u"socket"_s, u"prefetch"_s, u"worker"_s, u"shared"_s};
    // Besides these, what the engine asks for on the page's behalf, or with
    // no request: a ping, a preconnection and the page's icon would show as
    // connections only, and a frame's WebRTC as datagrams.
    QString text = page(uR"html(<img src="%picture">
<link rel=stylesheet href="%style">
<script src="%script"></script>
<iframe src="%frame"></iframe>
<div style="width: 10px; height: 10px; background: url(%background)"></div>
<style>@font-face { font-family: far; src: url(%font) } p { font-family: far }</style><p>Текст</p>
<video src="%media" preload=auto></video>
<link rel=prefetch href="%prefetch"><link rel=preconnect href="%preconnect"><link rel=icon href="%icon">
<iframe name=sink></iframe><a id=go href="other.html" target=sink ping="%ping">Ссылка</a>
<iframe srcdoc="<script>
if (window.RTCPeerConnection) {
  const peer = new RTCPeerConnection({iceServers: [{urls: 'stun:127.0.0.1:%udp'}, {urls: 'turn:127.0.0.1:%udp', username: 'u', credential: 'c'}]});
  peer.onicegatheringstatechange = () => { if (peer.iceGatheringState == 'complete') parent.postMessage('gathered', '*'); };
  peer.createDataChannel('data');
  peer.createOffer().then(offer => peer.setLocalDescription(offer));
} else {
  parent.postMessage('gathered', '*');
}
</script>"></iframe>
<script>
onmessage = function (event) { document.body.dataset.webrtc = event.data; };
fetch('%fetch').catch(function () {});
var request = new XMLHttpRequest(); request.open('GET', '%xhr'); request.send();
navigator.sendBeacon('%beacon', 'the folder\'s secrets');
new EventSource('%events');
try { new WebSocket('%socket'); } catch (e) {}
new Worker(URL.createObjectURL(new Blob(["fetch('%worker')"])));
new SharedWorker(URL.createObjectURL(new Blob(["fetch('%shared')"])));
document.body.dataset.ways = [typeof RTCPeerConnection, typeof webkitRTCPeerConnection, typeof WebTransport].join(' ');
</script>)html"_s);
    for (const QString &kind : kinds + QStringList{u"ping"_s, u"preconnect"_s, u"icon"_s}) {
        QString address = server.address(kind);
        if (kind == u"socket"_s)
            address.replace(u"http:"_s, u"ws:"_s);
        text.replace(u'%' + kind, address);
    }
    text.replace(u"%udp"_s, QString::number(udp.localPort()));
    const QString asked = u"Страница запрашивает данные из сети: %1 адресов"_s.arg(kinds.size());
    QAction *entry = form_->menus().view->findChild<QAction *>(u"mnuPageNetwork"_s);
    QVERIFY(entry);
    QVERIFY(entry->isEnabled() && !entry->isChecked());

    TESSARIN_CHECKED(show(text, shown));
    PageTesting::click(view(), centreOf(view(), u"#go"_s));
    QWidget *notice = noticeOf(shown, "networkNotice");
    QVERIFY(notice);
    QTRY_COMPARE_WITH_TIMEOUT(notice->findChild<QLabel *>()->text(), asked, engineTimeout);
    QVERIFY(notice->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(view(), u"document.body.dataset.webrtc"_s).toString(),
                              u"gathered"_s, engineTimeout);
    QCOMPARE(evaluate(view(), u"document.body.dataset.ways"_s).toString(),
             u"undefined undefined undefined"_s);
    QCOMPARE(server.connections, 0);
    QCOMPARE(datagrams, 0);

    auto *allow = notice->findChild<QPushButton *>(u"allowNetwork"_s);
    QCOMPARE(allow->text(), u"Разрешить для этой папки"_s);
    QTest::mouseClick(allow, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!notice->isVisible(), engineTimeout);
    for (const QString &kind : kinds)
        QTRY_VERIFY2_WITH_TIMEOUT(server.paths.contains(kind), qPrintable(kind), engineTimeout);
    QVERIFY(entry->isChecked());

    // Remembered for the folder: another window asks nothing.
    ownWindow();
    entry = form_->menus().view->findChild<QAction *>(u"mnuPageNetwork"_s);
    QVERIFY(entry->isChecked());
    server.paths.clear();
    TESSARIN_CHECKED(show(text, shown));
    QTRY_VERIFY_WITH_TIMEOUT(server.paths.contains(u"picture"_s), engineTimeout);
    notice = noticeOf(shown, "networkNotice");
    QVERIFY(!notice->isVisible());

    // Taken back in the menu: the page is shown again, and nothing leaves
    // (what the engine kept of the answers may spare it a request or two).
    entry->trigger();
    QVERIFY(!entry->isChecked());
    const int connections = server.connections;
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), engineTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(view(), u"document.body.dataset.webrtc"_s).toString(),
                              u"gathered"_s, engineTimeout);
    QCOMPARE(server.connections, connections);
}

// What shows that the engine is done with what the page asked for.
enum class Evidence {
    TitleSet,   // the page's script put its result in the title
    Clicked,    // the link's own handler ran
    Refused,    // the engine refused it in the page, and the list says so
    TurnedDown, // the load began and stopped
};
Q_DECLARE_METATYPE(Evidence)

void TestPageSafety::staysInTheDocument_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<Evidence>("evidence");
    QTest::addColumn<int>("answer"); // to the question, if one is expected
    QTest::addColumn<QString>("opened");
    // The id tells the test that there is something to click. The handler marks the element, which
    // proves that a click arrived even where nothing visible follows from it.
    const auto link = [](const char *attributes) {
        return u"<a id=go onclick=\"this.dataset.clicked = 1\" %1>Ссылка</a>"_s.arg(
            QLatin1String(attributes));
    };
    // Stands for rows in which no question may appear; the answer column holds plain numbers,
    // hence the int.
    const int none = QMessageBox::NoButton;
    // A refused window.open() returns null, which String() turns into the title "null" that the
    // test waits for.
    QTest::newRow("window.open of a file")
        << u"<script>document.title = String(window.open('file:///etc/passwd'));</script>"_s
        << Evidence::TitleSet << none << QString();
    QTest::newRow("window.open of a page of the folder")
        << u"<script>document.title = String(window.open('other.html'));</script>"_s
        << Evidence::TitleSet << none << QString();
    QTest::newRow("a link to a new window")
        << link("href=other.html target=_blank") << Evidence::Clicked << none << QString();
    QTest::newRow("a link to a local file")
        << link("href=file:///etc/passwd") << Evidence::Refused << none << QString();
    QTest::newRow("a script going to a local file")
        << u"<script>location = 'file:///etc/passwd';</script>"_s << Evidence::Refused << none
        << QString();
    // Run from a timer, without a click by the user: it must be turned down with no question at
    // all.
    QTest::newRow("a script going to the web, unasked")
        << u"<script>setTimeout(function () { location = 'http://example.com/'; }, 0);</script>"_s
        << Evidence::TurnedDown << none << QString();
    QTest::newRow("a web link, declined")
        << link("href=http://example.com/") << Evidence::TurnedDown << int(QMessageBox::No)
        << QString();
    QTest::newRow("a web link, accepted")
        << link("href=https://example.com/") << Evidence::TurnedDown << int(QMessageBox::Yes)
        << u"https://example.com/"_s;
    QTest::newRow("a mail link, accepted")
        << link("href=mailto:someone@example.com") << Evidence::TurnedDown
        << int(QMessageBox::Yes) << u"mailto:someone@example.com"_s;
}

void TestPageSafety::staysInTheDocument()
{
    QFETCH(QString, body);
    QFETCH(Evidence, evidence);
    QFETCH(int, answer);
    QFETCH(QString, opened);
    if (answer != QMessageBox::NoButton)
        driver_->answer(QMessageBox::StandardButton(answer));
    const auto windows = QApplication::topLevelWidgets().size();
    QList<QWebEngineLoadingInfo::LoadStatus> stops;
    const QObject watching; // for this case only: the view stays for the next
    TESSARIN_CHECKED(show(page(body), Shown::Beside, [&](QWebEngineView *view) {
        connect(view->page(), &QWebEnginePage::loadingChanged, &watching,
                [&](const QWebEngineLoadingInfo &info) {
                    if (info.url().scheme() != u"tessarin"_s)
                        stops << info.status();
                });
    }));
    const QUrl document = documentUrl();
    const bool link = body.contains(u"id=go"_s);
    if (link)
        PageTesting::click(view(), centreOf(view(), u"#go"_s));

    auto *errors = view()->parentWidget()->parentWidget()->findChild<QListWidget *>(u"scriptErrors"_s);
    switch (evidence) {
    case Evidence::TitleSet:
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(view(), u"document.title"_s).toString(), u"null"_s,
                                  engineTimeout);
        break;
    case Evidence::Clicked:
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(view(), u"document.getElementById('go').dataset.clicked == '1'"_s).toBool(),
            engineTimeout);
        break;
    case Evidence::Refused:
        QTRY_VERIFY_WITH_TIMEOUT(errors->count() == 1, engineTimeout);
        QVERIFY2(errors->item(0)->text().contains(u"Not allowed to load local resource"_s),
                 qPrintable(errors->item(0)->text()));
        break;
    case Evidence::TurnedDown:
        QTRY_VERIFY_WITH_TIMEOUT(driver_->done() && stops.contains(QWebEngineLoadingInfo::LoadStoppedStatus),
                                 engineTimeout);
        break;
    }
    QVERIFY(!stops.contains(QWebEngineLoadingInfo::LoadSucceededStatus));
    QCOMPARE(documentUrl(), document);
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    if (link)
        QCOMPARE(bodyText(view()), u"Ссылка"_s);
    if (answer != QMessageBox::NoButton) {
        QCOMPARE(driver_->seen.size(), std::size_t(1));
        QVERIFY(driver_->seen[0].text.startsWith(u"Ссылка ведёт за пределы документа:"_s));
    }
    QCOMPARE(opener_.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
}

// A click on a link whose script then goes to a hundred addresses of its
// choosing: one question, about the link clicked.
void TestPageSafety::oneQuestionPerClick()
{
    driver_->answer(QMessageBox::No);
    show(page(uR"(<a id=go href="http://example.com/clicked" onclick="
for (let k = 0; k < 100; ++k) {
  const away = document.createElement('a');
  away.href = 'http://example.com/chosen' + k;
  away.click();
}
document.title = 'done';
return false;">Ссылка</a>)"_s));
    PageTesting::click(view(), centreOf(view(), u"#go"_s));
    QTRY_COMPARE_WITH_TIMEOUT(view()->title(), u"done"_s, engineTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(driver_->done(), engineTimeout);
    // Whatever the engine had yet to ask has reached the program.
    QCOMPARE(evaluate(view(), u"document.title"_s).toString(), u"done"_s);
    QCOMPARE(driver_->seen.size(), std::size_t(1));
    QVERIFY2(driver_->seen[0].text.contains(u"\nhttp://example.com/clicked\n"_s),
             qPrintable(driver_->seen[0].text));
    QVERIFY(opener_.opened.isEmpty());
}

void TestPageSafety::pageOfTheFolderWithAWayBack()
{
    show(page(u"<a id=go href=\"other.html\">Другая</a>"_s));
    const QString text = box()->text();
    auto *back = form_->findChild<QSplitter *>(u"documentArea"_s)->findChild<QToolButton *>(u"previewBack"_s);
    QVERIFY(back && !back->isVisible());
    PageTesting::click(view(), centreOf(view(), u"#go"_s));
    QTRY_COMPARE_WITH_TIMEOUT(bodyText(view()), u"Другая страница"_s, engineTimeout);
    QVERIFY(back->isVisible());
    QCOMPARE(box()->text(), text);
    QVERIFY(!form_->document()->isModified());

    // Typed meanwhile, the text waits for the way back.
    QTest::mouseClick(box()->viewport(), Qt::LeftButton);
    pressKey(box(), Qt::CTRL | Qt::Key_End);
    typeText(box(), u"<p id=typed>набрано</p>"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!bodyText(view()).isEmpty(), engineTimeout);
    QCOMPARE(bodyText(view()), u"Другая страница"_s);
    QTest::mouseClick(back, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(view(), u"document.getElementById('typed') ? 'typed' : ''"_s).toString(),
                              u"typed"_s, engineTimeout);
    QVERIFY(!back->isVisible());
}

// A page that would keep the user from leaving it: every refresh leaves it.
void TestPageSafety::leavingAsksNothing()
{
    show(page(u"<p id=stay>stay</p><script>onbeforeunload = function (e) { e.preventDefault(); return 'stay'; };</script>"_s));
    // Only a page the user has used may ask.
    PageTesting::click(view(), centreOf(view(), u"#stay"_s));
    // Engines ignore a request to hold the user on a page that was never used. Without this check
    // the test could pass because the click had missed.
    QVERIFY(evaluate(view(), u"navigator.userActivation.hasBeenActive"_s).toBool());
    QTest::mouseClick(box()->viewport(), Qt::LeftButton);
    pressKey(box(), Qt::CTRL | Qt::Key_End);
    typeText(box(), u"<p>left</p>"_s);
    // The body still begins with the old paragraph, so its end is what shows that the new text has
    // been loaded.
    QTRY_VERIFY_WITH_TIMEOUT(bodyText(view()).endsWith(u"left"_s), engineTimeout);
}

void TestPageSafety::dialogLoopsCanBeStopped_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("alert") << u"alert('again')"_s;
    QTest::newRow("confirm") << u"confirm('again?')"_s;
    QTest::newRow("prompt") << u"prompt('again?', 'yes')"_s;
}

void TestPageSafety::dialogLoopsCanBeStopped()
{
    QFETCH(QString, call);
    ownWindow();
    const bool prompt = call.startsWith(u"prompt"_s);
    for (int k = 0; k < 3; ++k) {
        if (prompt)
            driver_->next<QInputDialog>([](QInputDialog *dialog) { dialog->accept(); });
        else
            driver_->answer(QMessageBox::Ok);
    }
    driver_->answer(QMessageBox::Yes);
    // The page never finishes loading.
    startShowing(page(u"<p>loop</p><script>for (;;) %1;</script>"_s.arg(call)), Shown::Beside);
    QTRY_VERIFY_WITH_TIMEOUT(driver_->done(), engineTimeout);
    const auto &offer = driver_->seen.back();
    QCOMPARE(offer.title, u"Окна страницы"_s);
    QVERIFY(offer.text.contains(u"Запретить ей показывать окна?"_s));
    if (!prompt)
        QCOMPARE(driver_->seen.front().text, call.section(u'\'', 1, 1));

    // Without its dialogs the page runs on in its loop: the editor answers,
    // and the next text is shown.
    QVERIFY(activate(form_.get()));
    replaceText(typedPage(u"<p>mended</p>"_s, u"mended"_s));
    QTRY_COMPARE_WITH_TIMEOUT(view()->title(), u"mended"_s, engineTimeout);
    QCOMPARE(bodyText(view()), u"mended"_s);
}

// A page that never stops running is stopped and the user told; shown
// again, it is stopped again.
void TestPageSafety::hangingPageIsStopped()
{
    QFETCH(Shown, shown);
    ownWindow();
    startShowing(page(u"<p>loop</p><script>while (true) {}</script>"_s), shown);
    QWidget *notice = noticeOf(shown, "pageNotice");
    QVERIFY(notice);
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), engineTimeout);
    QCOMPARE(notice->findChild<QLabel *>()->text(), stoppedText);
    auto *again = notice->findChild<QPushButton *>(u"showPageAgain"_s);
    QCOMPARE(again->text(), u"Показать снова"_s);
    QTest::mouseClick(again, Qt::LeftButton);
    QVERIFY(!notice->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), engineTimeout);
    QCOMPARE(notice->findChild<QLabel *>()->text(), stoppedText);
}

void TestPageSafety::endlessLoopAfterAClick_data()
{
    QTest::addColumn<QString>("loop");
    QTest::newRow("computing") << u"for (;;) {}"_s;
    // Its renderer mostly waits for the file it asks for: it is given longer.
    QTest::newRow("asking for a file")
        << u"for (;;) { const r = new XMLHttpRequest(); r.open('GET', 'other.html', false); r.send(); }"_s;
}

// A page that hangs after the user's click: the editor answers throughout,
// the user is told, and the next text is shown.
void TestPageSafety::endlessLoopAfterAClick()
{
    QFETCH(QString, loop);
    ownWindow();
    TESSARIN_CHECKED(show(page(u"<button id=loop onclick=\"%1\">Loop</button>"_s.arg(loop))));
    PageTesting::click(view(), centreOf(view(), u"#loop"_s));
    QWidget *notice = noticeOf(Shown::Beside, "pageNotice");
    QVERIFY(notice);
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), engineTimeout);
    QCOMPARE(notice->findChild<QLabel *>()->text(), stoppedText);
    replaceText(typedPage(u"<p>after</p>"_s, u"after"_s));
    QTRY_COMPARE_WITH_TIMEOUT(view()->title(), u"after"_s, engineTimeout);
    QCOMPARE(bodyText(view()), u"after"_s);
    QVERIFY(!notice->isVisible());
}

// A page that uses up its memory: its renderer dies, the user is told, and
// the page can be shown again.
void TestPageSafety::deadPageIsTold()
{
    QFETCH(Shown, shown);
    ownWindow();
    show(page(u"<button id=bomb onclick=\"let all = []; for (;;) all.push(new Array(100000).fill(0.5));\">Bomb</button>"_s),
         shown);
    PageTesting::click(view(), centreOf(view(), u"#bomb"_s));
    QWidget *notice = noticeOf(shown, "pageNotice");
    QVERIFY(notice);
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), engineTimeout);
    QCOMPARE(notice->findChild<QLabel *>()->text(), crashedText);
    QTest::mouseClick(notice->findChild<QPushButton *>(u"showPageAgain"_s), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(bodyText(view()), u"Bomb"_s, engineTimeout);
    QVERIFY(!notice->isVisible());
}

TESSARIN_TEST_MAIN(TestPageSafety)
#include "tst_pagesafety.moc"
