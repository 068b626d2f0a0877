#include "dialogs/fittedwindow.h"

#include "core/layout/screenfit.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace {

QMargins frameOf(const QWidget *window)
{
    // The owner's frame stands for the window's until that is known.
    for (const QWidget *framed : {window, window->parentWidget() ? window->parentWidget()->window() : window}) {
        if (framed->windowHandle() && !framed->windowHandle()->frameMargins().isNull())
            return framed->windowHandle()->frameMargins();
    }
    return {};
}

QScreen *screenOf(const QWidget *window)
{
    return (window->parentWidget() ? window->parentWidget()->window() : window)->screen();
}

// Gives the window the size it can have on its owner's screen, and moves it
// wholly into the screen's free area; again when it is shown and when it
// comes to the front, by when the window manager has framed it.
class Fitting : public QObject
{
public:
    Fitting(QWidget *window, QSize designed)
        : QObject(window)
        , window_(window)
        , designed_(designed)
    {
        window->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void fit()
    {
        const QRect free = screenOf(window_)->availableGeometry();
        const QMargins frameMargins = frameOf(window_);
        window_->setFixedSize(ScreenFit::clientSize(designed_, free, frameMargins,
                                                    window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
        if (!window_->isVisible())
            return;
        const QRect frame(window_->pos(), window_->size().grownBy(frameMargins));
        const QPoint shift(std::max(free.left() - frame.left(), std::min(free.right() - frame.right(), 0)),
                           std::max(free.top() - frame.top(), std::min(free.bottom() - frame.bottom(), 0)));
        if (!shift.isNull())
            window_->move(window_->pos() + shift);
    }

    QWidget *window_;
    QSize designed_;
};

} // namespace

namespace FittedWindow {

void layOut(QWidget *window, QLayout *content, QLayout *below)
{
    // Made in the window, so that its widgets keep their place in the tab order.
    auto *designed = new QWidget(window);
    designed->setObjectName(QStringLiteral("designedContent"));
    designed->setLayout(content);
    // The content keeps the margins it had as the window's layout; the
    // spacing between the two goes above the row below.
    const QMargins margins = content->contentsMargins();
    const int spacing = std::max(content->spacing(), 0);
    content->setContentsMargins(margins.left(), margins.top(), margins.right(), 0);
    content->setSizeConstraint(QLayout::SetFixedSize);
    below->setContentsMargins(margins.left(), spacing, margins.right(), margins.bottom());

    auto *scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("contentScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(designed);
    // Whatever takes the keys is scrolled into sight, however it came to.
    QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll, designed](QWidget *, QWidget *now) {
        if (now && designed->isAncestorOf(now))
            scroll->ensureWidgetVisible(now);
    });
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll);
    layout->addLayout(below);

    scroll->setMinimumSize(designed->sizeHint());
    const QSize designedSize = layout->sizeHint();
    scroll->setMinimumSize(0, 0);
    new Fitting(window, designedSize);
}

} // namespace FittedWindow
