#pragma once
// QTEST_MAIN with the program's own process set-up.

#include "app/appsetup.h"

#include <QApplication>
#include <QTest>

#define TESSARIN_TEST_MAIN(TestClass)                                                              \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        prepareProcess();                                                                          \
        QApplication app(argc, argv);                                                              \
        setUpApplication(app);                                                                     \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
