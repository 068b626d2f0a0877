/*
 * Stateless helpers for building windows: the widgets made here belong to their Qt parent, which
 * deletes them, so callers keep plain pointers.
 */
#include "dialogs/dialogparts.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>

namespace DialogParts {

QPushButton *button(QWidget *window, const char *name, const QString &caption)
{
    auto *created = new QPushButton(caption, window);
    created->setObjectName(QLatin1String(name));
    // In a QDialog push buttons are auto-default, so Enter could press whichever has the focus.
    created->setAutoDefault(false);
    return created;
}

void labelField(QLabel *label, QWidget *field)
{
    label->setBuddy(field);
    auto *list = qobject_cast<QComboBox *>(field);
    if (!list || !list->lineEdit())
        return;
    // Drops a single "&" and a trailing colon: "&Find:" becomes "Find", and "A && B" becomes "A &
    // B", as the second ampersand has none after it.
    static const QRegularExpression mnemonicOrColon(QStringLiteral("&(?!&)|:\\s*$"));
    list->lineEdit()->setAccessibleName(label->text().remove(mnemonicOrColon));
}

void nameUnlabelledList(QComboBox *list, const QString &name)
{
    list->setAccessibleName(name);
    auto *label = new QLabel(list->parentWidget());
    label->setObjectName(list->objectName() + QStringLiteral("Label"));
    label->setAccessibleName(name);
    label->setGeometry(list->x(), list->y(), 0, 0);
    label->setBuddy(list);
}

void setTabOrder(const QList<QWidget *> &widgets)
{
    // Starting at 1 pairs each widget with the one before it; an empty or one-item list sets
    // nothing.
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
