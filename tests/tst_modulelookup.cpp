#include "preview/browsermodule.h"
#include "testmain.h"

#include <QCoreApplication>

// This test is built outside the programs' folder, as a program of another
// build that links the layers would be.
class TestModuleLookup : public QObject
{
    Q_OBJECT
private slots:
    void loadsFromTheBuildTree();
};

void TestModuleLookup::loadsFromTheBuildTree()
{
    QVERIFY(!QCoreApplication::applicationDirPath().endsWith(QStringLiteral("/bin")));
    QString failure;
    BrowserModule *module = BrowserModule::load(&failure);
    QVERIFY2(module, qPrintable(failure));
    QWidget window;
    QVERIFY(module->createView(&window));
}

TESSARIN_TEST_MAIN(TestModuleLookup)
#include "tst_modulelookup.moc"
