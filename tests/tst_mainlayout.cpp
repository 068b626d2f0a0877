/*
 * Checks resizeLayout(), which turns an outer window size into the rectangles of the window's
 * parts, against rows of exact numbers. resizeRule() takes one row, calls the function with the
 * minimised flag off and compares part by part; with the flag on, the result must be empty.
 */
#include "core/layout/mainlayout.h"
#include "testmain.h"

#include <QTest>

class TestMainLayout : public QObject
{
    Q_OBJECT
private slots:
    void resizeRule_data();
    void resizeRule();
    void minimisedChangesNothing();
};

void TestMainLayout::resizeRule_data()
{
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QRect>("text");
    QTest::addColumn<QRect>("strip");
    QTest::addColumn<QRect>("frame4");
    QTest::addColumn<QRect>("browser");

    // The text is 325 narrower and 3000 shorter than the window: 11880 - 325 = 11555 and 8310 -
    // 3000 = 5310.
    QTest::newRow("restored design size")
        << QSize(11880, 8310) << QRect(120, 1920, 11555, 5310) << QRect(120, 720, 11555, 615)
        << QRect(2160, 0, 9510, 855) << QRect(120, 840, 11555, 6710);
    QTest::newRow("full hd maximised")
        << QSize(28800, 16200) << QRect(120, 1920, 28475, 13200) << QRect(120, 720, 28475, 615)
        << QRect(2160, 0, 26430, 855) << QRect(120, 840, 28475, 14600);
    // A width of 300 less 325 and a height of 1000 less 3000 would fall below zero; such lengths
    // are expected as 0, while positions and fixed heights stay.
    QTest::newRow("smaller than the offsets")
        << QSize(300, 1000) << QRect(120, 1920, 0, 0) << QRect(120, 720, 0, 615)
        << QRect(2160, 0, 0, 855) << QRect(120, 840, 0, 0);
    QTest::newRow("exactly the minimum")
        << minimumOuterSizeTwips() << QRect(120, 1920, 2045, 0) << QRect(120, 720, 2045, 615)
        << QRect(2160, 0, 0, 855) << QRect(120, 840, 2045, 1400);
}

void TestMainLayout::resizeRule()
{
    QFETCH(QSize, outer);
    const auto layout = resizeLayout(outer, false);
    QVERIFY(layout);
    QTEST(layout->richTextBox, "text");
    QTEST(layout->tabStrip, "strip");
    QCOMPARE(layout->panel, QRect(120, 1200, layout->tabStrip.width(), 615));
    QTEST(layout->frame4, "frame4");
    QTEST(layout->webBrowser, "browser");
}

void TestMainLayout::minimisedChangesNothing()
{
    QVERIFY(!resizeLayout(QSize(11880, 8310), true));
}

TESSARIN_TEST_MAIN(TestMainLayout)
#include "tst_mainlayout.moc"
