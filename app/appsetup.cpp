#include "app/appsetup.h"

#include "core/layout/designfont.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <unistd.h>

namespace {

// Read by the browser engine when it starts.
const char sandboxOff[] = "QTWEBENGINE_DISABLE_SANDBOX";

} // namespace

void prepareProcess()
{
    if (geteuid() == 0)
        qputenv(sandboxOff, "1");
}

bool browserWithoutSandbox()
{
    return qEnvironmentVariableIsSet(sandboxOff);
}

void setUpApplication(QApplication &app)
{
    // Where settings and the program's own files are kept.
    QCoreApplication::setOrganizationName(QStringLiteral("tessarin"));
    QCoreApplication::setApplicationName(QStringLiteral("tessarin"));

    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                         QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    // Asked before Qt's, for what Qt's leaves in English.
    auto *ownTranslator = new QTranslator(&app);
    if (ownTranslator->load(QStringLiteral(":/translations/qt_ru.qm")))
        QCoreApplication::installTranslator(ownTranslator);

    // The design's Windows fonts and their free look-alikes.
    QFont::insertSubstitution(QLatin1String(DesignFont::comicSansFamily),
                             QLatin1String(DesignFont::comicSansLookAlike));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}
