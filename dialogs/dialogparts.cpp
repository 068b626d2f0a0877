#include "dialogs/dialogparts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace DialogParts {

QPushButton *button(QWidget *window, const char *name, const QString &caption)
{
    auto *created = new QPushButton(caption, window);
    created->setObjectName(QLatin1String(name));
    created->setAutoDefault(false);
    return created;
}

void labelField(QLabel *label, QWidget *field)
{
    label->setBuddy(field);
    auto *list = qobject_cast<QComboBox *>(field);
    if (!list || !list->lineEdit())
        return;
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
    for (qsizetype k = 1; k < widgets.size(); ++k)
        QWidget::setTabOrder(widgets[k - 1], widgets[k]);
}

} // namespace DialogParts
