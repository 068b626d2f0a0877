#include "preview/browsermodule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>

namespace {

// Installed beside the program; else where this build made it.
QString modulePath()
{
    const QString built = QStringLiteral(TESSARIN_BUILD_MODULE);
    const QString beside = QCoreApplication::applicationDirPath()
                           + QStringLiteral("/../" TESSARIN_MODULE_SUBDIR "/")
                           + QFileInfo(built).fileName();
    return QFileInfo::exists(beside) ? beside : built;
}

} // namespace

BrowserModule *BrowserModule::load(QString *failure)
{
    static QPluginLoader loader(modulePath());
    auto *module = qobject_cast<BrowserModule *>(loader.instance());
    if (!module)
        *failure = loader.errorString();
    return module;
}
