#include "preview/browsermodule.h"

#include "core/document/programpath.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QPluginLoader>

// Qt's setter of the context that every other one shares. The browser engine
// sets it itself only when it is loaded before the application starts; set at
// start, it costs the start the whole OpenGL stack.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

QString modulePath()
{
    return programRoot() + QStringLiteral("/" TESSARIN_MODULE_SUBDIR "/" TESSARIN_MODULE_FILE);
}

// What the engine would have done, had it been loaded before the application.
void shareOpenGLContexts()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext(qApp);
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace

BrowserModule *BrowserModule::load(QString *failure)
{
    shareOpenGLContexts();
    static QPluginLoader loader(modulePath());
    auto *module = qobject_cast<BrowserModule *>(loader.instance());
    if (!module)
        *failure = loader.errorString();
    return module;
}
