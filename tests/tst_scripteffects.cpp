// The script library's effects running in the browser engine: each page is
// the startup document with a script and its object put in by panel 6,
// saved in Windows-1251 and loaded from the file.

#include "app/form1.h"
#include "core/document/document.h"
#include "core/palette/scriptlibrary.h"
#include "editor/richtextbox.h"
#include "scriptpaneltesting.h"
#include "testfiles.h"
#include "testmain.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>
#include <optional>

namespace {

// In milliseconds, for each single wait. The waits end as soon as their condition holds, so a high
// value costs time just when a test fails.
constexpr int timeout = 10000;

// Keeps every JavaScript error the page reports.
class WatchedPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;
    // cleanup() fails the test when anything is in here.
    QStringList errors;

protected:
    // Messages below error level are dropped, so a page may log or warn without failing its test.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int line, const QString &source) override
    {
        if (level == ErrorMessageLevel)
            errors << u"%1:%2: %3"_s.arg(source).arg(line).arg(message);
    }
};

} // namespace

// Qt Test calls init() before each test and cleanup() after it, so every effect gets a new folder,
// view and page. A test builds its page with loadEffects, sends it mouse events with dispatch and
// reads the outcome with evaluate, repeated until it fits or the time is up, because the effects
// work with timers and the engine answers asynchronously.
class TestScriptEffects : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void commentBox();
    void runningComment();
    void chameleonButton();
    void chameleonBesideTheCommentBox();
    void snow();
    void dropDownMenu();

private:
    // category and type are the entries to choose in the two combo boxes of the panel.
    struct Effect {
        QString category;
        QString type;
        int objects; // presses of the object button after the script's
    };
    // Builds the page of these effects and shows it in the view.
    void loadEffects(std::initializer_list<Effect> effects);
    void loadEffect(const QString &category, const QString &type, int objects)
    {
        TESSARIN_CHECKED(loadEffects({{category, type, objects}}));
    }
    QVariant evaluate(const QString &script);
    void dispatch(const QString &selector, const QString &event, int clientX = 0,
                  int clientY = 0);

    // Holds the page and whatever the script button copies next to it, so it has to outlive the
    // view that shows them.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QWebEngineView> view_;
    // Owned by view_ as its child and deleted with it.
    WatchedPage *page_ = nullptr;
};

void TestScriptEffects::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    view_ = std::make_unique<QWebEngineView>();
    page_ = new WatchedPage(view_.get());
    view_->setPage(page_);
    view_->resize(800, 600);
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
}

void TestScriptEffects::cleanup()
{
    // page_ is null when init() stopped before creating it, for instance because there was no
    // temporary folder.
    if (page_)
        QVERIFY2(page_->errors.isEmpty(), qPrintable(page_->errors.join(u'\n')));
    // Deleting the view deletes the page too, so the pointer is cleared next, and the folder goes
    // last, when nothing shows its files any more.
    view_.reset();
    page_ = nullptr;
    dir_.reset();
}

void TestScriptEffects::loadEffects(std::initializer_list<Effect> effects)
{
    Form1 form;
    // The path is set before any button is pressed: the snow script is refused for a document
    // without one, and its picture is copied to the document's folder.
    form.document()->setPathik(dir_->filePath(u"page.htm"_s));
    for (const Effect &effect : effects) {
        TESSARIN_CHECKED(chooseType(form, effect.category, effect.type));
        TESSARIN_CHECKED(press(form, ScriptLibrary::scriptButton));
        for (int i = 0; i < effect.objects; ++i)
            TESSARIN_CHECKED(press(form, ScriptLibrary::objectButton));
    }

    // Code pages other than the Unicode encodings and Latin-1 depend on how Qt was built, so the
    // encoder is checked before use.
    QStringEncoder encoder("windows-1251");
    QVERIFY(encoder.isValid());
    // The encoder returns a proxy that converts when it is assigned to the QByteArray. hasError()
    // tells about the characters just because the conversion has already run by then.
    const QByteArray bytes = encoder(form.richTextBox()->text() + u"\r\n"_s);
    QVERIFY(!encoder.hasError());
    TESSARIN_CHECKED(writeAll(form.document()->Pathik(), bytes));

    // Three states are needed: not finished, loaded and failed. The state is shared with the slot
    // because the signal may come after a timeout has already ended this function.
    auto loaded = std::make_shared<std::optional<bool>>();
    // Connected before load(), so that the signal cannot be missed.
    connect(page_, &QWebEnginePage::loadFinished, page_, [loaded](bool ok) { *loaded = ok; });
    page_->load(QUrl::fromLocalFile(form.document()->Pathik()));
    QTRY_VERIFY_WITH_TIMEOUT(loaded->has_value(), timeout);
    QVERIFY(loaded->value());
}

