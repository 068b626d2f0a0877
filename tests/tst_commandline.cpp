/*
 * Checks how CommandLine divides the program's arguments between options passed on to Qt and files
 * to open. Each row gives the arguments and the two expected lists; the test builds an argv from
 * them and constructs the object inside a temporary folder with known contents, since the outcome
 * depends on which files exist there.
 */
#include "app/commandline.h"
#include "testfiles.h"
#include "testmain.h"

#include <QTemporaryDir>

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void filesAndQtOptions_data();
    void filesAndQtOptions();
};

void TestCommandLine::filesAndQtOptions_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the program's name
    QTest::addColumn<QStringList>("qtOptions");
    QTest::addColumn<QStringList>("files");
    // The folder the program starts in holds the files "-reverse", "fusion" and "page.html".
    QTest::newRow("a file named like an option") << QStringList{"-reverse"} << QStringList{} << QStringList{"-reverse"};
    QTest::newRow("an option with no such file") << QStringList{"-widgetcount", "page.html"}
                                                 << QStringList{"-widgetcount"} << QStringList{"page.html"};
    // Only the first "--" ends the options and appears in neither list; the second one is already
    // a file name.
    QTest::newRow("everything after -- is a file")
        << QStringList{"--", "-style", "--"} << QStringList{} << QStringList{"-style", "--"};
    // "fusion" exists as a file, but "-style" takes the next argument as its value before files
    // are considered.
    QTest::newRow("an option's value, even one that is a file")
        << QStringList{"-style", "fusion", "page.html"} << QStringList{"-style", "fusion"} << QStringList{"page.html"};
    // "a.html" is not in the folder: an argument without a leading dash counts as a file whether
    // it exists or not.
    QTest::newRow("two dashes, as Qt takes them too")
        << QStringList{"--platform", "offscreen", "a.html"} << QStringList{"--platform", "offscreen"}
        << QStringList{"a.html"};
    QTest::newRow("a value after =") << QStringList{"-style=fusion", "a.html"} << QStringList{"-style=fusion"}
                                     << QStringList{"a.html"};
    QTest::newRow("a folder named like an option is no file")
        << QStringList{"-sub"} << QStringList{"-sub"} << QStringList{};
    QTest::newRow("cyrillic names") << QStringList{"страница.html"} << QStringList{} << QStringList{"страница.html"};
}

void TestCommandLine::filesAndQtOptions()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir folder;
    for (const char *name : {"-reverse", "fusion", "page.html"})
        TESSARIN_CHECKED(writeAll(folder.filePath(name), "<p>x</p>\r\n"));
    QVERIFY(QDir(folder.path()).mkdir("-sub"));
    const QString started = QDir::currentPath();
    // Relative names are looked up in the current folder, so it is changed before the object is
    // constructed and put back right after.
    QVERIFY(QDir::setCurrent(folder.path()));

    // Owns the characters argv points to, so it has to outlive commandLine. The closing null is
    // not counted in the size passed on, as with the argv of main().
    std::vector<QByteArray> bytes{"tessarin"};
    for (const QString &argument : arguments)
        bytes.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    CommandLine commandLine(int(bytes.size()), argv.data());
    QVERIFY(QDir::setCurrent(started));

    QStringList qtOptions;
    // Entry 0 is the program's name, checked separately below, and the entry at the count must be
    // null.
    for (int i = 1; i < commandLine.qtArgumentCount(); ++i)
        qtOptions << QFile::decodeName(commandLine.qtArguments()[i]);
    QCOMPARE(QByteArray(commandLine.qtArguments()[0]), QByteArray("tessarin"));
    QCOMPARE(commandLine.qtArguments()[commandLine.qtArgumentCount()], nullptr);
    QTEST(qtOptions, "qtOptions");
    QTEST(commandLine.files(), "files");
}

TESSARIN_TEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
