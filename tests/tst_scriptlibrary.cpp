#include "app/form1.h"
#include "core/document/document.h"
#include "core/document/startupdocument.h"
#include "core/palette/scriptlibrary.h"
#include "editor/richtextbox.h"
#include "palette/scriptpanel.h"
#include "modaldriver.h"
#include "scriptpaneltesting.h"
#include "testfiles.h"
#include "testmain.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// The startup document with text typed in at its caret.
QString startupWith(const QString &inserted)
{
    QString text = StartupDocument::text();
    return text.insert(StartupDocument::caret, inserted);
}

QString menuColumn(int n, int left)
{
    const QString N = QString::number(n);
    const QString L = QString::number(left);
    return u"</div><div id=\"m"_s + N + u"\" class=\"menu\" style=\"left:"_s + L
        + u"; top:0\">\r\n"_s
        + u"<table bgcolor=\"FFDFBF\" cellspacing=\"0\" cellpadding=\"2\" border=\"1\" width=\"100\">\r\n  <tr>\r\n"_s
        + u"    <td><a href=\"javascript:do_menu('m"_s + N + u"x')\" onmouseover=\"do_check('m"_s + N
        + u"x')\"><b>Менюшка</b></a> </td>\r\n  </tr>\r\n</table>\r\n"_s
        + u"</div><div id=\"m"_s + N + u"x\" class=\"submenu\" style=\"left:"_s + L
        + u"; top:25\">\r\n"_s
        + u"<table bgcolor=\"FFDFBF\" cellspacing=\"0\" cellpadding=\"2\" border=\"1\" width=\"115\">\r\n  <tr>\r\n"_s
        + u"    <td><a href=\"../../..//_default.htm\">Подменю1</a><br>\r\n"_s
        + u"    <a href=\"../../..//_default.htm\">Подменю2</a><br>\r\n"_s
        + u"    <a href=\"../../..//_default.htm\">Подменю3</a><br>\r\n"_s
        + u"    <a href=\"../../..//_default.htm\">Подменю4</a> </td>\r\n  </tr>\r\n"_s
        + u"</table>\r\n"_s;
}

} // namespace

class TestScriptLibrary : public QObject
{
    Q_OBJECT
private slots:
    void panelWidgets();
    void categoryFilling_data();
    void categoryFilling();
    void refillingDropsTheType();
    void nothingInserted_data();
    void nothingInserted();
    void objectMarkups_data();
    void objectMarkups();
    void menuColumnsAreNumbered();
    void menuColumnFailsFrom328();
    void scriptLines_data();
    void scriptLines();
    void snowWarnsForAnUnsavedDocument();
    void snowCopiesItsPicture();
    void snowCopyFailure_data();
    void snowCopyFailure();
};

