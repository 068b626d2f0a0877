/*
 * Checks that the captions of the main window and of the dialogs opened from it fit the controls
 * that show them. The window tests pass a window to clippedCaptions(), which sends its visible
 * child widgets through clipping() and, for a top-level window, the title through clippedTitle().
 * Both return an empty string for a fit and otherwise a line with the needed and the present size,
 * and the tests join those lines into the failure message. The main window is shown and exposed
 * before anything is opened or measured. A separate test checks that the design font resolves and
 * covers both alphabets.
 */
#include "app/form1.h"
#include "core/layout/designfont.h"
#include "dialogs/frmsearch.h"
#include "modaldriver.h"
#include "testmain.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// Drops each "&" that no other "&" follows, so "&Open" gives "Open" and "A&&B" gives "A&B", the
// text as the button draws it. Left in, the markers would add to the measured width.
QString withoutMnemonic(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// Why a caption does not fit its control, empty when it does.
QString clipping(QWidget *widget)
{
    const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                         : widget->objectName();
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        if (button->text().isEmpty())
            return {};
        // Across, what the style adds around the caption, without its least
        // width for text buttons, which is no clipping.
        QStyleOptionButton option;
        // The option carries the button's state, font and rectangle into the two style calls
        // below. The icon is set by hand because initFrom() fills only what is common to widgets.
        option.initFrom(button);
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        const QString caption = withoutMnemonic(button->text());
        // The width is the full advance of the text, but the height is only the inked box of these
        // very letters, not the line height of the font.
        QSize content(button->fontMetrics().horizontalAdvance(caption),
                      button->fontMetrics().tightBoundingRect(caption).height());
        if (!button->icon().isNull())
            content.rwidth() += button->iconSize().width() + 4;
        QSize needed = button->style()->sizeFromContents(QStyle::CT_PushButton, &option, content, button);
        // Upright, the letters need only stay within the style's contents.
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // Replaces the height the style proposed by the frame's share plus the letters. With a
        // button 25 high, contents 17 high and letters 10 high, 25 - 17 + 10 = 18 is needed and
        // the button fits.
        needed.rheight() = button->height() - room.height() + content.height();
        if (needed.width() <= button->width() && needed.height() <= button->height())
            return {};
        return QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6")
            .arg(name, button->text())
            .arg(needed.width())
            .arg(needed.height())
            .arg(button->width())
            .arg(button->height());
    }
    QString text;
    if (auto *label = qobject_cast<QLabel *>(widget))
        text = label->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        text = button->text();
    if (text.isEmpty())
        return {};
    const QSize hint = widget->sizeHint();
    const bool wraps = qobject_cast<QLabel *>(widget) && static_cast<QLabel *>(widget)->wordWrap();
    // A wrapping label has no single natural width, so it is judged by the height its text takes
    // at the present width. Other widgets have to hold their size hint both ways.
    const bool fits = wraps ? widget->heightForWidth(widget->width()) <= widget->height()
                            : hint.width() <= widget->width() && hint.height() <= widget->height();
    if (fits)
        return {};
    return QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6")
        .arg(name, text)
        .arg(hint.width())
        .arg(hint.height())
        .arg(widget->width())
        .arg(widget->height());
}

// Why a window the user cannot widen cuts its title in a title bar, empty
// when it does not: the title in bold, as window managers draw it, beside
// the window's icon and three buttons, each about as wide as the bar is high.
QString clippedTitle(QWidget *window)
{
    // Equal minimum and maximum widths mean a fixed width; in a window that can be widened a cut
    // title is not reported.
    if (window->minimumWidth() != window->maximumWidth() || window->windowTitle().isEmpty())
        return {};
    QFont bold = window->font();
    bold.setBold(true);
    // The icon and three buttons count as four squares of the bar's height: with a bar 30 high, a
    // title 200 wide needs 200 + 4 * 30 = 320.
    const int needed = QFontMetrics(bold).horizontalAdvance(window->windowTitle())
                     + 4 * window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    if (needed <= window->width())
        return {};
    return QStringLiteral("title \"%1\": needs %2, has %3").arg(window->windowTitle()).arg(needed).arg(window->width());
}

