#include "dialogs/dialogparts.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>

namespace DialogParts {

QPushButton *button(QWidget *window, const char *name, const QString &caption)
{
    auto *created = new QPushButton(caption, window);
    created->setObjectName(QLatin1String(name));
    created->setAutoDefault(false);
    return created;
}

void setTabOrder(const QList<QWidget *> &widgets)
{
    for (qsizetype k = 1; k < widgets.size(); ++k)
        QWidget::setTabOrder(widgets[k - 1], widgets[k]);
}

int titleBarWidth(const QWidget *window)
{
    QFont bold = window->font();
    bold.setBold(true);
    // The icon, three buttons and the room around them, each about as wide
    // as the bar is high.
    constexpr int places = 5;
    return QFontMetrics(bold).horizontalAdvance(window->windowTitle())
        + places * window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
}

} // namespace DialogParts
