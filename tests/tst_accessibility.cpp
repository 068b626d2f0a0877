#include "app/form1.h"
#include "modaldriver.h"
#include "testmain.h"

#include <QAccessible>
#include <QPushButton>

namespace {

// What a screen reader announces by name: the controls, not the frames and
// panes that hold them.
bool needsName(QAccessible::Role role)
{
    static const QList<QAccessible::Role> named{
        QAccessible::Button,       QAccessible::CheckBox, QAccessible::RadioButton,
        QAccessible::ComboBox,     QAccessible::EditableText, QAccessible::SpinBox,
        QAccessible::List,         QAccessible::Tree,     QAccessible::Table,
        QAccessible::ProgressBar,  QAccessible::Graphic,  QAccessible::PageTab,
        QAccessible::Slider,       QAccessible::MenuBar,  QAccessible::ButtonMenu,
        QAccessible::ButtonDropDown,
    };
    return named.contains(role);
}

bool isRussian(const QString &name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

// The shown controls of a window that a screen reader names with no Russian
// word, as "class objectName: name".
QStringList unnamedControls(QWidget *window)
{
    QStringList unnamed;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->isWindow() || !widget->isVisibleTo(window))
            continue;
        QAccessibleInterface *control = QAccessible::queryAccessibleInterface(widget);
        if (!control || !needsName(control->role()))
            continue;
        // On Linux a list box's own name is its current item; its label names it.
        const auto labels = control->relations(QAccessible::Label);
        const QString name = control->role() == QAccessible::ComboBox && !labels.isEmpty()
                                 ? labels.first().first->text(QAccessible::Name)
                                 : control->text(QAccessible::Name);
        if (!isRussian(name))
            unnamed << QStringLiteral("%1 %2: \"%3\"")
                           .arg(QLatin1String(widget->metaObject()->className()), widget->objectName(), name);
    }
    return unnamed;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void namesInMainWindow();
    void namesInDialogs_data();
    void namesInDialogs();
    void namesInSearchWindows_data();
    void namesInSearchWindows();
};

// Each panel in turn, and the markup panel below the text.
void TestAccessibility::namesInMainWindow()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QStringList unnamed;
    for (int k = 0; k < Form1::tabCount; ++k) {
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Option1(%1)").arg(k)), Qt::LeftButton);
        unnamed << unnamedControls(&form);
    }
    form.findChild<QAction *>("mnuCheckMarkup")->trigger();
    QTRY_VERIFY(form.findChild<QWidget *>("MarkupPanel")->isVisible());
    unnamed << unnamedControls(&form);
    unnamed.removeDuplicates();
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
}

void TestAccessibility::namesInDialogs_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("choice"); // a button pressed before looking again
    QTest::newRow("poll wizard, both kinds") << "mnuMaster1" << "Option1(1)";
    QTest::newRow("picture wizard") << "mnuSrc" << QString();
    QTest::newRow("table wizard") << "mnuTable" << QString();
    QTest::newRow("about box") << "mnuAbout" << QString();
    QTest::newRow("go to line") << "mnuGoToLine" << QString();
}

void TestAccessibility::namesInDialogs()
{
    QFETCH(QString, opener);
    QFETCH(QString, choice);
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QStringList unnamed;
    ModalDriver driver;
    driver.next<QDialog>([&](QDialog *dialog) {
        unnamed << unnamedControls(dialog);
        if (!choice.isEmpty()) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(choice), Qt::LeftButton);
            unnamed << unnamedControls(dialog);
        }
        dialog->reject();
    });
    openFrom(&form, opener);
    QVERIFY(driver.done());
    unnamed.removeDuplicates();
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
}

void TestAccessibility::namesInSearchWindows_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("window");
    QTest::newRow("find") << "Command4" << "frmSearch";
    QTest::newRow("replace") << "mnuReplace" << "Replace";
    QTest::newRow("find in files") << "mnuFindInFiles" << "FindInFiles";
}

// The windows that stay open beside the main window.
void TestAccessibility::namesInSearchWindows()
{
    QFETCH(QString, opener);
    QFETCH(QString, window);
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    openFrom(&form, opener);
    auto *shown = form.findChild<QDialog *>(window);
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    const QStringList unnamed = unnamedControls(shown);
    shown->close();
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
}

TESSARIN_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