QVariant TestScriptEffects::evaluate(const QString &script)
{
    // runJavaScript() returns at once and delivers the value later through the event loop, which
    // qWaitFor keeps running. The callback holds its own share of the result, so a late answer
    // does not write to a variable that is gone.
    auto result = std::make_shared<std::optional<QVariant>>();
    page_->runJavaScript(script, [result](const QVariant &value) { *result = value; });
    // QVERIFY cannot be used in a function that returns a value, so the failure is recorded by
    // hand. The caller then gets an invalid QVariant, which reads as an empty string, 0 or false.
    if (!QTest::qWaitFor([&] { return result->has_value(); }, timeout))
        QTest::qFail("the script did not finish", __FILE__, __LINE__);
    return result->value_or(QVariant());
}

void TestScriptEffects::dispatch(const QString &selector, const QString &event, int clientX,
                                 int clientY)
{
    // With an empty selector the unquoted null makes the script take the document itself. When
    // nothing matches, the script returns false and the check below fails with the selector as its
    // message. The events bubble, so handlers on an enclosing element or on the document get them
    // too.
    const QString script = uR"~(
        (function () {
            var target = %1 ? document.querySelector(%1) : document;
            if (!target) return false;
            target.dispatchEvent(new MouseEvent(%2, {bubbles: true, cancelable: true,
                                                     view: window, clientX: %3, clientY: %4}));
            return true;
        })())~"_s;
    const auto quoted = [](const QString &s) { return u"\""_s + s + u"\""_s; };
    QVERIFY2(evaluate(script.arg(selector.isEmpty() ? u"null"_s : quoted(selector), quoted(event))
                          .arg(clientX)
                          .arg(clientY))
                 .toBool(),
             qPrintable(selector));
}

void TestScriptEffects::commentBox()
{
    TESSARIN_CHECKED(loadEffect(hyperlinks, commentType, 1));
    const QString tip = uR"~(
        (function () {
            var tip = document.getElementById('tooltip2');
            return getComputedStyle(tip).visibility + ' ' + tip.offsetLeft + ',' + tip.offsetTop
                + ' ' + tip.textContent;
        })())~"_s;
    // The first word is the visibility. The position and text are compared once the box is shown.
    QCOMPARE(evaluate(tip).toString().section(u' ', 0, 0), u"hidden"_s);
    TESSARIN_CHECKED(dispatch(u"a[href='http://']"_s, u"mouseover"_s, 200, 120));
    // The box stands 10 pixels right of and below the pointer: 200,120 gives 210,130. The script
    // is evaluated anew on each try.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(tip).toString(), u"visible 210,130 комментарий"_s, timeout);
    QCOMPARE(evaluate(u"document.querySelector('#tooltip2 marquee') != null"_s).toBool(), true);
    TESSARIN_CHECKED(dispatch(u"a[href='http://']"_s, u"mouseout"_s, 200, 120));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(tip).toString().section(u' ', 0, 0), u"hidden"_s, timeout);
}