void TestScriptLibrary::panelWidgets()
{
    Form1 form;
    struct Expected {
        const char *name;
        QRect pixels;
    };
    const Expected places[] = {
        {"Label1", {8, 16, 73, 17}},  {"Combo3", {88, 13, 137, 21}},
        {"Label2", {232, 16, 33, 17}}, {"Combo4", {272, 13, 313, 21}},
    };
    for (const Expected &place : places) {
        auto *widget = form.panel(6)->findChild<QWidget *>(QLatin1String(place.name));
        QVERIFY2(widget, place.name);
        QCOMPARE(widget->geometry(), place.pixels);
    }
    auto *label1 = form.panel(6)->findChild<QLabel *>("Label1");
    QCOMPARE(label1->text(), u"Категория:"_s);
    QCOMPARE(label1->frameShape(), QFrame::Box);
    QCOMPARE(form.panel(6)->findChild<QLabel *>("Label2")->text(), u"Тип:"_s);

    QComboBox *combo3 = combo(form, "Combo3");
    QVERIFY(!combo3->isEditable());
    QStringList items;
    for (int i = 0; i < combo3->count(); ++i)
        items << combo3->itemText(i);
    QCOMPARE(items, (QStringList{hyperlinks, graphics, buttons, menus}));
    QCOMPARE(combo3->currentIndex(), -1);
    QVERIFY(combo3->currentText().isEmpty());
    QCOMPARE(combo(form, "Combo4")->count(), 0);
    QVERIFY(!combo(form, "Combo4")->isEditable());

    struct Button {
        int index;
        QString caption;
        QString toolTip;
        QRect pixels;
    };
    const Button buttonsOfPanel[] = {
        {39, u"Скрипт"_s, u"Вставить скрипт"_s, {592, 13, 81, 25}},
        {40, u"Обьект"_s, u"Вставить обьект скрипта"_s, {680, 13, 81, 25}},
    };
    for (const Button &expected : buttonsOfPanel) {
        auto *button = form.panel(6)->findChild<QPushButton *>(
            u"Command6(%1)"_s.arg(expected.index));
        QVERIFY(button);
        QCOMPARE(button->text(), expected.caption);
        QCOMPARE(button->toolTip(), expected.toolTip);
        QCOMPARE(button->geometry(), expected.pixels);
        QCOMPARE(button->font().family(), u"Comic Sans MS"_s);
        QCOMPARE(button->font().pointSize(), 12);
    }
}

void TestScriptLibrary::categoryFilling_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("types");
    QTest::newRow("hyperlinks: two links in table order")
        << hyperlinks << QStringList{commentType, runningType};
    QTest::newRow("buttons: the chameleon") << buttons << QStringList{chameleonType};
    QTest::newRow("graphics: snow") << graphics << QStringList{snowType};
    QTest::newRow("menu: the drop-down menu") << menus << QStringList{menuType};
}

void TestScriptLibrary::categoryFilling()
{
    QFETCH(QString, category);
    QFETCH(QStringList, types);
    Form1 form;
    QComboBox *combo4 = combo(form, "Combo4");
    TESSARIN_CHECKED(choose(combo(form, "Combo3"), hyperlinks)); // something to be replaced
    TESSARIN_CHECKED(choose(combo(form, "Combo3"), category));
    QStringList items;
    for (int i = 0; i < combo4->count(); ++i)
        items << combo4->itemText(i);
    QCOMPARE(items, types);
    QCOMPARE(combo4->currentIndex(), -1);
    QVERIFY(combo4->currentText().isEmpty());
}

void TestScriptLibrary::refillingDropsTheType()
{
    Form1 form;
    TESSARIN_CHECKED(chooseType(form, buttons, chameleonType));
    QCOMPARE(combo(form, "Combo4")->currentText(), chameleonType);
    TESSARIN_CHECKED(choose(combo(form, "Combo3"), buttons));
    QCOMPARE(combo(form, "Combo4")->count(), 1);
    QCOMPARE(combo(form, "Combo4")->currentIndex(), -1);
    TESSARIN_CHECKED(press(form, ScriptLibrary::scriptButton));
    QCOMPARE(form.richTextBox()->text(), StartupDocument::text());
}

void TestScriptLibrary::nothingInserted_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("index");
    QTest::newRow("script, no category") << QString() << QString() << 39;
    QTest::newRow("object, no category") << QString() << QString() << 40;
    QTest::newRow("script, category but no type") << hyperlinks << QString() << 39;
    QTest::newRow("object, category but no type") << menus << QString() << 40;
    QTest::newRow("object of the snow") << graphics << snowType << 40;
}

void TestScriptLibrary::nothingInserted()
{
    QFETCH(QString, category);
    QFETCH(QString, type);
    QFETCH(int, index);
    Form1 form;
    if (!category.isEmpty())
        TESSARIN_CHECKED(choose(combo(form, "Combo3"), category));
    if (!type.isEmpty())
        TESSARIN_CHECKED(choose(combo(form, "Combo4"), type));
    TESSARIN_CHECKED(press(form, index));
    QCOMPARE(form.richTextBox()->text(), StartupDocument::text());
    QCOMPARE(form.richTextBox()->selStart(), StartupDocument::caret);
    QCOMPARE(form.scriptPanel()->menu, qint16(0));
    QVERIFY(form.richTextBox()->hasFocus());
}

