#include "app/commandline.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

// Qt's options that take the next argument as their value (Qt's own, its
// widgets' and its X11 platform's), with one leading dash.
constexpr std::array<QByteArrayView, 17> optionsWithValue{
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry", "-geometry",
    "-qwindowtitle", "-title", "-qwindowicon", "-icon", "-session", "-qmljsdebugger", "-style",
    "-stylesheet", "-display", "-name", "-visual",
};

bool takesValue(QByteArrayView option)
{
    // Qt takes "--platform" as "-platform".
    if (option.startsWith("--"))
        option = option.sliced(1);
    return std::find(optionsWithValue.begin(), optionsWithValue.end(), option) != optionsWithValue.end();
}

} // namespace

CommandLine::CommandLine(int argc, char **argv)
{
    qtArguments_.push_back(argv[0]);
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView argument(argv[i]);
        const QString name = QFile::decodeName(argv[i]);
        if (!onlyFiles && argument == "--") {
            onlyFiles = true;
        } else if (!onlyFiles && argument.startsWith('-') && !QFileInfo(name).isFile()) {
            qtArguments_.push_back(argv[i]);
            if (takesValue(argument) && i + 1 < argc)
                qtArguments_.push_back(argv[++i]);
        } else {
            files_ << name;
        }
    }
    qtArgumentCount_ = int(qtArguments_.size());
    qtArguments_.push_back(nullptr);
}
