#include "app/form1.h"
#include "core/checking/userdictionary.h"
#include "core/document/document.h"
#include "editor/richtextbox.h"
#include "pagewindow.h"
#include "popupmenu.h"
#include "testmain.h"
#include "typing.h"

#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QTextBlock>

namespace {

// Four words are to be underlined: the title's text, the first word of the paragraph, "helo" and
// the last hyphenated word. The same misspellings in the style, attribute, comment and script must
// stay unmarked.
const QString page = QStringLiteral("<html>\r\n"
                                    "<head><title>Превет</title><style>p { font-family: Превет; }</style></head>\r\n"
                                    "<body>\r\n"
                                    "<p title=\"превет\">Превет, мир! Ещё helo world.</p>\r\n"
                                    "<!-- превет --><script>var превет = 'helo';</script>\r\n"
                                    "<p>кто-нибудь и кто-нибдуь</p>\r\n"
                                    "</body>\r\n"
                                    "</html>");

struct Fixture : PageWindow {
    using PageWindow::PageWindow;
    QAction *toggle() const { return form.findChild<QAction *>("mnuSpelling"); }
    const QList<QTextEdit::ExtraSelection> &marks() const { return box->marks(RichTextBox::MarkKind::Spelling); }
    QStringList underlined() const
    {
        QStringList words;
        for (const QTextEdit::ExtraSelection &mark : marks())
            words << mark.cursor.selectedText();
        return words;
    }
    // Right-clicks the first underlined occurrence of a word.
    QMenu *popUpOver(const QString &word)
    {
        for (const QTextEdit::ExtraSelection &mark : marks()) {
            if (mark.cursor.selectedText() == word)
                return popUpOverMark(form, mark, 2);
        }
        return nullptr;
    }
};

} // namespace

class TestSpellCheck : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void underlinesTextOnly();
    void typedWordIsChecked();
    void onlyTheShownPartIsChecked();
    void suggestionReplacesWord();
    void addToDictionary();
    void skip();
    void choiceRemembered();
};

// Each test starts without words of the user's own, spelling off.
void TestSpellCheck::init()
{
    // A word left by addToDictionary() would leave later tests with three marks where they wait
    // for four.
    QFile::remove(UserDictionary::defaultPath());
    QSettings().remove("view/spelling");
}

// The choice holds for the next window, as for a new start.
void TestSpellCheck::choiceRemembered()
{
    {
        Fixture f(page);
        f.toggle()->trigger();
        QVERIFY(f.toggle()->isChecked());
    }
    // The first window is already destroyed, so the choice can reach this one only through what
    // was saved.
    Fixture next(page);
    QTRY_VERIFY(next.toggle()->isChecked());
    QTRY_VERIFY(next.underlined().contains("helo"));
    next.toggle()->trigger();
    Fixture off(page);
    // Waiting for "not checked" would succeed at once, before the saved choice had its turn, so
    // the events are run first.
    QCoreApplication::processEvents(); // where a remembered choice would apply
    QVERIFY(!off.toggle()->isChecked());
    QVERIFY(off.marks().isEmpty());
}

void TestSpellCheck::underlinesTextOnly()
{
    Fixture f(page);
    QVERIFY(f.marks().isEmpty());
    QVERIFY(f.form.findChild<QMenu *>("mnuView")->actions().contains(f.toggle()));
    f.toggle()->trigger();
    QTRY_COMPARE(f.underlined(), (QStringList{"Превет", "Превет", "helo", "кто-нибдуь"}));
    const QTextCharFormat format = f.marks().front().format;
    QCOMPARE(format.underlineStyle(), QTextCharFormat::WaveUnderline);
    QCOMPARE(format.underlineColor(), QColor(Qt::red));
    // The underline is no edit.
    QVERIFY(!f.form.document()->isModified());
    // The marks are extra selections laid over the text, so they must leave no undo step behind.
    QVERIFY(!f.box->document()->isUndoAvailable());

    f.toggle()->trigger();
    // Switching off clears the marks at once, so there is no waiting here.
    QVERIFY(f.marks().isEmpty());
}

void TestSpellCheck::typedWordIsChecked()
{
    Fixture f(page);
    f.toggle()->trigger();
    QTRY_COMPARE(f.marks().size(), 4);
    pressKey(&f.form, Qt::CTRL | Qt::Key_Home);
    typeText(&f.form, "Вот слвоо ");
    QTRY_COMPARE(f.underlined().front(), QString("слвоо"));
    QCOMPARE(f.marks().size(), 5);
    // The marks follow the text: deleting the word above moves the others.
    for (int k = 0; k < 6; ++k)
        pressKey(&f.form, Qt::Key_Backspace);
    // Six backspaces take the five letters and the blank but leave "Вот ", so the four remaining
    // words now sit further on than in the page.
    QTRY_COMPARE(f.underlined(), (QStringList{"Превет", "Превет", "helo", "кто-нибдуь"}));
}

