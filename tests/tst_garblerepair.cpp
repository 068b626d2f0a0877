/*
 * Drives the repair command of the main window end to end: text goes into the text box, the menu
 * action opens a GarbleDialog, a callback works its list and buttons, and the box is then compared
 * with the expected page. WindowFixture supplies the window, box and driver, opened afresh for
 * each test. The helper repair() joins action and callback, while nothingFound() drives the action
 * itself because a message box is expected there instead of the dialog.
 */
#include "core/document/document.h"
#include "dialogs/garbledialog.h"
#include "testmain.h"
#include "typing.h"
#include "windowfixture.h"

#include <QPushButton>
#include <QTreeWidget>

namespace {

// Three separate garbled pieces, one each in the title and the two paragraphs. The first two share
// one kind of damage and the third has another, so a repair must judge each piece by itself.
const QString garbledPage = QStringLiteral("<html>\r\n<title>РџСЂРёРІРµС‚</title>\r\n"
                                           "<p>Р’РѕС‚ С‚Р°Рє</p>\r\n<p>Ïðèâåò, ìèð</p>\r\n</html>");
const QString repairedPage = QStringLiteral("<html>\r\n<title>Привет</title>\r\n"
                                            "<p>Вот так</p>\r\n<p>Привет, мир</p>\r\n</html>");

// Reads top-level rows from top to bottom, so comparisons also fix the order of the pieces. An
// empty list gives an empty result.
QStringList column(QTreeWidget *list, int index)
{
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts << list->topLevelItem(row)->text(index);
    return texts;
}

} // namespace

class TestGarbleRepair : public QObject, private WindowFixture
{
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around each test function and each data row, so no text
    // or undo history carries over.
    void init() { open(); }
    void cleanup() { close(); }

    void repairsThePageInOneUndoStep();
    void repairsOnlyTheSelection();
    void untickedPiecesStay();
    void cancelChangesNothing();
    void nothingFound_data();
    void nothingFound();

private:
    QAction *repairAction() const { return form_->findChild<QAction *>(QStringLiteral("mnuRepairGarble")); }
    void repair(const std::function<void(GarbleDialog *)> &inDialog);
};

// A failed QVERIFY returns from this helper alone, not from the test that called it, which is why
// the calls are wrapped in a checking macro.
void TestGarbleRepair::repair(const std::function<void(GarbleDialog *)> &inDialog)
{
    QVERIFY(repairAction());
    QVERIFY(driver_->drive<GarbleDialog>(repairAction(), inDialog));
}

void TestGarbleRepair::repairsThePageInOneUndoStep()
{
    box()->setText(garbledPage);
    TESSARIN_CHECKED(repair([](GarbleDialog *dialog) {
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("repairs"));
        QVERIFY(list);
        QCOMPARE(column(list, 0), (QStringList{QStringLiteral("РџСЂРёРІРµС‚"), QStringLiteral("Р’РѕС‚ С‚Р°Рє"),
                                                QStringLiteral("Ïðèâåò, ìèð")}));
        QCOMPARE(column(list, 1),
                 (QStringList{QStringLiteral("Привет"), QStringLiteral("Вот так"), QStringLiteral("Привет, мир")}));
        QCOMPARE(list->topLevelItem(2)->text(2), QStringLiteral("Windows-1251, прочитанный как Latin-1"));
        dialog->findChild<QPushButton *>(QStringLiteral("repairButton"))->click();
    }));
    QCOMPARE(box()->text(), repairedPage);
    QVERIFY(form_->document()->isModified());
    // The window has to be active again after the dialog, or the Ctrl+Z below might not reach the
    // box.
    QVERIFY(activate(form_.get()));
    QVERIFY(box()->hasFocus());
    pressKey(box(), Qt::CTRL | Qt::Key_Z);
    QCOMPARE(box()->text(), garbledPage);
}

void TestGarbleRepair::repairsOnlyTheSelection()
{
    box()->setText(garbledPage);
    // The first match is the start of the second piece, as the title holds no such pair of
    // characters. The piece is 13 characters long and its repair 7, so the selection is expected
    // to shrink from 13 to 7.
    const qint32 start = qint32(garbledPage.indexOf(QStringLiteral("Р’")));
    const qint32 length = qint32(QStringLiteral("Р’РѕС‚ С‚Р°Рє").size());
    QVERIFY(placeCaret(box(), start, length));
    TESSARIN_CHECKED(repair([](GarbleDialog *dialog) {
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("repairs"));
        QCOMPARE(column(list, 1), QStringList{QStringLiteral("Вот так")});
        dialog->findChild<QPushButton *>(QStringLiteral("repairButton"))->click();
    }));
    QString expected = garbledPage;
    expected.replace(start, length, QStringLiteral("Вот так"));
    QCOMPARE(box()->text(), expected);
    // The repaired text stays selected.
    QCOMPARE(box()->selStart(), start);
    QCOMPARE(box()->selectedText(), QStringLiteral("Вот так"));
}

void TestGarbleRepair::untickedPiecesStay()
{
    box()->setText(garbledPage);
    TESSARIN_CHECKED(repair([](GarbleDialog *dialog) {
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("repairs"));
        auto *repairButton = dialog->findChild<QPushButton *>(QStringLiteral("repairButton"));
        // With no row ticked there is nothing to repair, so the button must go dark, and ticking
        // one row must bring it back.
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            list->topLevelItem(row)->setCheckState(0, Qt::Unchecked);
        QVERIFY(!repairButton->isEnabled());
        list->topLevelItem(1)->setCheckState(0, Qt::Checked);
        QVERIFY(repairButton->isEnabled());
        repairButton->click();
    }));
    QString expected = garbledPage;
    expected.replace(QStringLiteral("Р’РѕС‚ С‚Р°Рє"), QStringLiteral("Вот так"));
    QCOMPARE(box()->text(), expected);
}

void TestGarbleRepair::cancelChangesNothing()
{
    box()->setText(garbledPage);
    TESSARIN_CHECKED(repair([](GarbleDialog *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
    }));
    QCOMPARE(box()->text(), garbledPage);
    QVERIFY(!form_->document()->isModified());
}

void TestGarbleRepair::nothingFound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selected"); // from the start
    QTest::addColumn<QString>("message");
    const QString right = QStringLiteral("<p>Привет, мир! Hello, world.</p>");
    QTest::newRow("page") << right << 0 << QStringLiteral("На странице не найдено текста в неверной кодировке.");
    // Garbled text does follow, but beyond the selection, so the message must speak of the
    // selection and not of the page.
    QTest::newRow("selection") << right + garbledPage << int(right.size())
                               << QStringLiteral("В выделенном тексте не найдено текста в неверной кодировке.");
}

void TestGarbleRepair::nothingFound()
{
    QFETCH(QString, text);
    QFETCH(int, selected);
    QFETCH(QString, message);
    box()->setText(text);
    QVERIFY(placeCaret(box(), 0, selected));
    // The answer is queued before the trigger because the message is expected while trigger() is
    // still running.
    driver_->answer(QMessageBox::Ok);
    repairAction()->trigger();
    QVERIFY(driver_->done());
    QCOMPARE(driver_->seen.at(0).text, message);
    QCOMPARE(box()->text(), text);
}

TESSARIN_TEST_MAIN(TestGarbleRepair)
#include "tst_garblerepair.moc"
