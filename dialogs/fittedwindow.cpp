#include "dialogs/fittedwindow.h"

#include "core/layout/screenfit.h"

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

// Moves the window, once placed beside its owner, wholly into the screen's free area.
class KeptInside : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *window = static_cast<QWidget *>(watched);
            const QRect free = screenOf(window)->availableGeometry();
            const QRect frame(window->pos(), window->size().grownBy(frameOf(window)));
            const QPoint shift(std::max(free.left() - frame.left(), std::min(free.right() - frame.right(), 0)),
                               std::max(free.top() - frame.top(), std::min(free.bottom() - frame.bottom(), 0)));
            if (!shift.isNull())
                window->move(window->pos() + shift);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace FittedWindow {

void layOut(QWidget *window, QLayout *content, QLayout *below)
{
    // The content keeps the margins it had in the window; the spacing
    // between the two goes above the row below.
    const QMargins margins = content->contentsMargins();
    const int spacing = window->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing);
    content->setContentsMargins(margins.left(), margins.top(), margins.right(), 0);
    content->setSizeConstraint(QLayout::SetFixedSize);
    below->setContentsMargins(margins.left(), spacing, margins.right(), margins.bottom());
    // Made in the window, so that its widgets keep their place in the tab order.
    auto *designed = new QWidget(window);
    designed->setObjectName(QStringLiteral("designedContent"));
    designed->setLayout(content);

    auto *scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("contentScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(designed);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll);
    layout->addLayout(below);

    scroll->setMinimumSize(designed->sizeHint());
    const QSize designedSize = layout->sizeHint();
    scroll->setMinimumSize(0, 0);
    window->setFixedSize(ScreenFit::clientSize(designedSize, screenOf(window)->availableGeometry(),
                                               frameOf(window),
                                               window->style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
    window->installEventFilter(new KeptInside(window));
}

} // namespace FittedWindow