void TestScriptEffects::runningComment()
{
    TESSARIN_CHECKED(loadEffect(hyperlinks, runningType, 1));
    const QString box = uR"~(
        (function () {
            var box = document.getElementById('ticker');
            var back = document.getElementById('tickerbg');
            return getComputedStyle(box).visibility + ' ' + getComputedStyle(back).visibility
                + ' ' + box.offsetLeft + ',' + box.offsetTop + ' ' + box.textContent;
        })())~"_s;
    // The mouse is moved first so that the script knows the pointer's place when the link is
    // entered.
    TESSARIN_CHECKED(dispatch({}, u"mousemove"_s, 100, 80));
    TESSARIN_CHECKED(dispatch(u"a[target='_blank']"_s, u"mouseover"_s, 100, 80));
    // The place is the pointer's plus the script's xdistance=50 and ydistance=20, so 100,80 gives
    // 150,100. The message is built up letter by letter, so the comparison fits when it is
    // complete.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(box).toString(), u"visible visible 150,100 Сообщение"_s,
                              timeout);
    // The last frame keeps the last letter apart, in its own style.
    QCOMPARE(evaluate(uR"~(
        (function () {
            var spans = document.getElementById('ticker').getElementsByTagName('span');
            var last = spans[spans.length - 1];
            return last.textContent + ' ' + getComputedStyle(last).fontWeight + ' '
                + getComputedStyle(last).color;
        })())~"_s)
                 .toString(),
             u"е 900 rgb(0, 170, 0)"_s);
    // The width comes from the script's tickerwidth=120, just as the colour of the last letter
    // comes from its 00AA00, where AA is 170.
    QCOMPARE(evaluate(u"document.querySelector('#tickerbg table').width"_s).toString(), u"120"_s);
    TESSARIN_CHECKED(dispatch(u"a[target='_blank']"_s, u"mouseout"_s, 100, 80));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(box).toString().section(u' ', 0, 1), u"hidden hidden"_s,
                              timeout);
}

void TestScriptEffects::chameleonButton()
{
    TESSARIN_CHECKED(loadEffect(buttons, chameleonType, 1));
    // Gives the computed colour and then the inline one, to tell the colour of the style sheet
    // from one set by the script.
    const QString colour = uR"~(
        (function () {
            var button = document.querySelector('input[type=button]');
            return getComputedStyle(button).backgroundColor + ' ' + button.style.backgroundColor;
        })())~"_s;
    // The inline colour is still empty, hence the space at the end. The computed one is the style
    // sheet's #0492CE: 04 is 4, 92 is 146 and CE is 206.
    QCOMPARE(evaluate(colour).toString(), u"rgb(4, 146, 206) "_s);
    QCOMPARE(evaluate(u"getComputedStyle(document.querySelector('input')).color"_s).toString(),
             u"rgb(255, 255, 255)"_s);
    // The handlers sit on the form around the button, so the event reaches them by bubbling.
    TESSARIN_CHECKED(dispatch(u"input[type=button]"_s, u"mouseover"_s, 20, 20));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(colour).toString(),
                              u"rgb(188, 248, 175) rgb(188, 248, 175)"_s, timeout);
    TESSARIN_CHECKED(dispatch(u"input[type=button]"_s, u"mouseout"_s, 20, 20));
    // Leaving sets the first colour again rather than removing the inline one, so both parts show
    // it.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(colour).toString(), u"rgb(4, 146, 206) rgb(4, 146, 206)"_s,
                              timeout);
}

// The comment box's stand-in for a missing event object must not hide the
// engine's own, which the chameleon reads.
void TestScriptEffects::chameleonBesideTheCommentBox()
{
    TESSARIN_CHECKED(loadEffects({{hyperlinks, commentType, 1}, {buttons, chameleonType, 1}}));
    TESSARIN_CHECKED(dispatch(u"input[type=button]"_s, u"mouseover"_s, 20, 20));
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(u"document.querySelector('input[type=button]').style.backgroundColor"_s).toString(),
        u"rgb(188, 248, 175)"_s, timeout);
    // The check goes the other way too: the comment box still has to open with the chameleon's
    // script in the page.
    TESSARIN_CHECKED(dispatch(u"a[href='http://']"_s, u"mouseover"_s, 200, 120));
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(u"getComputedStyle(document.getElementById('tooltip2')).visibility"_s).toString(),
        u"visible"_s, timeout);
}

