/*
 * Tests the panel of page templates and user snippets through a real window: buttons pressed,
 * menus chosen, dialogs filled in. Dialogs block their caller, so the replies are handed to
 * driver_ first and the action that opens the dialog comes after. Own templates are files in a
 * folder and snippets are one setting; both are shared by the open windows, so several tests open
 * a second window and expect the same buttons there. cleanup() empties both stores, or the next
 * test would find extra buttons.
 */
#include "app/form1.h"
#include "app/statefolders.h"
#include "core/document/document.h"
#include "core/document/startupdocument.h"
#include "core/palette/usersnippets.h"
#include "core/settings/settings.h"
#include "dialogs/snippetsdialog.h"
#include "editor/richtextbox.h"
#include "testfiles.h"
#include "testmain.h"
#include "typing.h"
#include "windowfixture.h"

#include <QContextMenuEvent>
#include <QInputDialog>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The buttons of the panel are numbered without a break from here: the program's templates 41 to
// 44, then the user's templates, then the snippets.
constexpr int firstTemplate = 41;
constexpr int firstOwn = firstTemplate + 4; // after the program's four

QPushButton *button(Form1 *form, int index)
{
    return form->findChild<QPushButton *>(QStringLiteral("Command6(%1)").arg(index));
}

// The panel's buttons shown now, by caption.
QStringList captions(Form1 *form)
{
    // The walk ends at the first number without a button, so a gap in the numbering would cut the
    // list short.
    QStringList shown;
    for (int index = firstTemplate; QPushButton *found = button(form, index); ++index)
        shown << found->text();
    return shown;
}

// The tab "Шаблоны" chosen as the user does, and a button of it pressed.
void press(Form1 *form, int index)
{
    // The tab comes first, as the buttons of a panel that is not chosen are not visible and the
    // check below would fail.
    QTest::mouseClick(form->findChild<QPushButton *>("Option1(7)"), Qt::LeftButton);
    QPushButton *pressed = button(form, index);
    QVERIFY2(pressed && pressed->isVisible(), qPrintable(QString::number(index)));
    QTest::mouseClick(pressed, Qt::LeftButton);
}

// Opens a menu and chooses one of its entries by keys, as the user does.
void chooseInMenu(const std::function<void()> &open, const std::function<QAction *(QMenu *)> &entry)
{
    // open() does not return while the menu is up, so the choice has to be made from inside its
    // event loop. A timer looks for the menu and sends the keys.
    bool chosen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Until the menu has opened there is no popup, or one of another kind, and the cast gives
        // null; the next tick tries again.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || chosen)
            return;
        // Set before the key is sent, so that a further tick while the menu closes does not choose
        // a second time.
        chosen = true;
        menu->setActiveAction(entry(menu));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // Must be running before open() is called, as nothing after that call is reached until the
    // menu has closed.
    poll.start(15);
    open();
    QVERIFY(chosen);
}

// A right click on a button, and an entry of its menu chosen.
void chooseFromMenu(QWidget *clicked, const char *entry)
{
    // The context menu event is sent directly to the widget instead of a mouse click. The entry is
    // then found by object name, so its caption and place in the menu do not matter.
    chooseInMenu(
        [clicked] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), clicked->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(clicked, &event);
        },
        [entry](QMenu *menu) { return menu->findChild<QAction *>(entry); });
}

// A template's name is its file name without the ending, so renaming one moves the file.
QString templateFile(const QString &name)
{
    return StateFolders::templates() + '/' + name + ".html";
}

} // namespace

class TestTemplates : public QObject, private WindowFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void programTemplates_data();
    void programTemplates();
    void asksAsNewDoes_data();
    void asksAsNewDoes();
    void ownTemplateInEveryWindow();
    void namesRefused_data();
    void namesRefused();
    void snippetsMadeInTheDialog();
    void snippetInsertedAtTheCaret_data();
    void snippetInsertedAtTheCaret();
    void snippetKeysRefused_data();
    void snippetKeysRefused();
    void panelTooNarrowOffersTheRest();