// Every shown caption of the window that its control cuts, its title too.
QStringList clippedCaptions(QWidget *window)
{
    QStringList clipped;
    if (window->isWindow()) {
        if (const QString why = clippedTitle(window); !why.isEmpty())
            clipped << why;
    }
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // Asks whether the widget would show with the window, so controls on hidden pages or
        // panels are passed over.
        if (!widget->isVisibleTo(window))
            continue;
        if (const QString why = clipping(widget); !why.isEmpty())
            clipped << why;
    }
    return clipped;
}

} // namespace

class TestCaptions : public QObject
{
    Q_OBJECT
private slots:
    void designFontHasBothAlphabets();
    void mainWindowPanels();
    void dialogs_data();
    void dialogs();
    void searchWindows_data();
    void searchWindows();
};

void TestCaptions::designFontHasBothAlphabets()
{
    const QFont font = DesignFont::comicSans(12);
    const QFontInfo shown(font);
    // QFontInfo reports the font really in use, so a silent substitution by the system shows up
    // here.
    QCOMPARE(shown.family(), QString(DesignFont::comicSansLookAlike));
    const QRawFont raw = QRawFont::fromFont(font);
    const QString letters = QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"
                                           "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789:");
    // QRawFont looks in this one font only. Ordinary text drawing would borrow a lacking letter
    // from another font and hide the gap.
    for (const QChar letter : letters)
        QVERIFY2(raw.supportsCharacter(letter), qPrintable(QString(letter)));
}

void TestCaptions::mainWindowPanels()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QStringList clipped;
    for (int k = 0; k < 8; ++k) {
        // Each of the buttons Option1(0) to Option1(7) is clicked and the whole window measured
        // again, so what a click brings into view is covered as well.
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Option1(%1)").arg(k)), Qt::LeftButton);
        clipped << clippedCaptions(&form);
    }
    // A caption that stays in view through several clicks is reported each time; one line of it is
    // enough.
    clipped.removeDuplicates();
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
}

void TestCaptions::dialogs_data()
{
    QTest::addColumn<QString>("opener"); // an action, or a button of the main window
    QTest::newRow("poll wizard") << "mnuMaster1";
    QTest::newRow("picture wizard") << "mnuSrc";
    QTest::newRow("table wizard") << "mnuTable";
    QTest::newRow("about box") << "mnuAbout";
    QTest::newRow("open dialog") << "mnuOpen";
    QTest::newRow("font dialog") << "Command6(0)";
    QTest::newRow("go to line") << "mnuGoToLine";
}

void TestCaptions::dialogs()
{
    QFETCH(QString, opener);
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QStringList clipped;
    ModalDriver driver;
    // The handler is handed over before the dialog is opened. It only collects and closes: a
    // failing QVERIFY2 inside the lambda would leave the lambda, not the test.
    driver.next<QDialog>([&clipped](QDialog *dialog) {
        clipped = clippedCaptions(dialog);
        dialog->reject();
    });
    openFrom(&form, opener);
    // Had the handler not run, clipped would be empty and the next check would pass without
    // measuring anything.
    QVERIFY(driver.done());
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
}

void TestCaptions::searchWindows_data()
{
    QTest::addColumn<QString>("opener");
    QTest::newRow("replace") << "mnuReplace";
    QTest::newRow("find in files") << "mnuFindInFiles";
}

// The windows that stay open beside the main window.
void TestCaptions::searchWindows()
{
    QFETCH(QString, opener);
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.findChild<QAction *>(opener)->trigger();
    QDialog *window = nullptr;
    // These dialogs are windows of their own but still children of the form in the object tree.
    // Invisible ones are skipped, and with none visible the check below ends the test.
    for (QDialog *dialog : form.findChildren<QDialog *>()) {
        if (dialog->isVisible())
            window = dialog;
    }
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QStringList clipped = clippedCaptions(window);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
}

// The test class has Q_OBJECT in a .cpp file, so moc's output for it is included at the end, after
// the class is complete.
TESSARIN_TEST_MAIN(TestCaptions)
#include "tst_captions.moc"
