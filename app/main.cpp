#include "app/appsetup.h"
#include "app/commandline.h"
#include "app/form1.h"
#include "app/recoveryoffer.h"
#include "app/shutdownguard.h"
#include "app/statefolders.h"
#include "app/terminalanswer.h"
#include "app/windowsession.h"
#include "core/document/document.h"
#include "core/settings/settings.h"

#include <QApplication>
#include <QTimer>

namespace {

// The window for a text brought back: the first one while it holds nothing
// of the user's, else a new one.
Form1 *windowFor(Form1 *first)
{
    const Document *document = first->document();
    return document->isModified() || !document->Pathik().isEmpty() ? Form1::openWindow() : first;
}

} // namespace

int main(int argc, char *argv[])
{
    // Before anything needs a display.
    if (answeredOnTerminal(argc, argv))
        return 0;
    prepareProcess();
    CommandLine commandLine(argc, argv);
    QApplication app(commandLine.qtArgumentCount(), commandLine.qtArguments());
    setUpApplication(app);
    new ShutdownGuard(app);
    // "tessarin FILE..." opens each file in a window of its own.
    const QStringList &files = commandLine.files();
    Form1 *first = files.isEmpty() ? Form1::openWindow() : nullptr;
    for (const QString &file : files) {
        Form1 *window = Form1::openWindow(file);
        first = first ? first : window;
    }
    // Then the texts a crash left behind are offered, once the files are
    // open; without files, the windows open at the last end come back.
    const bool reopen = files.isEmpty() && Settings::instance().reopenWindows.value();
    QTimer::singleShot(0, first, [first, reopen] {
        // As the last end left them: a restored text changes the list.
        const QList<WindowState> last = WindowSession::kept();
        RecoveryOffer::offer(StateFolders::recovery(), first, [first] {
            Form1 *window = windowFor(first);
            return RecoveryOffer::Window{window->documentFiles(), window->recoveryCopy()};
        });
        if (reopen)
            WindowSession::reopen(last, [first] { return windowFor(first)->windowSession(); });
    });
    return app.exec();
}