private:
    void name(const QString &typed);
    // refused: the dialog refuses the key, tells why and stays, with the key to change.
    void addSnippet(const QString &name, const QString &text, QKeyCombination key, bool refused = false);
};

void TestTemplates::init()
{
    open();
}

void TestTemplates::cleanup()
{
    close();
    // The windows a test opened besides its own close as the user closes them.
    QList<Form1 *> others;
    // The windows are collected first and closed in a second loop, so that closing one does not
    // disturb the search for the others.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *other = qobject_cast<Form1 *>(widget); other && other->isVisible())
            others.append(other);
    }
    for (Form1 *other : others) {
        // A modified page would bring up the question about saving, with no answer prepared for
        // it.
        other->document()->setModified(false);
        other->close();
    }
    // The files and the setting outlive the windows, and the tests count the buttons after the
    // fourth, so both are emptied here.
    QDir(StateFolders::templates()).removeRecursively();
    Settings::instance().snippets.setValue({});
}

// Types a template's name into the name dialog and confirms it.
void TestTemplates::name(const QString &typed)
{
    // Nothing is typed yet: the function is kept until the dialog comes up. It therefore holds its
    // own copy of the name, and name() has to be called before the action that opens the dialog.
    driver_->next<QInputDialog>([typed](QInputDialog *dialog) {
        dialog->setTextValue(typed);
        dialog->accept();
    });
}

// "lines" need not be the whole page: they must occur as complete lines in this order, with others
// allowed between. The empty string stands for the blank line where the text goes, and "around"
// shows that line once it is filled.
void TestTemplates::programTemplates_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("lines"); // held, in order
    QTest::addColumn<QString>("around");    // where typing lands
    QTest::addColumn<QString>("codePage");
    // The start page is the one row in Windows-1251. Its lines are taken from StartupDocument, so
    // the button has to give the same page a new window starts with.
    QTest::newRow("the start page") << 41 << "Страница 1251"
                                    << StartupDocument::text().split("\r\n") << "<body>\r\nТекст\r\n</body>"
                                    << "Windows-1251";
    QTest::newRow("HTML5") << 42 << "HTML5"
                           << QStringList{"<!DOCTYPE html>", "<html lang=\"ru\">", "<meta charset=\"utf-8\">",
                                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
                                          "<title>Новая страница</title>", "<body>", "", "</body>", "</html>"}
                           << "<body>\r\nТекст\r\n</body>" << "UTF-8";
    QTest::newRow("with styles") << 43 << "Со стилями"
                                 << QStringList{"<!DOCTYPE html>", "<meta charset=\"utf-8\">",
                                                "<link rel=\"stylesheet\" href=\"style.css\">", "<style>",
                                                "</style>", "<body>", "", "</body>"}
                                 << "<body>\r\nТекст\r\n</body>" << "UTF-8";
    QTest::newRow("two columns") << 44 << "Две колонки"
                                 << QStringList{"<!DOCTYPE html>", "<meta charset=\"utf-8\">", "  display: flex;",
                                                "<nav>", "<main>", "", "</main>"}
                                 << "<main>\r\nТекст\r\n</main>" << "UTF-8";
}

