#include "app/appsetup.h"
#include "app/documentfiles.h"
#include "app/form1.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    prepareProcess();
    QApplication app(argc, argv);
    setUpApplication(app);
    Form1 window;
    window.showMaximized();
    // "tessarin FILE" opens FILE once the window is up.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) {
        QTimer::singleShot(0, &window, [&window, path = arguments.at(1)] {
            window.documentFiles()->openFile(path);
        });
    }
    return app.exec();
}
