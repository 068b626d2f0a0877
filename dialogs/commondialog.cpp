#include "dialogs/commondialog.h"

#include "core/colouring/colourvalue.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QRegularExpression>

CommonDialog::CommonDialog(const QString &objectName, QWidget *owner)
    : QObject(owner)
    , owner_(owner)
{
    setObjectName(objectName);
}

QStringList CommonDialog::nameFilters(const QString &filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        result << parts.at(i) + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
                      + QLatin1Char(')');
    }
    return result;
}

QString CommonDialog::defaultSuffix(const QString &defaultExt)
{
    static const QRegularExpression extension(QStringLiteral("[A-Za-z0-9]+"));
    const auto match = extension.match(defaultExt);
    return match.hasMatch() ? match.captured() : QString();
}

bool CommonDialog::showFileDialog(bool save)
{
    QFileDialog dialog(owner_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = nameFilters(Filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(defaultSuffix(DefaultExt));
    if (!InitDir.isEmpty())
        dialog.setDirectory(InitDir);
    if (!FileName.isEmpty())
        dialog.selectFile(FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().constFirst();
    return true;
}

bool CommonDialog::ShowOpen()
{
    return showFileDialog(false);
}

bool CommonDialog::ShowSave()
{
    return showFileDialog(true);
}

bool CommonDialog::ShowColor()
{
    QColorDialog dialog(owner_);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setCurrentColor(ColourValue::toColor(Color));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Color = ColourValue::fromColor(dialog.selectedColor());
    return true;
}
