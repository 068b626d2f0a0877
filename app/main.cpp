#include "app/appsetup.h"
#include "app/documentfiles.h"
#include "app/form1.h"
#include "app/recoveryoffer.h"
#include "app/shutdownguard.h"
#include "app/statefolders.h"
#include "core/document/document.h"

#include <QApplication>
#include <QTimer>

namespace {

// The window for a recovered text: the first one while it holds nothing of
// the user's, else a new one.
RecoveryOffer::Window windowForRecovery(Form1 &first)
{
    Form1 *window = &first;
    const Document *document = first.document();
    if (document->isModified() || !document->Pathik().isEmpty()) {
        window = new Form1;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    }
    return {window->documentFiles(), window->recoveryCopy()};
}

} // namespace

int main(int argc, char *argv[])
{
    prepareProcess();
    QApplication app(argc, argv);
    setUpApplication(app);
    new ShutdownGuard(app);
    Form1 window;
    window.showMaximized();
    // "tessarin FILE" opens FILE once the window is up; then the texts a
    // crash left behind are offered.
    const QStringList arguments = QCoreApplication::arguments();
    QTimer::singleShot(0, &window, [&window, arguments] {
        if (arguments.size() > 1)
            window.documentFiles()->openFile(arguments.at(1));
        RecoveryOffer::offer(StateFolders::recovery(), &window, [&window] { return windowForRecovery(window); });
    });
    return app.exec();
}
