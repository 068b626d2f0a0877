#include "app/appsetup.h"
#include "app/form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    prepareProcess();
    QApplication app(argc, argv);
    setUpApplication(app);
    // "tessarin FILE..." opens each file in a window of its own.
    const QStringList files = QCoreApplication::arguments().mid(1);
    if (files.isEmpty())
        Form1::openWindow();
    for (const QString &file : files)
        Form1::openWindow(file);
    return app.exec();
}
