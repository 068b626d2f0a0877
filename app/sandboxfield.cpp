/*
 * Asks whether the browser runs without its sandbox and, if so, adds a status field with the
 * reason.
 */
#include "app/sandboxfield.h"

#include "app/appsetup.h"
#include "app/statusfield.h"

#include <QLabel>

#include <unistd.h>

void addSandboxField(QStatusBar *bar)
{
    if (!browserWithoutSandbox())
        return;
    // Root is tested first, so it is the reason given even when the variable is set too.
    const QString why = geteuid() == 0
                            ? QStringLiteral("Программа запущена от имени root, и браузер показывает "
                                             "страницы без своей песочницы")
                            : QStringLiteral("Браузер показывает страницы без своей песочницы: так "
                                             "задано переменной QTWEBENGINE_DISABLE_SANDBOX");
    addStatusField(bar, "sandboxOff", why)->setText(QStringLiteral("Без песочницы"));
}