void TestTemplates::programTemplates()
{
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QStringList, lines);
    QFETCH(QString, around);
    QFETCH(QString, codePage);
    QPushButton *pressed = button(form_.get(), index);
    QCOMPARE(pressed->text(), caption);
    QCOMPARE(pressed->font().family(), QString("Comic Sans MS"));
    QCOMPARE(pressed->font().pointSize(), 12);
    QVERIFY(pressed->toolTip().contains("«" + caption + "»"));
    QCOMPARE(pressed->parentWidget(), form_->panel(7));

    // Typing makes the page modified, which is what brings up the question when the template is
    // pressed. "No" lets the old text go.
    typeText(box(), "старое");
    driver_->answer(QMessageBox::No);
    TESSARIN_CHECKED(press(form_.get(), index));
    QCOMPARE(driver_->seen.at(0).text, QString("Сохранить изменения?"));
    const QStringList shown = box()->text().split("\r\n");
    // The search for a line begins where the one before was found, which checks the order and not
    // just the presence.
    qsizetype from = 0;
    for (const QString &line : lines) {
        from = shown.indexOf(line, from);
        QVERIFY2(from >= 0, qPrintable(line));
    }
    // The new page has no file and no changes, so it counts as a fresh page and does not ask to be
    // saved by itself.
    QVERIFY(form_->document()->Pathik().isEmpty());
    QVERIFY(!form_->document()->isModified());
    QCOMPARE(form_->findChild<QLabel *>("codePage")->text(), codePage);

    // Typing lands where the page's text goes, and is saved in its code page.
    QCOMPARE(form_->focusWidget(), box());
    QVERIFY(activate(form_.get())); // the question gone, as the window manager does
    typeText(box(), "Текст");
    QVERIFY2(box()->text().contains(around), qPrintable(box()->text()));
    // Without a path, saving asks for a file, so the choice is prepared before the button is
    // clicked.
    const QString saved = path("page.html");
    driver_->chooseFile(saved);
    QTest::mouseClick(form_->findChild<QPushButton *>("Command2"), Qt::LeftButton);
    // The bytes are compared, not the text: the page must be written in the code page its label
    // names, with one line break added at the end.
    QCOMPARE(readAll(saved), encoded(codePage.toLatin1(), box()->text() + "\r\n"));
}

// "fileChosen" is false both when the save dialog is cancelled and when none appears, as in either
// case no file may come into being.
void TestTemplates::asksAsNewDoes_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("fileChosen");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("yes, saved: replaced") << QMessageBox::Yes << true << true;
    QTest::newRow("yes, save cancelled: kept") << QMessageBox::Yes << false << false;
    QTest::newRow("no: replaced") << QMessageBox::No << false << true;
    QTest::newRow("cancel: kept") << QMessageBox::Cancel << false << false;
}

void TestTemplates::asksAsNewDoes()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, fileChosen);
    QFETCH(bool, replaced);
    typeText(box(), "мой текст");
    const QString before = box()->text();
    const QString saved = path("before.html");
    driver_->answer(answer);
    // A save dialog follows "yes" and no other answer, so a reply for one is prepared in those two
    // rows alone.
    if (answer == QMessageBox::Yes && fileChosen)
        driver_->chooseFile(saved);
    else if (answer == QMessageBox::Yes)
        driver_->cancelFileDialog();
    TESSARIN_CHECKED(press(form_.get(), 42));
    // Button 42 is the HTML5 template, and its first line tells the new page from the old one.
    QCOMPARE(box()->text().startsWith("<!DOCTYPE html>"), replaced);
    if (!replaced)
        QCOMPARE(box()->text(), before);
    QCOMPARE(QFile::exists(saved), fileChosen);
    // The file must hold the text from before the template, not the template that has replaced it
    // by now.
    if (fileChosen)
        QCOMPARE(readAll(saved), windows1251(before + "\r\n"));
    // In all four outcomes the user can go on typing, even after backing out.
    QCOMPARE(form_->focusWidget(), box());
}

