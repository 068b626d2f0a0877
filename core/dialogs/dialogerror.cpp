/*
 * Builds the errors a dialog can raise and hands an outcome to its caller: raised() throws a copy
 * of the stored error or gives back the value, which may be none. An error's source is the running
 * program's file name without folder or last suffix.
 */
#include "core/dialogs/dialogerror.h"

#include <QCoreApplication>
#include <QFileInfo>

DialogError::DialogError(qint32 number, const QString &description, const QString &helpFile,
                         qint32 helpContext)
    : number_(number)
    , source_(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName())
    , description_(description)
    , helpFile_(helpFile)
    , helpContext_(helpContext)
    , what_(description.toUtf8())
{
}

DialogError DialogError::cancel()
{
    return DialogError(cancelNumber, QStringLiteral("Cancel was selected."),
                       QStringLiteral("cmdlg98.chm"), cancelNumber);
}

std::optional<quint32> DialogOutcome::raised() const
{
    if (error)
        throw *error;
    return value;
}

DialogError DialogError::invalidArgument()
{
    return DialogError(invalidArgumentNumber, QStringLiteral("Invalid procedure call or argument"),
                       QString(), 0);
}
