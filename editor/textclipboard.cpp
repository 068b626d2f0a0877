#include "editor/textclipboard.h"

#include <QClipboard>
#include <QGuiApplication>

bool SystemClipboard::putText(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    // A clipboard that could not be taken still shows what it held before.
    return clipboard->text() == text;
}

QString SystemClipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}