// Saved from one window, the template is offered at once in every window, in
// its own code page, and renamed or removed there by a right click.
void TestTemplates::ownTemplateInEveryWindow()
{
    typeText(box(), "Визитка Ивана");
    const QString text = box()->text();
    QString title;
    // The title is written through a reference, which is sound because the dialog is over before
    // this function goes on.
    driver_->next<QInputDialog>([&title](QInputDialog *dialog) {
        title = dialog->windowTitle() + '|' + dialog->labelText();
        // The spaces around the name are dropped: the file and the caption checked below have
        // none.
        dialog->setTextValue("  Визитка  ");
        dialog->accept();
    });
    openFrom(form_.get(), "mnuSaveAsTemplate");
    QCOMPARE(title, QString("Сохранить как шаблон|Название шаблона:"));
    QCOMPARE(readAll(templateFile("Визитка")), windows1251(text + "\r\n"));
    // Index 4 is the first after the program's four. value() gives an empty string if there is
    // none, so a missing button fails the comparison instead of stopping the run.
    QCOMPARE(captions(form_.get()).value(4), QString("Визитка"));

    Form1 *other = Form1::openWindow();
    QVERIFY(QTest::qWaitForWindowActive(other));
    driver_->answer(QMessageBox::No);
    TESSARIN_CHECKED(press(other, firstOwn));
    QCOMPARE(other->richTextBox()->text(), text);
    QCOMPARE(other->findChild<QLabel *>("codePage")->text(), QString("Windows-1251"));
    QVERIFY(other->document()->Pathik().isEmpty());

    // Renamed from the second window and, further down, removed from the first. After both steps
    // the two windows are checked, so a change has to travel either way.
    name("Визитка 2");
    TESSARIN_CHECKED(chooseFromMenu(button(other, firstOwn), "mnuRenameTemplate"));
    QVERIFY(!QFile::exists(templateFile("Визитка")));
    // The same bytes under the new name: renaming must not convert the text or take it from the
    // page now open.
    QCOMPARE(readAll(templateFile("Визитка 2")), windows1251(text + "\r\n"));
    QCOMPARE(captions(form_.get()).mid(4), QStringList{"Визитка 2"});
    QCOMPARE(captions(other).mid(4), QStringList{"Визитка 2"});

    driver_->answer(QMessageBox::Yes);
    TESSARIN_CHECKED(chooseFromMenu(button(form_.get(), firstOwn), "mnuRemoveTemplate"));
    QCOMPARE(driver_->seen.back().text, QString("Удалить шаблон «Визитка 2»?"));
    QVERIFY(!QFile::exists(templateFile("Визитка 2")));
    QCOMPARE(captions(form_.get()).size(), 4);
    QCOMPARE(captions(other).size(), 4);
}

// "told" is compared as a beginning, so a message may go on after it. "html5" is refused although
// the program's template is written "HTML5", so case does not count. 101 characters is one over
// the limit.
void TestTemplates::namesRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("told"); // the start of the message
    QTest::newRow("empty") << "   " << "Название шаблона не может быть пустым.";
    QTest::newRow("the program's own") << "html5" << "Так называется шаблон программы";
    QTest::newRow("a slash") << "a/b" << "В названии шаблона не может быть знаков / и \\.";
    QTest::newRow("a dot first") << ".скрытый" << "Название шаблона не может начинаться с точки.";
    QTest::newRow("too long") << QString(101, 'x') << "Название шаблона не может быть длиннее 100 знаков.";
    QTest::newRow("another's, not replaced") << "Есть" << "Шаблон «Есть» уже есть. Заменить его?";
}

// A refused name is told why and asked again; nothing is written.
void TestTemplates::namesRefused()
{
    // The dialogs come in a fixed order: the name typed, the message about it, then the name asked
    // for again. All three replies are registered before the menu entry is used.
    QFETCH(QString, typed);
    QFETCH(QString, told);
    name("Есть");
    openFrom(form_.get(), "mnuSaveAsTemplate");
    const QByteArray kept = readAll(templateFile("Есть"));
    QVERIFY(activate(form_.get()));
    // Changes the page after the first save, so that a template overwritten by mistake would
    // differ in its bytes.
    typeText(box(), "другое");
    name(typed);
    // For the name already in use the message is a question, and "No" keeps the old file. The
    // other messages can only be acknowledged.
    driver_->answer(typed == "Есть" ? QMessageBox::No : QMessageBox::Ok);
    QString offeredAgain;
    // Notes what the second dialog offers and then gives up; without that the asking would go on.
    driver_->next<QInputDialog>([&offeredAgain](QInputDialog *dialog) {
        offeredAgain = dialog->textValue();
        dialog->reject();
    });
    openFrom(form_.get(), "mnuSaveAsTemplate");
    QVERIFY2(driver_->seen.back().text.startsWith(told), qPrintable(driver_->seen.back().text));
    // The name is offered again trimmed, so the row of three spaces comes back as an empty field.
    QCOMPARE(offeredAgain, typed.trimmed());
    QCOMPARE(QDir(StateFolders::templates()).entryList(QDir::Files), QStringList{"Есть.html"});
    QCOMPARE(readAll(templateFile("Есть")), kept);
}

