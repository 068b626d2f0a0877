/*
 * Checks which command lines get help or version text in the terminal and which leave the editor
 * to start. A row gives the arguments, the files to create first and the beginning of the answer.
 * The check runs with a fresh temporary folder as the current one, so relative names in the
 * arguments meet just the row's files.
 */
#include "app/terminalanswer.h"
#include "testfiles.h"
#include "testmain.h"

#include <QTemporaryDir>

class TestTerminalAnswer : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs the two by name: the rows come from answer_data(), and answer() runs once per
    // row.
    void answer_data();
    void answer();
};

void TestTerminalAnswer::answer_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("files");
    // How the answer begins; null: the editor starts.
    QTest::addColumn<QString>("begins");
    const QString help = QStringLiteral("Использование: tessarin");
    const QString version = QStringLiteral("Tessarin, версия ");
    QTest::newRow("help") << QStringList{"--help"} << QStringList{} << help;
    QTest::newRow("short help") << QStringList{"-h"} << QStringList{} << help;
    QTest::newRow("version") << QStringList{"--version"} << QStringList{} << version;
    // A file ahead of the option does not hide it.
    QTest::newRow("version after a file") << QStringList{"page.html", "-v"} << QStringList{"page.html"}
                                          << version;
    QTest::newRow("files only") << QStringList{"page.html"} << QStringList{"page.html"} << QString();
    QTest::newRow("Qt's options") << QStringList{"-style", "fusion"} << QStringList{} << QString();
    // The same argument as in the first row, but a file of that name exists, so it counts as the
    // file.
    QTest::newRow("a file of the option's name") << QStringList{"--help"} << QStringList{"--help"}
                                                 << QString();
    // No such file is created here, so the "--" alone keeps the option from being answered.
    QTest::newRow("after the end of options") << QStringList{"--", "--version"} << QStringList{}
                                              << QString();
}

void TestTerminalAnswer::answer()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, files);
    QFETCH(QString, begins);
    const QTemporaryDir folder;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    // Restores the folder also when a failed check returns early. Declared after the temporary
    // folder, it runs before that folder is removed, so the process is no longer inside it.
    const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
    for (const QString &file : files)
        TESSARIN_CHECKED(writeAll(file, "<p>page</p>\r\n"));
    const std::optional<QString> answer = terminalAnswer(arguments);
    // Null and empty differ here: a null beginning demands no answer at all.
    QCOMPARE(answer.has_value(), !begins.isNull());
    if (answer)
        QVERIFY2(answer->startsWith(begins), qPrintable(*answer));
}

TESSARIN_TEST_MAIN(TestTerminalAnswer)
#include "tst_terminalanswer.moc"
