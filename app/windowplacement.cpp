#include "app/windowplacement.h"

#include "core/layout/windowplace.h"
#include "core/settings/settings.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QWindow>

namespace {

constexpr int cascade = 30; // pixels

QList<QRect> screenAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

// Follows a shown window's place while it is not maximised, and puts its
// frame where it belongs once the window manager has drawn it.
class PlaceKeeper : public QObject
{
    Q_OBJECT
public:
    PlaceKeeper(QMainWindow *window, const WindowPlace &place)
        : QObject(window)
        , window_(window)
        , place_(place)
    {
        window->installEventFilter(this);
    }

    WindowPlace place() const
    {
        WindowPlace place = place_;
        place.maximised = window_->isMaximized();
        return place;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
            // Put back from maximised, a window is first moved at its
            // maximised size: only a resize tells its place.
            if (!framePending_)
                follow();
            break;
        case QEvent::Resize:
            if (framePending_)
                frame();
            follow();
            break;
        case QEvent::WinIdChange:
            keepState();
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool standsFree() const
    {
        return window_->isVisible()
            && !(window_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    }

    // The first time the window stands free at the size it was given, and
    // the window manager has framed it, its frame goes where the place says.
    void frame()
    {
        const QMargins frame = shownPlace().frameMargins();
        if (!standsFree() || frame.isNull())
            return;
        framePending_ = false;
        if (window_->size() == place_.client.size() && frame != place_.frameMargins())
            window_->setGeometry(place_.frame.marginsRemoved(frame));
    }

    void follow()
    {
        if (standsFree())
            place_ = shownPlace();
    }

    WindowPlace shownPlace() const { return {window_->frameGeometry(), window_->geometry(), false}; }

    // A native window made again starts as a normal one, as large as the
    // maximised one was: it is given its place and its state again.
    void keepState()
    {
        QWindow *native = window_->windowHandle();
        if (!native || native->windowStates() == window_->windowState())
            return;
        if (window_->isMaximized())
            native->setGeometry(window_->normalGeometry());
        native->setWindowStates(window_->windowState());
    }

    QMainWindow *window_;
    WindowPlace place_;
    bool framePending_ = true;
};

// The main window the user is in, or else the last one shown.
QPointer<QMainWindow> &lastShown()
{
    static QPointer<QMainWindow> window;
    return window;
}

const PlaceKeeper *keeperOf(const QMainWindow *window)
{
    return window ? window->findChild<const PlaceKeeper *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

const QMainWindow *currentMainWindow(const QMainWindow *opening)
{
    const auto *active = qobject_cast<const QMainWindow *>(QApplication::activeWindow());
    if (active && active != opening && keeperOf(active))
        return active;
    const QMainWindow *last = lastShown();
    return last && last != opening && last->isVisible() && keeperOf(last) ? last : nullptr;
}

} // namespace

namespace WindowPlacement {

void show(QMainWindow *window)
{
    const QList<QRect> screens = screenAreas();
    WindowPlace place;
    if (const QMainWindow *current = currentMainWindow(window)) {
        place = keeperOf(current)->place().cascaded(screens, cascade);
    } else if (const auto stored = WindowPlace::fromMap(Settings::instance().windowPlace.value())) {
        place = *stored;
    } else {
        // The frame the window manager adds is not known yet.
        place = {window->geometry(), window->geometry(), true};
    }
    place = place.keptInside(screens);
    window->move(place.frame.topLeft());
    window->resize(place.client.size());
    new PlaceKeeper(window, place);
    lastShown() = window;
    if (place.maximised)
        window->showMaximized();
    else
        window->show();
}

void remember(const QMainWindow *window)
{
    if (const PlaceKeeper *keeper = keeperOf(window))
        Settings::instance().windowPlace.setValue(keeper->place().toMap());
}

} // namespace WindowPlacement

#include "windowplacement.moc"