// Adds a snippet in the dialog, as the user types it there.
void TestTemplates::addSnippet(const QString &name, const QString &text, QKeyCombination key, bool refused)
{
    // Prepared here and run when the menu entry below opens the dialog. Fields are filled by focus
    // and keys, so what the widgets do on typing is tested along with the storing.
    driver_->next<SnippetsDialog>([=](SnippetsDialog *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>("addSnippet"), Qt::LeftButton);
        auto *nameField = dialog->findChild<QLineEdit *>("snippetName");
        QVERIFY(nameField->hasFocus());
        typeText(nameField, name);
        auto *textField = dialog->findChild<QPlainTextEdit *>("snippetText");
        textField->setFocus();
        typeText(textField, text);
        // Key_unknown stands for a snippet without a key, and the field is then left alone.
        if (key.key() != Qt::Key_unknown) {
            auto *keyField = dialog->findChild<QKeySequenceEdit *>("snippetKey");
            keyField->setFocus();
            QTest::keyClick(keyField, key.key(), key.keyboardModifiers());
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>("okButton"), Qt::LeftButton);
        if (!refused)
            return;
        QVERIFY(dialog->isVisible());
        // The key field may hand its focus to a widget inside it. In that case the inner one is
        // what focusWidget() returns, so the comparison uses the proxy where there is one.
        QCOMPARE(dialog->focusWidget(), dialog->findChild<QKeySequenceEdit *>("snippetKey")->focusProxy()
                                            ? dialog->findChild<QKeySequenceEdit *>("snippetKey")->focusProxy()
                                            : dialog->findChild<QKeySequenceEdit *>("snippetKey"));
        // OK has not closed the dialog, so it is closed here; otherwise the menu action would not
        // return.
        dialog->reject();
    });
    if (refused)
        driver_->answer(QMessageBox::Ok);
    openFrom(form_.get(), "mnuSnippets");
}

// Follows two snippets from the dialog to the setting and to the buttons of two windows, then
// changes them by a second visit to the dialog. Order is part of the test: snippets are stored and
// shown as they were added.
void TestTemplates::snippetsMadeInTheDialog()
{
    TESSARIN_CHECKED(addSnippet("Врезка", "<aside>|</aside>", Qt::CTRL | Qt::ALT | Qt::Key_1));
    TESSARIN_CHECKED(addSnippet("Подпись", "С уважением, Иван", Qt::Key_unknown));
    const QList<UserSnippet> kept = UserSnippets::fromSetting(Settings::instance().snippets.value());
    QCOMPARE(kept.size(), 2);
    QCOMPARE(kept.at(0), (UserSnippet{"Врезка", "<aside>|</aside>", "Ctrl+Alt+1"}));
    // A snippet without a key is stored with an empty string.
    QCOMPARE(kept.at(1), (UserSnippet{"Подпись", "С уважением, Иван", ""}));
    // After the templates, in this window and in a new one.
    QCOMPARE(captions(form_.get()).mid(4), (QStringList{"Врезка", "Подпись"}));
    Form1 *other = Form1::openWindow();
    QVERIFY(QTest::qWaitForWindowActive(other));
    QCOMPARE(captions(other).mid(4), (QStringList{"Врезка", "Подпись"}));
    QVERIFY(button(other, firstOwn)->toolTip().contains("Ctrl+Alt+1"));

    // Changed and removed in the dialog again.
    driver_->next<SnippetsDialog>([](SnippetsDialog *dialog) {
        auto *list = dialog->findChild<QListWidget *>("snippetList");
        QCOMPARE(list->count(), 2);
        // The dialog opens with the first snippet in its fields. Removing that one brings up the
        // next, so the text set below belongs to the second.
        QCOMPARE(dialog->findChild<QLineEdit *>("snippetName")->text(), QString("Врезка"));
        QTest::mouseClick(dialog->findChild<QPushButton *>("removeSnippet"), Qt::LeftButton);
        QCOMPARE(list->count(), 1);
        QCOMPARE(dialog->findChild<QLineEdit *>("snippetName")->text(), QString("Подпись"));
        dialog->findChild<QPlainTextEdit *>("snippetText")->setPlainText("До встречи");
        QTest::mouseClick(dialog->findChild<QPushButton *>("okButton"), Qt::LeftButton);
    });
    openFrom(form_.get(), "mnuSnippets");
    QCOMPARE(UserSnippets::fromSetting(Settings::instance().snippets.value()),
             (QList<UserSnippet>{{"Подпись", "До встречи", ""}}));
    // The second window was open all along, so its buttons have to change without being reopened.
    QCOMPARE(captions(other).mid(4), QStringList{"Подпись"});
}