void TestScriptLibrary::objectMarkups_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("markup");
    QTest::newRow("comment-box link, no break at the end")
        << hyperlinks << commentType
        << uR"~(<a href="http://" onMouseover="showtip2(this,event,'комментарий')" onMouseout="hidetip2()">Подведите курсор</a>)~"_s;
    QTest::newRow("chameleon button, no break and no closing form")
        << buttons << chameleonType
        << uR"~(<form onMouseover="change('#BCF8AF')" onMouseout="change('#0492CE')" > )~"_s
               + u"\r\n"_s
               + uR"~(<input type="button" value="Название" class="initial2" onClick="jumpto2('http://')">)~"_s;
    QTest::newRow("running-comment link, break at the end")
        << hyperlinks << runningType
        << uR"~(<a href="http://" onMouseOver="showmessage('Сообщение')" onMouseOut="hideticker()" target="_blank"><font color=red>Текст</font></a>)~"_s
               + u"\r\n"_s;
    QTest::newRow("first menu column") << menus << menuType << menuColumn(0, 0);
}

void TestScriptLibrary::objectMarkups()
{
    QFETCH(QString, category);
    QFETCH(QString, type);
    QFETCH(QString, markup);
    Form1 form;
    TESSARIN_CHECKED(chooseType(form, category, type));
    TESSARIN_CHECKED(press(form, ScriptLibrary::objectButton));
    QCOMPARE(form.richTextBox()->text(), startupWith(markup));
    QCOMPARE(form.richTextBox()->selStart(), StartupDocument::caret + markup.size());
}

void TestScriptLibrary::menuColumnsAreNumbered()
{
    Form1 form;
    TESSARIN_CHECKED(chooseType(form, menus, menuType));
    for (int i = 0; i < 3; ++i)
        TESSARIN_CHECKED(press(form, ScriptLibrary::objectButton));
    QCOMPARE(form.richTextBox()->text(),
             startupWith(menuColumn(0, 0) + menuColumn(1, 100) + menuColumn(2, 200)));
    QCOMPARE(form.scriptPanel()->menu, qint16(3));

    // A new document: the numbering goes on.
    ModalDriver driver;
    driver.answer(QMessageBox::No);
    form.findChild<QAction *>("mnuCreate")->trigger();
    QVERIFY(driver.done());
    QCOMPARE(form.richTextBox()->text(), StartupDocument::text());
    TESSARIN_CHECKED(press(form, ScriptLibrary::objectButton));
    QCOMPARE(form.richTextBox()->text(), startupWith(menuColumn(3, 300)));
    QCOMPARE(form.scriptPanel()->menu, qint16(4));
}

void TestScriptLibrary::menuColumnFailsFrom328()
{
    Form1 form;
    TESSARIN_CHECKED(chooseType(form, menus, menuType));
    form.scriptPanel()->menu = 327;
    TESSARIN_CHECKED(press(form, ScriptLibrary::objectButton));
    const QString lastColumn = startupWith(menuColumn(327, 32700));
    QCOMPARE(form.richTextBox()->text(), lastColumn);
    QCOMPARE(form.scriptPanel()->menu, qint16(328));
    for (int i = 0; i < 2; ++i) {
        TESSARIN_CHECKED(press(form, ScriptLibrary::objectButton));
        QCOMPARE(form.richTextBox()->text(), lastColumn);
        QCOMPARE(form.scriptPanel()->menu, qint16(328));
    }
}

