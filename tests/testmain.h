#pragma once
// The main functions of the tests: QTEST_MAIN with the program's own process
// set-up, or, for the logic tests, without any window. Every test keeps its
// settings and file-dialog history out of the user's own folders, and each
// test program starts with no settings of its own, whatever ran before or
// runs beside it.

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#define TESSARIN_RUN_TESTS(TestClass)                                                              \
    const QTemporaryDir settingsDir;                                                               \
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());          \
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
        QStandardPaths::setTestModeEnabled(true);                                                  \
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
        QStandardPaths::setTestModeEnabled(true);                                                  \
        QGuiApplication app(argc, argv);                                                           \
        TESSARIN_RUN_TESTS(TestClass)                                                              \
    }
#endif