// "caret" counts characters from the start of the body's line. After "слово" and "<aside>" it is 5
// + 7 = 12. In the third row the selection starts at 7 and ends at 7 + 5, again 12.
void TestTemplates::snippetInsertedAtTheCaret_data()
{
    QTest::addColumn<QString>("snippet");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<int>("selected"); // characters selected before the caret
    QTest::addColumn<QString>("after");  // the body's line after the press
    QTest::addColumn<QString>("selection"); // what stays selected
    QTest::addColumn<int>("caret");    // on that line
    QTest::newRow("caret mark, by its button") << "<aside>|</aside>" << false << 0
                                               << "слово<aside></aside>" << "" << 12;
    QTest::newRow("caret mark, by its key") << "<aside>|</aside>" << true << 0 << "слово<aside></aside>"
                                            << "" << 12;
    QTest::newRow("caret mark, a selection goes there")
        << "<aside>|</aside>" << false << 5 << "<aside>слово</aside>" << "слово" << 12;
    QTest::newRow("no mark: the caret after it") << "Иван" << false << 0 << "словоИван" << "" << 9;
    QTest::newRow("no mark, a selection: put before it, as the palette does")
        << "Иван" << true << 5 << "Иванслово" << "" << 4;
}

void TestTemplates::snippetInsertedAtTheCaret()
{
    QFETCH(QString, snippet);
    QFETCH(bool, byKey);
    QFETCH(int, selected);
    QFETCH(QString, after);
    QFETCH(QString, selection);
    QFETCH(int, caret);
    // The key is given in every row, and "byKey" decides whether it or the button is used.
    TESSARIN_CHECKED(addSnippet("Моя", snippet, Qt::CTRL | Qt::ALT | Qt::Key_1));
    QVERIFY(activate(form_.get()));
    typeText(box(), "слово");
    const QString typed = box()->text();
    // Selecting backwards leaves the moving end of the selection before the word.
    for (int i = 0; i < selected; ++i)
        pressKey(box(), Qt::SHIFT | Qt::Key_Left);
    if (byKey)
        pressKey(box(), Qt::CTRL | Qt::ALT | Qt::Key_1);
    else
        TESSARIN_CHECKED(press(form_.get(), firstOwn));
    // Field 7, counted from 0, is the line of the body where a new page has its caret.
    const QString line = box()->text().section("\r\n", 7, 7);
    QCOMPARE(line, after);
    QCOMPARE(box()->selectedText(), selection);
    // The end of the selection, or the caret if nothing is selected, measured from the place where
    // typing began. That place is the start of the line, so the result is a column.
    QCOMPARE(box()->selStart() + box()->selLength() - StartupDocument::caret, caret);
    QVERIFY(box()->hasFocus());
    // One step undoes it.
    pressKey(box(), Qt::CTRL | Qt::Key_Z);
    QCOMPARE(box()->text(), typed);
}

