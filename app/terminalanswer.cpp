/*
 * Turns the command line into text and looks for a request for help or the version before "--".
 * The answer is printed as UTF-8, and the returned bool tells the caller whether one was given.
 */
#include "app/terminalanswer.h"

#include <QFileInfo>

#include <cstdio>

namespace {

const QString help = QStringLiteral(
    "Использование: tessarin [параметры] [файл…]\n"
    "Tessarin — редактор веб-страниц в исходном тексте. Каждый файл открывается\n"
    "в своём окне; без файлов открывается новый документ.\n"
    "\n"
    "Параметры:\n"
    "  -h, --help     показать эту справку\n"
    "  -v, --version  показать версию программы\n"
    "  --             дальше только имена файлов\n"
    "Принимаются и параметры Qt, например -style или -platform.\n");

// The literals are joined at compile time, so TESSARIN_VERSION must be defined as a quoted string.
const QString version = QStringLiteral("Tessarin, версия " TESSARIN_VERSION "\n");

} // namespace

std::optional<QString> terminalAnswer(const QStringList &arguments)
{
    // The first request decides: "-v --help" gives the version. Other options match nothing and
    // are left for later handling.
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--"))
            break; // only files follow
        if (QFileInfo::exists(argument))
            continue;
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help"))
            return help;
        if (argument == QLatin1String("-v") || argument == QLatin1String("--version"))
            return version;
    }
    return std::nullopt;
}

bool answeredOnTerminal(int argc, char *argv[])
{
    QStringList arguments;
    // argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const std::optional<QString> answer = terminalAnswer(arguments);
    if (answer)
        std::fputs(answer->toUtf8().constData(), stdout);
    return answer.has_value();
}
