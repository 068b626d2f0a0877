#include "app/appsetup.h"
#include "app/form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    prepareProcess();
    QApplication app(argc, argv);
    setUpApplication(app);
    Form1 window;
    window.showMaximized();
    return app.exec();
}