void TestScriptLibrary::scriptLines_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("comment box") << hyperlinks << commentType
        << QStringList{u"<script>"_s, u"</script>"_s,
                       uR"~(<div id="tooltip2" style="position:absolute;visibility:hidden;clip:rect(0 150 50 0);width:150px;background-color:lightyellow">)~"_s,
                       uR"~(<layer name="nstip" width=1000px bgColor="lightyellow"></layer></div>)~"_s};
    QTest::newRow("chameleon") << buttons << chameleonType
        << QStringList{u"<style>"_s, u"<!--"_s,
                       u".initial2{font-weight:bold;background-color:#0492CE;color:white}"_s,
                       u"//-->"_s, u"</style>"_s, u"<script>"_s, u"<!--"_s, u"//-->"_s,
                       u"</script>"_s};
    QTest::newRow("running comment: settings, one per line") << hyperlinks << runningType
        << QStringList{u"<script language=javaScript>"_s, u"<!--"_s,
                       u"// width of the ticker"_s, u"var tickerwidth=120"_s,
                       u"var tickerheight=100"_s, u"var tickerpadding=5"_s,
                       u"var borderwidth=2"_s, uR"~(var fnt="Verdana")~"_s, u"var fntsize=8"_s,
                       u"var fntsizelastletter=8"_s, uR"~(var fntcolor="008800")~"_s,
                       uR"~(var fntcolorlastletter="00AA00")~"_s, u"var fntweight=3"_s,
                       uR"~(var backgroundcolor="CCFFCC")~"_s, u"var standstill=2000"_s,
                       u"// speed (a higher value will slow down the ticker)"_s,
                       u"var speed=40"_s, u"var xdistance=50"_s, u"var ydistance=20"_s,
                       u"// Do not edit the variables below"_s, u"var timer"_s,
                       u"var topposition=0"_s, u"var leftposition=0"_s, u"var x"_s, u"var y"_s,
                       u"var i_substring=0"_s, u"var i_presubstring=0"_s, u"var i_message=0"_s,
                       u"var message"_s, uR"~(var messagecontent="")~"_s,
                       uR"~(var messagebackground="")~"_s, uR"~(var messagepresubstring="")~"_s,
                       uR"~(var messageaftersubstring="")~"_s, u"fntweight=fntweight*100"_s,
                       u"// - End of JavaScript - -->"_s, u"</script>"_s,
                       uR"~(<DIV ID="tickerbg" style="position:absolute;"></DIV>)~"_s,
                       uR"~(<DIV ID="ticker" style="position:absolute;"></DIV>)~"_s};
    QTest::newRow("snow") << graphics << snowType
        << QStringList{uR"~(<SCRIPT LANGUAGE="JavaScript1.2">)~"_s, u"<!-- Begin"_s,
                       u"var no = 35; // количество снежинок"_s,
                       u"var speed = 6; // скорость снежинок"_s,
                       uR"~(var snowflake = "sneg.gif";)~"_s, u"var doc_width = 800;"_s,
                       u"var doc_height = 600;"_s, u"// End -->"_s, u"</script>"_s};
    QTest::newRow("menu") << menus << menuType
        << QStringList{u" <style>"_s, u"</style>"_s, u"<script>"_s, u"<!--"_s,
                       uR"~(var old="")~"_s, uR"~(var memold="")~"_s, uR"~(var subold="")~"_s,
                       u"// -->"_s, u"</script>"_s};
}

