/*
 * Keeps a list of window states in the settings and opens windows from it again. Sessions enter a
 * shared list when constructed and leave it when destroyed; a change of path or split, a closing
 * window or the program's end rewrites the stored states from that list. Reopening goes the other
 * way: each stored state gets a window, its file is opened and the caret set at once, and the
 * split and scroll position follow when the window is on the screen.
 */
#include "app/windowsession.h"

#include "app/documentfiles.h"
#include "app/splitview.h"
#include "core/document/document.h"
#include "core/settings/settings.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QVariantMap>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString pathKey = u"path"_s;
const QString caretKey = u"caret"_s;
const QString topLineKey = u"topLine"_s;
const QString splitKey = u"split"_s;

// Once the program ends the list stays as it was written then, whatever
// closes after.
bool ending = false;

// Runs a call once, after the window it watches is first on the screen; it
// goes with its owner.
class ExposeWatch : public QObject
{
public:
    ExposeWatch(QWindow *window, QObject *owner, std::function<void()> run)
        : QObject(owner)
        , run_(std::move(run))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An expose event also comes when a window is hidden, so isExposed is asked too.
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            // The call waits for the event loop, so it runs after this event has been handled.
            // With the owner as its context it is dropped if the owner is destroyed first. The
            // filter is already removed, so the emptied run_ is not used again.
            QTimer::singleShot(0, parent(), std::move(run_));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> run_;
};

QVariantMap toMap(const WindowState &state)
{
    return {{pathKey, state.path}, {caretKey, state.caret}, {topLineKey, state.topLine}, {splitKey, state.split}};
}

// A key that is absent gives an empty path, 0 or false.
WindowState fromMap(const QVariantMap &map)
{
    return {map.value(pathKey).toString(), map.value(caretKey).toInt(), map.value(topLineKey).toInt(),
            map.value(splitKey).toBool()};
}

QString goneMessage(const QStringList &gone)
{
    QStringList shown;
    for (const QString &path : gone)
        shown << QDir::toNativeSeparators(path);
    return gone.size() == 1 ? u"Файл прежнего окна не найден: "_s + shown.constFirst()
                            : u"Файлы прежних окон не найдены: "_s + shown.join(u", "_s);
}

} // namespace

WindowSession::WindowSession(EditorHost &host, DocumentFiles &files, SplitView &split, QMainWindow *window)
    : QObject(window)
    , host_(host)
    , files_(files)
    , split_(split)
    , window_(window)
{
    // The destructor takes the pointer out again, so the list holds no destroyed session. Order of
    // construction is the order in which states are written.
    all().append(this);
    connect(host_.document(), &Document::pathChanged, this, &WindowSession::keepAll);
    connect(&split_, &SplitView::shownChanged, this, &WindowSession::keepAll);
}

WindowSession::~WindowSession()
{
    all().removeOne(this);
}

QList<WindowSession *> &WindowSession::all()
{
    static QList<WindowSession *> sessions;
    return sessions;
}

void WindowSession::attachTo(QMenu *viewMenu)
{
    viewMenu->addSeparator();
    QAction *reopens = viewMenu->addAction(u"Открывать прежние окна"_s);
    reopens->setObjectName(u"mnuReopenWindows"_s);
    reopens->setCheckable(true);
    reopens->setToolTip(u"При запуске без файлов открыть окна, открытые при выходе"_s);
    Setting<bool> &setting = Settings::instance().reopenWindows;
    setting.follow(reopens, [reopens](bool on) { reopens->setChecked(on); });
    connect(reopens, &QAction::toggled, &setting, &Setting<bool>::setValue);
}

WindowState WindowSession::state() const
{
    RichTextBox *box = host_.richTextBox();
    return {host_.document()->Pathik(), box->selStart(), box->topLine(), split_.isShown()};
}

bool WindowSession::isKept() const
{
    return !closed_ && !host_.document()->Pathik().isEmpty();
}

void WindowSession::keepAll()
{
    // Signals that arrive after programEnding must not overwrite the list it wrote.
    if (ending)
        return;
    QVariantList states;
    for (const WindowSession *session : std::as_const(all())) {
        if (session->isKept())
            states.append(toMap(session->state()));
    }
    Settings::instance().lastWindows.setValue(states);
}

// The order of closed_ and keepAll decides what is stored, as keepAll skips closed sessions. With
// windows A and B, both with files, closing A marks it first and stores only B; closing B then
// finds no other open window, so B is stored before it is marked.
void WindowSession::closing()
{
    const bool last = std::ranges::none_of(all(), [this](const WindowSession *other) {
        return other != this && !other->closed_ && other->window_->isVisible();
    });
    if (!last)
        closed_ = true;
    keepAll();
    // A closed session can remain in the shared list until it is destroyed; the mark stops it
    // counting as an open window.
    closed_ = true;
}

void WindowSession::programEnding()
{
    // The list must be written before the flag is set, because keepAll returns at once afterwards.
    keepAll();
    ending = true;
}

QList<WindowState> WindowSession::kept()
{
    QList<WindowState> states;
    for (const QVariant &entry : Settings::instance().lastWindows.value())
        states.append(fromMap(entry.toMap()));
    return states;
}

bool WindowSession::restore(const WindowState &state)
{
    if (!files_.openFile(state.path))
        return false;
    RichTextBox *box = host_.richTextBox();
    // The file may have become shorter since its state was kept: a caret at 500 in a text of 200
    // characters goes to 200.
    box->setSelStart(std::clamp(state.caret, 0, box->textLength()));
    // The page beside the source would make a window not yet on the screen
    // anew, and lose its size; the scroll position follows the lines' width.
    onceOnScreen([this, box, state] {
        if (state.split)
            split_.setShown(true);
        box->scrollToLine(state.topLine);
    });
    // True tells that the file was opened; the split and the scroll position are still to come.
    return true;
}

void WindowSession::onceOnScreen(std::function<void()> run)
{
    QWindow *shown = window_->windowHandle();
    // With no native window to watch, or one already exposed, there is no first exposure to wait
    // for. The call is still queued, so on either path it runs after this function has returned.
    if (!shown || shown->isExposed()) {
        QTimer::singleShot(0, this, std::move(run));
        return;
    }
    // The watch belongs to this session and deletes itself once it has queued the call.
    new ExposeWatch(shown, this, std::move(run));
}

void WindowSession::reopen(const QList<WindowState> &states, const std::function<WindowSession *()> &windowFor)
{
    QStringList gone;
    // Opening a file can rewrite the stored list through pathChanged, so the loop works from
    // states read beforehand.
    for (const WindowState &state : states) {
        // A text restored from its recovery copy is open already.
        const bool open = std::ranges::any_of(all(), [&state](const WindowSession *session) {
            return session->host_.document()->Pathik() == state.path;
        });
        // The search covers windows filled earlier in this loop too, so a path listed twice is
        // skipped once a window holds it.
        if (open)
            continue;
        // This comes before windowFor, so that no window is requested for a file that has gone. A
        // directory at that path counts as gone too.
        if (!QFileInfo(state.path).isFile()) {
            gone << state.path;
            continue;
        }
        windowFor()->restore(state);
    }
    if (!gone.isEmpty() && !all().isEmpty())
        all().constFirst()->window_->statusBar()->showMessage(goneMessage(gone));
}