void TestScriptEffects::snow()
{
    // Snow has no object to insert; its script makes the flakes itself.
    TESSARIN_CHECKED(loadEffect(graphics, snowType, 0));
    // The first number counts the flakes dot0 to dot34 that have the picture, the second all
    // elements whose id starts with dot, so a flake too many shows up as well.
    QCOMPARE(evaluate(uR"~(
        (function () {
            var found = 0;
            for (var i = 0; i < 35; ++i) {
                var flake = document.getElementById('dot' + i);
                var picture = flake && flake.getElementsByTagName('img')[0];
                if (picture && /\/sneg\.gif$/.test(picture.src)) ++found;
            }
            return found + ' ' + document.querySelectorAll('[id^=dot]').length;
        })())~"_s)
                 .toString(),
             u"35 35"_s);
    // The picture copied next to the page is the one shown.
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(u"document.getElementById('dot0').firstChild.naturalWidth"_s)
                                     .toInt()
                                 > 0,
                             timeout);

    // Every flake is seen falling between two looks; one that reaches the
    // bottom starts again at the top and falls again.
    evaluate(uR"~(
        window.fallen = {};
        window.tops = function () {
            var tops = [];
            for (var i = 0; i < 35; ++i)
                tops.push(parseFloat(document.getElementById('dot' + i).style.top));
            return tops;
        };
        window.lastTops = tops();
        setInterval(function () {
            var now = tops();
            for (var i = 0; i < 35; ++i)
                if (now[i] > lastTops[i]) fallen[i] = true;
            lastTops = now;
        }, 20);)~"_s);
    // fallen has one key for each flake seen moving down, however often it was seen. A flake that
    // jumps back to the top between two looks is not counted for that jump, but for its next fall.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(u"Object.keys(fallen).length"_s).toInt(), 35, timeout);
}

void TestScriptEffects::dropDownMenu()
{
    // Two presses give the columns 0 and 1: the headings m0 and m1 with their submenus m0x and
    // m1x.
    TESSARIN_CHECKED(loadEffect(menus, menuType, 2));
    const QString shown = uR"~(
        getComputedStyle(document.getElementById('m0x')).visibility + ' '
            + getComputedStyle(document.getElementById('m1x')).visibility)~"_s;
    // The three events come in the order of a real click. A mouseup alone closes an open menu, as
    // the end of the test shows, so it must not undo what the click on a heading does.
    const auto click = [this](const QString &selector) {
        for (const QString &event : {u"mousedown"_s, u"mouseup"_s, u"click"_s})
            TESSARIN_CHECKED(dispatch(selector, event, 10, 10));
    };
    const QString heading0 = u"#m0 a"_s;
    const QString heading1 = u"#m1 a"_s;
    QCOMPARE(evaluate(shown).toString(), u"hidden hidden"_s);
    // The heading is a link to a javascript: address, which the engine runs after the event has
    // returned, so the outcome is waited for.
    TESSARIN_CHECKED(click(heading0));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(shown).toString(), u"visible hidden"_s, timeout);
    // A second click on the same heading closes its submenu; the third opens it again for the step
    // with the other heading.
    TESSARIN_CHECKED(click(heading0));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(shown).toString(), u"hidden hidden"_s, timeout);
    TESSARIN_CHECKED(click(heading0));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(shown).toString(), u"visible hidden"_s, timeout);
    // While one is open, pointing at another heading switches to its submenu.
    TESSARIN_CHECKED(dispatch(heading1, u"mouseover"_s, 110, 10));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(shown).toString(), u"hidden visible"_s, timeout);
    // A click elsewhere closes it.
    TESSARIN_CHECKED(dispatch(u"body"_s, u"mouseup"_s, 400, 400));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(shown).toString(), u"hidden hidden"_s, timeout);
}

TESSARIN_TEST_MAIN(TestScriptEffects)
#include "tst_scripteffects.moc"