// The lines named for each script stand in it whole and in order, and the
// script is made of whole lines.
void TestScriptLibrary::scriptLines()
{
    QFETCH(QString, category);
    QFETCH(QString, type);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    Form1 form;
    form.document()->setPathik(dir.filePath(u"index.htm"_s));
    TESSARIN_CHECKED(chooseType(form, category, type));
    TESSARIN_CHECKED(press(form, ScriptLibrary::scriptButton));
    const QString text = form.richTextBox()->text();
    const qsizetype length = text.size() - StartupDocument::text().size();
    QVERIFY(length > 0);
    const QString script = text.mid(StartupDocument::caret, length);
    QVERIFY(script.endsWith(u"\r\n"_s));
    const QStringList scriptLines = script.chopped(2).split(u"\r\n"_s);
    QCOMPARE(scriptLines.first(), lines.first());
    QCOMPARE(scriptLines.last(), lines.last());
    qsizetype at = 0;
    for (const QString &line : lines) {
        const qsizetype found = scriptLines.indexOf(line, at);
        QVERIFY2(found >= 0, qPrintable(u"missing or out of order: "_s + line));
        at = found + 1;
    }
    if (type == runningType) {
        const qsizetype ydistance = scriptLines.indexOf(u"var ydistance=20"_s);
        QCOMPARE(scriptLines.at(ydistance + 1), u"// Do not edit the variables below"_s);
    }
}

void TestScriptLibrary::snowWarnsForAnUnsavedDocument()
{
    Form1 form;
    TESSARIN_CHECKED(chooseType(form, graphics, snowType));
    ModalDriver driver;
    driver.answer(QMessageBox::Ok);
    TESSARIN_CHECKED(press(form, ScriptLibrary::scriptButton));
    QVERIFY2(driver.deviations().isEmpty(), qPrintable(driver.deviations()));
    const ModalDriver::Message &seen = driver.seen.front();
    QCOMPARE(seen.text, u"Сохраните страничку!"_s);
    QCOMPARE(seen.title, u"Предупреждение"_s);
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(form.richTextBox()->text(), StartupDocument::text());
}

void TestScriptLibrary::snowCopiesItsPicture()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        QFile stale(dir.filePath(u"sneg.gif"_s));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("an older picture");
    }
    Form1 form;
    form.document()->setPathik(dir.filePath(u"index.htm"_s));
    TESSARIN_CHECKED(chooseType(form, graphics, snowType));
    ModalDriver driver; // expects no message
    TESSARIN_CHECKED(press(form, ScriptLibrary::scriptButton));
    QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(u'\n')));
    const QByteArray picture = readAll(form.ProgramPath + u"Sneg.gif"_s);
    QVERIFY(!picture.isEmpty());
    QCOMPARE(readAll(dir.filePath(u"sneg.gif"_s)), picture);
    QVERIFY(form.richTextBox()->text().contains(u"\r\nvar snowflake = \"sneg.gif\";\r\n"_s));
}

void TestScriptLibrary::snowCopyFailure_data()
{
    QTest::addColumn<bool>("pictureMissing");
    QTest::addColumn<QString>("documentFolder");
    QTest::newRow("program folder lacks the picture") << true << QString();
    QTest::newRow("document folder is gone") << false << u"gone/"_s;
}

void TestScriptLibrary::snowCopyFailure()
{
    QFETCH(bool, pictureMissing);
    QFETCH(QString, documentFolder);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Form1 form;
    if (pictureMissing)
        form.ProgramPath = dir.path() + u"/"_s;
    form.document()->setPathik(dir.filePath(documentFolder + u"index.htm"_s));
    TESSARIN_CHECKED(chooseType(form, graphics, snowType));
    ModalDriver driver;
    driver.answer(QMessageBox::Ok);
    TESSARIN_CHECKED(press(form, ScriptLibrary::scriptButton));
    QVERIFY(driver.done());
    const ModalDriver::Message &seen = driver.seen.front();
    QVERIFY2(seen.text.contains(u"не вставлен"_s), qPrintable(seen.text));
    QVERIFY2(seen.text.contains(pictureMissing ? u"Sneg.gif"_s : u"sneg.gif"_s),
             qPrintable(seen.text));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(form.richTextBox()->text(), StartupDocument::text());
    QVERIFY(!QFile::exists(dir.filePath(u"sneg.gif"_s)));
}

TESSARIN_TEST_MAIN(TestScriptLibrary)
#include "tst_scriptlibrary.moc"