// The whole message is compared, as it has to name what holds the key: a command, a standard key
// or another snippet. A key that would type a letter is refused for that reason alone.
void TestTemplates::snippetKeysRefused_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("told");
    QTest::newRow("a menu's key") << (Qt::CTRL | Qt::Key_S)
                                  << "Сочетание «Ctrl+S» уже занято: это команда «Сохранить». Выберите другое.";
    QTest::newRow("the edit menu's") << (Qt::CTRL | Qt::Key_Z)
                                     << "Сочетание «Ctrl+Z» уже занято: это команда «Отменить». Выберите другое.";
    QTest::newRow("the editor's own") << (Qt::CTRL | Qt::Key_Home)
                                      << "Сочетание «Ctrl+Home» уже занято: это стандартное сочетание клавиш. Выберите другое.";
    QTest::newRow("a key that types") << QKeyCombination(Qt::Key_A)
                                      << "Клавиша «A» печатает текст. Выберите сочетание с Ctrl или Alt.";
    QTest::newRow("another snippet's") << (Qt::CTRL | Qt::ALT | Qt::Key_1)
                                       << "Сочетание «Ctrl+Alt+1» уже у заготовки «Первая».";
}

// A refused key is told and the dialog stays, with the key to change.
void TestTemplates::snippetKeysRefused()
{
    QFETCH(QKeyCombination, key);
    QFETCH(QString, told);
    // Accepted first, so that Ctrl+Alt+1 is taken for the last row and there is a stored list that
    // must not change.
    TESSARIN_CHECKED(addSnippet("Первая", "один", Qt::CTRL | Qt::ALT | Qt::Key_1));
    const QVariantList before = Settings::instance().snippets.value();
    TESSARIN_CHECKED(addSnippet("Вторая", "два", key, true));
    QCOMPARE(driver_->seen.back().text, told);
    QCOMPARE(driver_->seen.back().title, QString("Мои заготовки"));
    // The refused snippet was given up with the dialog, so the setting must be exactly what it
    // was, without a half-made entry.
    QCOMPARE(Settings::instance().snippets.value(), before);
}

void TestTemplates::panelTooNarrowOffersTheRest()
{
    // Snippets kept from before.
    QList<UserSnippet> many;
    // Snippet number i inserts "[i]", so the text on the page tells which one was pressed.
    for (int i = 1; i <= 12; ++i)
        many.append({QStringLiteral("Заготовка номер %1").arg(i), QStringLiteral("[%1]").arg(i), {}});
    // Set while the window is open: the panel has to build the buttons from the setting's change
    // alone.
    Settings::instance().snippets.setValue(UserSnippets::toSetting(many));
    QTest::mouseClick(form_->findChild<QPushButton *>("Option1(7)"), Qt::LeftButton);
    auto *more = form_->findChild<QPushButton *>("templatesMore");
    QVERIFY(more->isVisible());
    QVERIFY(form_->panel(7)->rect().contains(more->geometry()));
    // The twelfth snippet, button 45 + 11 = 56. The button exists but is hidden, as it does not
    // fit.
    QPushButton *last = button(form_.get(), firstOwn + 11);
    QVERIFY(!last->isVisible());
    // The buttons left visible must lie wholly inside the panel; one cut off at the edge should
    // have gone into the menu.
    for (QPushButton *shown : form_->panel(7)->findChildren<QPushButton *>()) {
        if (shown->isVisible())
            QVERIFY2(form_->panel(7)->rect().contains(shown->geometry()), qPrintable(shown->text()));
    }
    // The menu of "»" presses the hidden ones.
    TESSARIN_CHECKED(chooseInMenu([more] { QTest::mouseClick(more, Qt::LeftButton); },
                                  [](QMenu *menu) { return menu->actions().constLast(); }));
    // The last entry of the menu belongs to the twelfth snippet, and choosing it puts in the same
    // text as its button would.
    QVERIFY2(box()->text().contains("<body>\r\n[12]\r\n</body>"), qPrintable(box()->text()));

    // Fewer fit, and "»" goes.
    Settings::instance().snippets.setValue(UserSnippets::toSetting(many.mid(0, 1)));
    QVERIFY(button(form_.get(), firstOwn)->isVisible());
    QVERIFY(!more->isVisible());
}

TESSARIN_TEST_MAIN(TestTemplates)
#include "tst_templates.moc"
