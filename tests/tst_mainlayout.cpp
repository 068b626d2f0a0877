/*
 * Checks two calculations on plain rectangles, with no window opened. One is resizeLayout, which
 * turns a window's outer size in twips into the rectangles of its parts; the other is WindowPlace,
 * which brings a window back onto the screens, sets it a step aside and goes into a map and back.
 * Each _data function fills a table, and Qt Test runs the test of the same name once for each row.
 * The place tests share the two screens and the frame, and build both input and expected places
 * through placeOf.
 */
#include "core/layout/mainlayout.h"
#include "core/layout/windowplace.h"
#include "testmain.h"

#include <QTest>

class TestMainLayout : public QObject
{
    Q_OBJECT
private slots:
    void resizeRule_data();
    void resizeRule();
    void minimisedChangesNothing();
    void placeKeptInside_data();
    void placeKeptInside();
    void placeCascaded_data();
    void placeCascaded();
    void placeStored();
};

namespace {

// Two screens side by side, and a window manager's frame.
const QList<QRect> screens{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
// Left, top, right, bottom: an outer rectangle at 100, 100 of 800 by 600 has its client area at
// 101, 120, of 798 by 575.
const QMargins frame(1, 20, 1, 5);

WindowPlace placeOf(const QRect &outer)
{
    return {outer, outer.marginsRemoved(frame), false};
}

} // namespace

void TestMainLayout::resizeRule_data()
{
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QRect>("text");
    QTest::addColumn<QRect>("strip");
    QTest::addColumn<QRect>("frame4");
    QTest::addColumn<QRect>("browser");

    // The text is 325 narrower and 3000 lower than the window: 11880 - 325 = 11555 and 8310 - 3000
    // = 5310. The browser loses 1600 of the height, frame4 2370 of the width.
    QTest::newRow("restored design size")
        << QSize(11880, 8310) << QRect(120, 1920, 11555, 5310) << QRect(120, 720, 11555, 615)
        << QRect(2160, 0, 9510, 855) << QRect(120, 840, 11555, 6710);
    QTest::newRow("full hd maximised")
        << QSize(28800, 16200) << QRect(120, 1920, 28475, 13200) << QRect(120, 720, 28475, 615)
        << QRect(2160, 0, 26430, 855) << QRect(120, 840, 28475, 14600);
    // 300 - 325 and 1000 - 3000 fall below zero; such a width or height is held at 0, while the
    // offsets stay as they are.
    QTest::newRow("smaller than the offsets")
        << QSize(300, 1000) << QRect(120, 1920, 0, 0) << QRect(120, 720, 0, 615)
        << QRect(2160, 0, 0, 855) << QRect(120, 840, 0, 0);
    // The expected widths and heights answer to 2370 by 3000, where frame4's width and the text's
    // height just reach 0.
    QTest::newRow("exactly the minimum")
        << minimumOuterSizeTwips() << QRect(120, 1920, 2045, 0) << QRect(120, 720, 2045, 615)
        << QRect(2160, 0, 0, 855) << QRect(120, 840, 2045, 1400);
}

void TestMainLayout::resizeRule()
{
    QFETCH(QSize, outer);
    const auto layout = resizeLayout(outer, false);
    // No layout comes back for a minimised window, so this has to hold before layout is
    // dereferenced.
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

void TestMainLayout::placeKeptInside_data()
{
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QRect>("kept");
    QTest::newRow("inside stays") << QRect(100, 100, 800, 600) << QRect(100, 100, 800, 600);
    // The size is kept and the place moved: 1024 - 600 = 424.
    QTest::newRow("off the bottom comes back") << QRect(300, 800, 800, 600) << QRect(300, 424, 800, 600);
    QTest::newRow("above and left of the screen comes back") << QRect(-300, -50, 800, 600) << QRect(0, 0, 800, 600);
    QTest::newRow("larger than the screen is made smaller")
        << QRect(31, 70, 1282, 1030) << QRect(0, 0, 1280, 1024);
    QTest::newRow("on the second screen stays there") << QRect(1500, 100, 800, 600) << QRect(1500, 100, 800, 600);
    // Of the 800 columns from 1100 on, 180 are on the first screen and 620 on the second, so the
    // window moves right to 1280.
    QTest::newRow("across both, on the one it covers most") << QRect(1100, 100, 800, 600)
                                                             << QRect(1280, 100, 800, 600);
    QTest::newRow("on a screen no longer there, on the first") << QRect(4000, 100, 800, 600)
                                                                << QRect(480, 100, 800, 600);
}

void TestMainLayout::placeKeptInside()
{
    QFETCH(QRect, place);
    QFETCH(QRect, kept);
    QCOMPARE(placeOf(place).keptInside(screens), placeOf(kept));
}

void TestMainLayout::placeCascaded_data()
{
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QRect>("cascaded");
    QTest::newRow("a step aside") << QRect(100, 100, 800, 600) << QRect(130, 130, 800, 600);
    // Moved by 30 to 530, 430, the window is cut to what is left: 1280 - 530 = 750 and 1024 - 430
    // = 594.
    QTest::newRow("cut at the screen's edge") << QRect(500, 400, 800, 600) << QRect(530, 430, 750, 594);
    QTest::newRow("as large as the screen") << QRect(0, 0, 1280, 1024) << QRect(30, 30, 1250, 994);
    // At 730 only 294 of the 600 rows would be left, so it starts again at the corner in its full
    // size.
    QTest::newRow("back at the top left when too little is left")
        << QRect(400, 700, 800, 600) << QRect(0, 0, 800, 600);
    QTest::newRow("on the second screen, there") << QRect(2300, 400, 800, 600) << QRect(2330, 430, 800, 600);
}

void TestMainLayout::placeCascaded()
{
    QFETCH(QRect, place);
    QFETCH(QRect, cascaded);
    WindowPlace maximised = placeOf(place);
    maximised.maximised = true;
    WindowPlace expected = placeOf(cascaded);
    expected.maximised = true;
    QCOMPARE(maximised.cascaded(screens, 30), expected);
}

void TestMainLayout::placeStored()
{
    WindowPlace place = placeOf(QRect(15, 31, 792, 554));
    place.maximised = true;
    QCOMPARE(WindowPlace::fromMap(place.toMap()), place);
    QCOMPARE(WindowPlace::fromMap({}), std::nullopt);
    // This client area reaches to 15 both ways while the frame ends at 10; no place may come of
    // it.
    QCOMPARE(WindowPlace::fromMap({{"frame", QRect(0, 0, 10, 10)}, {"client", QRect(5, 5, 10, 10)}}), std::nullopt);
}

TESSARIN_TEST_MAIN(TestMainLayout)
#include "tst_mainlayout.moc"
