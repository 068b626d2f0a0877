/*
 * Makes a label with equal side margins and adds it as a permanent widget, which temporary status
 * messages do not cover.
 */
#include "app/statusfield.h"

#include <QLabel>
#include <QStatusBar>

namespace {

constexpr int fieldMargin = 6; // pixels each side of a field's text

} // namespace

QLabel *addStatusField(QStatusBar *bar, const char *name, const QString &toolTip)
{
    auto *field = new QLabel(bar);
    field->setObjectName(QLatin1String(name));
    field->setToolTip(toolTip);
    field->setContentsMargins(fieldMargin, 0, fieldMargin, 0);
    bar->addPermanentWidget(field);
    return field;
}
