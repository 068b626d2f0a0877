#include "app/appsetup.h"
#include "app/commandline.h"
#include "app/form1.h"
#include "app/recoveryoffer.h"
#include "app/shutdownguard.h"
#include "app/statefolders.h"
#include "app/terminalanswer.h"
#include "core/document/document.h"

#include <QApplication>
#include <QTimer>

namespace {

// The window for a recovered text: the first one while it holds nothing of
// the user's, else a new one.
RecoveryOffer::Window windowForRecovery(Form1 *first)
{
    const Document *document = first->document();
    Form1 *window = document->isModified() || !document->Pathik().isEmpty() ? Form1::openWindow() : first;
    return {window->documentFiles(), window->recoveryCopy()};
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
    // Then the texts a crash left behind are offered, once the files are open.
    QTimer::singleShot(0, first, [first] {
        RecoveryOffer::offer(StateFolders::recovery(), first, [first] { return windowForRecovery(first); });
    });
    return app.exec();
}
