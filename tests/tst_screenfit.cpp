#include "app/form1.h"
#include "core/layout/screenfit.h"
#include "modaldriver.h"
#include "testmain.h"
#include "typing.h"
#include "windowfixture.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

// Run on screens of several sizes and scales (see CMakeLists.txt).
class TestScreenFit : public QObject, public WindowFixture
{
    Q_OBJECT
private slots:
    void clientSize_data();
    void clientSize();
    void init() { open(); }
    void cleanup() { close(); }
    void wizardsOnScreen_data();
    void wizardsOnScreen();
};

void TestScreenFit::clientSize_data()
{
    QTest::addColumn<QSize>("designed");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("client");
    const QRect screen(0, 0, 800, 600);
    const QMargins none;
    QTest::newRow("fits: as designed") << QSize(500, 400) << screen << none << QSize(500, 400);
    QTest::newRow("fits exactly") << QSize(800, 600) << screen << none << QSize(800, 600);
    QTest::newRow("the frame counts") << QSize(800, 560) << screen << QMargins(2, 30, 2, 2)
                                      << QSize(796, 568);
    QTest::newRow("too tall: room for the vertical bar")
        << QSize(500, 900) << screen << none << QSize(516, 600);
    QTest::newRow("too tall, the bar beside cuts the width")
        << QSize(790, 900) << screen << none << QSize(800, 600);
    QTest::newRow("4 pixels too wide: room for the horizontal bar")
        << QSize(804, 400) << screen << none << QSize(800, 416);
    QTest::newRow("too wide, its bar makes it too tall")
        << QSize(804, 590) << screen << none << QSize(800, 600);
    QTest::newRow("both cut") << QSize(1600, 1298) << QRect(0, 0, 960, 540) << QMargins(0, 24, 0, 0)
                              << QSize(960, 516);
    QTest::newRow("a free area off the origin")
        << QSize(500, 500) << QRect(100, 40, 800, 460) << none << QSize(516, 460);
}

void TestScreenFit::clientSize()
{
    QFETCH(QSize, designed);
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(QSize, client);
    QCOMPARE(ScreenFit::clientSize(designed, available, frame, 16), client);
}

void TestScreenFit::wizardsOnScreen_data()
{
    QTest::addColumn<QString>("opener");
    QTest::newRow("poll wizard") << "mnuMaster1";
    QTest::newRow("picture wizard") << "mnuSrc";
    QTest::newRow("table wizard") << "mnuTable";
}

// The wizard lies within the screen's free area with its buttons in sight;
// what the screen cannot show of its designed content scrolls into view, and
// where all of it fits there is nothing to scroll.
void TestScreenFit::wizardsOnScreen()
{
    QFETCH(QString, opener);
    driver_->next<QDialog>([](QDialog *dialog) {
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QRect free = dialog->screen()->availableGeometry();
        QVERIFY2(free.contains(dialog->frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2 at %5,%6 on %3x%4")
                                .arg(dialog->frameGeometry().width())
                                .arg(dialog->frameGeometry().height())
                                .arg(free.width())
                                .arg(free.height()).arg(dialog->frameGeometry().x()).arg(dialog->frameGeometry().y())));
        for (const char *name : {"Command1", "Command2"}) {
            auto *button = dialog->findChild<QPushButton *>(name);
            QVERIFY(button->isVisible());
            QVERIFY2(dialog->rect().contains(QRect(button->mapTo(dialog, QPoint()), button->size())), name);
        }
        auto *scroll = dialog->findChild<QScrollArea *>();
        QWidget *content = scroll->widget();
        QCOMPARE(content->size(), content->sizeHint());
        const QSize hidden = content->size() - scroll->viewport()->size();
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), std::max(hidden.width(), 0));
        QCOMPARE(scroll->verticalScrollBar()->maximum(), std::max(hidden.height(), 0));
        QCOMPARE(scroll->horizontalScrollBar()->isVisible(), hidden.width() > 0);
        QCOMPARE(scroll->verticalScrollBar()->isVisible(), hidden.height() > 0);
        // Every field the keys reach, either way round, is scrolled into sight.
        QVERIFY(becomesActive(dialog));
        QStringList unseen;
        for (const QKeyCombination key : {QKeyCombination(Qt::Key_Tab), Qt::SHIFT | Qt::Key_Tab}) {
            for (int step = 0; step < 40; ++step) {
                pressKey(dialog, key);
                QWidget *focus = QApplication::focusWidget();
                if (!content->isAncestorOf(focus))
                    continue;
                const QRect shown(focus->mapTo(scroll->viewport(), QPoint()), focus->size());
                if (!scroll->viewport()->rect().contains(shown))
                    unseen << focus->objectName();
            }
        }
        unseen.removeDuplicates();
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(u' ')));
        dialog->reject();
    });
    openFrom(form_.get(), opener);
    QTRY_VERIFY(driver_->done());
}

TESSARIN_TEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
