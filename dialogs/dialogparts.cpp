/*
 * Small helpers for windows built in code; a button becomes a child of its window, which then
 * deletes it.
 */
#include "dialogs/dialogparts.h"

#include <QPushButton>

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
    // Starts at 1 to pair each widget with the one before; an empty list or a single widget
    // changes nothing.
    for (qsizetype k = 1; k < widgets.size(); ++k)
        QWidget::setTabOrder(widgets[k - 1], widgets[k]);
}

} // namespace DialogParts
