#pragma once
// The main functions of the tests: QTEST_MAIN with the program's own process
// set-up, or, for the logic tests, without any window. Every test program
// keeps its settings, file-dialog history, backups and recovery copies in
// folders of its own, and starts with none, whatever ran before or runs
// beside it.

#include "userfolders.h"

#include <QTest>

#define TESSARIN_RUN_TESTS(TestClass)                                                              \
    TestClass test;                                                                                \
    QTEST_SET_MAIN_SOURCE_PATH                                                                     \
    return QTest::qExec(&test, argc, argv);

// QVERIFY and QCOMPARE end only the function they stand in: after a helper
// that checks, this ends the calling test too when one of its checks failed.
#define TESSARIN_CHECKED(call)                                                                     \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

#ifdef QT_WIDGETS_LIB
#include "app/appsetup.h"

#include <QApplication>

#define TESSARIN_TEST_MAIN(TestClass)                                                              \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        const UserFolders userFolders;                                                             \
        prepareProcess();                                                                          \
        QApplication app(argc, argv);                                                              \
        setUpApplication(app);                                                                     \
        TESSARIN_RUN_TESTS(TestClass)                                                              \
    }
#else
#include <QGuiApplication>

#define TESSARIN_TEST_MAIN(TestClass)                                                              \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        const UserFolders userFolders;                                                             \
        QGuiApplication app(argc, argv);                                                           \
        TESSARIN_RUN_TESTS(TestClass)                                                              \
    }
#endif
