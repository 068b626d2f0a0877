/*
 * Runs Qt's file and colour dialogs from public settings that the caller fills in beforehand and
 * reads afterwards. ShowOpen() and ShowSave() share one routine; a cancelled dialog leaves
 * FileName and Color as they were. After a failed open or save the caller reports the path through
 * attemptFailed(), which steers the next file dialog elsewhere.
 */
#include "dialogs/commondialog.h"

#include "core/colouring/colourvalue.h"
#include "dialogs/filedialogsetup.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>

CommonDialog::CommonDialog(const QString &objectName, QWidget *owner)
    : QObject(owner)
    , owner_(owner)
{
    setObjectName(objectName);
}

// Takes the first run of Latin letters and digits, so "(*.htm;*.html)" gives "htm"; with none the
// suffix is empty.
QString CommonDialog::defaultSuffix(const QString &defaultExt)
{
    static const QRegularExpression extension(QStringLiteral("[A-Za-z0-9]+"));
    const auto match = extension.match(defaultExt);
    return match.hasMatch() ? match.captured() : QString();
}

bool CommonDialog::showFileDialog(bool save)
{
    QFileDialog dialog(owner_);
    FileDialogSetup::prepare(dialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save || !fileMustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    FileDialogSetup::setFilter(dialog, Filter);
    dialog.setDefaultSuffix(defaultSuffix(DefaultExt));
    if (!InitDir.isEmpty())
        dialog.setDirectory(InitDir);
    if (!FileName.isEmpty()) {
        const QFileInfo proposed(FileName);
        // Selecting a full path would move the dialog back into the failed folder, so only the
        // bare name is proposed, in the home folder.
        if (!failedFolder_.isEmpty() && proposed.absolutePath() == failedFolder_) {
            dialog.setDirectory(QDir::homePath());
            dialog.selectFile(proposed.fileName());
        } else {
            dialog.selectFile(FileName);
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().constFirst();
    // Only a confirmed choice clears this; after a cancel the folder is still avoided.
    failedFolder_.clear();
    return true;
}

void CommonDialog::attemptFailed(const QString &path)
{
    failedFolder_ = QFileInfo(path).absolutePath();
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