// A long page is checked around what is shown, not as a whole.
void TestSpellCheck::onlyTheShownPartIsChecked()
{
    // Each of the 3000 lines has one misspelling, so the number of marks tells how many lines were
    // checked.
    QString text;
    for (int k = 0; k < 3000; ++k)
        text += QStringLiteral("<p>Строка %1 со словом ашибка.</p>\r\n").arg(k);
    Fixture f(text);
    f.toggle()->trigger();
    QTRY_VERIFY(!f.marks().isEmpty());
    QVERIFY(f.marks().size() < 1000);
    QVERIFY(f.marks().front().cursor.block().blockNumber() < 5);
    // A smaller type shows more lines, and they are checked too.
    const int lastShown = f.marks().back().cursor.block().blockNumber();
    pressKey(&f.form, Qt::CTRL | Qt::Key_Minus);
    pressKey(&f.form, Qt::CTRL | Qt::Key_Minus);
    QTRY_VERIFY(f.marks().back().cursor.block().blockNumber() > lastShown);
    pressKey(&f.form, Qt::CTRL | Qt::Key_End);
    QTRY_VERIFY(f.marks().back().cursor.block().blockNumber() > 2990);
    // The marks near the top must be dropped after the jump, not merely added to.
    QVERIFY(f.marks().front().cursor.block().blockNumber() > 1000);
    QVERIFY(f.marks().size() < 1000);
}

void TestSpellCheck::suggestionReplacesWord()
{
    Fixture f(page);
    f.toggle()->trigger();
    QTRY_COMPARE(f.marks().size(), 4);
    const QStringList ownEntries = entryTexts(f.form.findChild<QMenu *>("mnuprav")->actions());
    QMenu *menu = f.popUpOver("helo");
    QVERIFY(menu);
    const QStringList entries = entryTexts(menu->actions());
    const qsizetype separator = entries.indexOf("|");
    QVERIFY2(separator >= 1 && separator <= 7, qPrintable(entries.join(", ")));
    QVERIFY(entries.mid(0, separator).contains("hello"));
    QCOMPARE(entries.mid(separator), QStringList({"|", "Добавить в словарь", "Пропустить", "|"}) + ownEntries);
    chooseEntry(menu, "hello");
    QVERIFY(f.box->text().contains("Ещё hello world."));
    QTRY_COMPARE(f.underlined(), (QStringList{"Превет", "Превет", "кто-нибдуь"}));
    // The entries leave the menu with it.
    QTRY_COMPARE(entryTexts(menu->actions()), ownEntries);
    // Offscreen, the closed pop-up stays the active window; a window manager
    // leaves the main window active under a pop-up.
    QVERIFY(activate(&f.form));
    pressKey(&f.form, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(f.box->text(), page);
}

// A word added in one window counts in every window and in the next run.
void TestSpellCheck::addToDictionary()
{
    Fixture f(page);
    Fixture other(page);
    f.toggle()->trigger(); // the other window follows
    QTRY_COMPARE(other.marks().size(), 4);
    chooseEntry(f.popUpOver("кто-нибдуь"), "Добавить в словарь");
    QTRY_COMPARE(f.underlined(), (QStringList{"Превет", "Превет", "helo"}));
    QTRY_COMPARE(other.underlined(), (QStringList{"Превет", "Превет", "helo"}));
    QVERIFY(UserDictionary(UserDictionary::defaultPath()).contains("кто-нибдуь"));
    QCOMPARE(f.box->text(), page);
}

// A skipped word is left alone in its own window only.
void TestSpellCheck::skip()
{
    Fixture f(page);
    Fixture other(page);
    f.toggle()->trigger(); // the other window follows
    QTRY_COMPARE(f.marks().size(), 4);
    chooseEntry(f.popUpOver("Превет"), "Пропустить");
    QTRY_COMPARE(f.underlined(), (QStringList{"helo", "кто-нибдуь"}));
    QCOMPARE(other.marks().size(), 4);
    QCOMPARE(f.box->text(), page);
}

TESSARIN_TEST_MAIN(TestSpellCheck)
#include "tst_spellcheck.moc"
