#pragma once
// Folders of the process's own for what programs keep under the user's home:
// settings, data, state, caches and the runtime folder. Set before the
// application starts, they hold what it and the programs it starts write,
// and go with the process; the user's own folders and other tests running
// beside it are never touched.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <utility>

class UserFolders
{
public:
    UserFolders()
    {
        constexpr std::pair<const char *, const char *> folders[]{
            {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"}, {"XDG_STATE_HOME", "state"},
            {"XDG_CACHE_HOME", "cache"},   {"XDG_RUNTIME_DIR", "runtime"},
        };
        for (const auto &[variable, name] : folders) {
            const QString path = root_.filePath(QLatin1String(name));
            QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv(variable, QFile::encodeName(path));
        }
    }

private:
    QTemporaryDir root_;
};
