#pragma once
// Object names of control-array members, such as "Command6(5)".

#include <QString>

inline QString controlArrayName(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}
