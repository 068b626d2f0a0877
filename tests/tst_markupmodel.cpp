/*
 * Runs MarkupModel over small HTML texts and compares the result with an expected string, so that
 * a failure shows both readings in full. Most tests build a model with modelOf, let MarkupDump
 * write it out as text, and keep their cases in a table of rows. The model and the text are held
 * apart: calls that need the characters are given the text again, and it must be the text the
 * model was last read from or brought up to. The edit tests keep a GapBuffer beside the model and
 * change the buffer first, then tell the model what changed. The random test closes the circle by
 * comparing a model that followed many edits with one read afresh.
 */
#include "core/document/gapbuffer.h"
#include "core/markup/markupmodel.h"
#include "markupdump.h"
#include "testmain.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace {

// Line breaks as the text document holds them.
QString documentText(QString text)
{
    // One code unit takes the place of one, so positions counted in the written text still hold in
    // the result.
    return text.replace(u'\n', QChar::ParagraphSeparator);
}

// The TextParts lives only for the read call, so a caller that needs characters later has to pass
// the text again.
MarkupModel modelOf(const QString &text)
{
    MarkupModel model;
    model.read(TextParts(text));
    return model;
}

// The text with "|" taken out, and where it stood.
std::pair<QString, int> withCaret(QString text)
{
    // The text must hold a "|". Without one the index is -1, which is no place in the text. Only
    // the first bar counts.
    const int caret = int(text.indexOf(u'|'));
    // Once the bar is gone, its old index is that of the character after it: "a|b" gives "ab" and
    // 1.
    text.remove(caret, 1);
    return {text, caret};
}

// Every tag the edit did not read again, outside the ones it says changed
// their elements, has the element and end tag it had: its partner stands
// where the old one stood, moved by the edit, unless it was read again.
void checkUnchangedElements(const MarkupModel &model, const std::vector<Markup::Tag> &before,
                            const MarkupModel::Change &change, int editEnd, int delta)
{
    // How far the numbers of the tags after the reread ones have moved; negative when the edit
    // left fewer tags.
    const int shift = change.addedTags - change.removedTags;
    // Takes a tag number of the new model to that of the old one. With firstTag 4, two tags
    // removed and three added, the shift is 1, so new tag 7 was tag 6. It has no meaning for the
    // tags read again, which the loop skips.
    const auto oldIndex = [&](int index) { return index < change.firstTag ? index : index - shift; };
    // editEnd is the end of the removed text, counted before the edit. Removing 4 characters at 10
    // and adding 1 makes editEnd 14 and delta -3, so an old start of 20 becomes 17, while a start
    // of 5 stays.
    const auto moved = [&](int pos) { return pos >= editEnd ? pos + delta : pos; };
    for (int k = 0; k < model.tagCount(); ++k) {
        // Both ranges are half open and count tags of the new model. An empty elements range skips
        // nothing, so a change that wrongly claims to leave the elements alone is caught below.
        if ((k >= change.firstTag && k < change.firstTag + change.addedTags)
            || (k >= change.elementsFrom && k < change.elementsTo))
            continue;
        const Markup::Tag now = model.tag(k);
        const Markup::Tag &then = before[std::size_t(oldIndex(k))];
        QCOMPARE(now.low, then.low);
        QCOMPARE(now.flags & Markup::TagFlag::structural, then.flags & Markup::TagFlag::structural);
        // The partner in a tag is a distance in tags, not a number: tag 2 with partner 3 belongs
        // with tag 5. Zero means none, and the sum is then k itself. The distance may rightly
        // change when tags come or go between the two, so start positions are compared instead.
        const int partner = k + now.partner;
        const int oldPartner = oldIndex(k) + then.partner;
        // A partner that was read again, on either side of the edit, has no old place to hold it
        // to. New numbers are checked against the added tags, old ones against the removed.
        const bool partnerReadAgain = (partner >= change.firstTag && partner < change.firstTag + change.addedTags)
            || (oldPartner >= change.firstTag && oldPartner < change.firstTag + change.removedTags);
        // With -1 for no partner on both sides, a tag that gained or lost its partner fails here
        // too.
        if (!partnerReadAgain)
            QCOMPARE(now.partner == 0 ? -1 : model.tag(partner).start,
                     then.partner == 0 ? -1 : moved(before[std::size_t(oldPartner)].start));
    }
}

} // namespace

// Qt Test runs a slot once for each row its _data slot adds; partners has no such slot and runs
// once. The class is defined in a source file, so its moc output is included at the end.
class TestMarkupModel : public QObject
{
    Q_OBJECT
private slots:
    void pieces_data();
    void pieces();
    void attributes_data();
    void attributes();
    void elements_data();
    void elements();
    void places_data();
    void places();
    void partners();
    void mistakes_data();
    void mistakes();
    void editChanges_data();
    void editChanges();
    void editsAgreeWithReadingAgain_data();
    void editsAgreeWithReadingAgain();
};

// The expected column lists the pieces in text order as kind[text]. Tags show their name in lower
// case after "<" or "</", "&" is a reference, raw(name) is text without references and text(name)
// is element text in which references still count.
void TestMarkupModel::pieces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pieces");
    QTest::newRow("text and tags") << "a<b>c</b>" << "text[a] <b[<b>] text[c] </b[</b>]";
    QTest::newRow("names are case-blind") << "<DIV Class=X></Div>" << "<div[<DIV Class=X>] </div[</Div>]";
    // Only an ASCII letter after "<" starts a tag, so all of this stays one piece of text, with
    // the Cyrillic word and the last "<".
    QTest::newRow("a less-than that starts no tag") << "a < b <3 <= <привет> x<" << "text[a < b <3 <= <привет> x<]";
    // "</" before anything but a letter makes a bogus comment up to the next ">", but at the very
    // end of the text it is plain text.
    QTest::newRow("end tags without a letter") << "</ x>y</>z</" << "bogus[</ x>] text[y] bogus[</>] text[z</]";
    QTest::newRow("comment") << "<!-- a <b> -- c -->x" << "comment[<!-- a <b> -- c -->] text[x]";
    // The dashes that open a comment may also serve to close it, so "<!-->" is complete and the
    // "a" after it is text again.
    QTest::newRow("comments that end at once") << "<!-->a<!--->b<!---->c"
                                               << "comment[<!-->] text[a] comment[<!--->] text[b] comment[<!---->] text[c]";
    QTest::newRow("comment ended by --!>") << "<!-- a --!>x" << "comment[<!-- a --!>] text[x]";
    QTest::newRow("comment to the end") << "a<!-- b <i>" << "text[a] comment[<!-- b <i>]";
    QTest::newRow("bogus comments") << "<?xml x?><!x>a<!>" << "bogus[<?xml x?>] bogus[<!x>] text[a] bogus[<!>]";
    // Quotes do not protect a ">" in a doctype as they do in a tag, so the second one ends inside
    // its quoted part and the rest is text.
    QTest::newRow("doctype ends at the first >") << "<!doctype html><!DOCTYPE x PUBLIC \"a>b\">"
                                                 << "doctype[<!doctype html>] doctype[<!DOCTYPE x PUBLIC \"a>] text[b\">]";
    QTest::newRow("quoted values hold >") << "<a title=\"1 > 0\" b='>'>x" << "<a[<a title=\"1 > 0\" b='>'>] text[x]";
    QTest::newRow("unquoted value ends at >") << "<a href=x>y>" << "<a[<a href=x>] text[y>]";
    QTest::newRow("self-closing") << "<br/><div/>x" << "<br[<br/>] <div[<div/>] text[x]";
    // The quote never closes, so the ">" belongs to the value and the tag runs to the end of the
    // text, still with its name.
    QTest::newRow("tag left unfinished") << "<p><img src=\"x>" << "<p[<p>] <img[<img src=\"x>]";
    QTest::newRow("a name holds <") << "<a<b>c" << "<a<b[<a<b>] text[c]";
    QTest::newRow("line breaks are white space") << "<a\nhref=x\n>y" << "<a[<a\u2029href=x\u2029>] text[y]";
    // "&not" counts without a semicolon, so "&notit;" splits into a reference and the text "it;".
    // Unknown names, "&#;" and a lone "&" stay text and join it in one piece.
    QTest::newRow("references") << "a&amp;b&#169;&#x3C;&notit;&unknown;&#;&"
                                << "text[a] &[&amp;] text[b] &[&#169;] &[&#x3C;] &[&not] text[it;&unknown;&#;&]";
    QTest::newRow("script") << "<script>if (a<b) s='</p>';</script>x"
                            << "<script[<script>] raw(script)[if (a<b) s='</p>';] </script[</script>] text[x]";
    // A "<script>" after "<!--" makes the next "</script>" close only that inner one; after "-->"
    // the last end tag closes the element.
    QTest::newRow("script escaped in a comment")
        << "<script><!-- w(\"<script></script>\") --></script>x"
        << "<script[<script>] raw(script)[<!-- w(\"<script></script>\") -->] </script[</script>] text[x]";
    // "<!--" alone does not hide the end tag; it takes an inner "<script>" for that.
    QTest::newRow("script ended inside an escape") << "<script><!-- a </script>x"
                                                   << "<script[<script>] raw(script)[<!-- a ] </script[</script>] text[x]";
    // The inner "<script>" uses up the only end tag and no "-->" follows, so the raw text takes in
    // the "x" and runs to the end.
    QTest::newRow("script left open in a second script")
        << "<script><!--<script></script>x" << "<script[<script>] raw(script)[<!--<script></script>x]";
    // The same "&amp;" is raw in style and a reference in title, while "<b>" is no tag in either
    // kind.
    QTest::newRow("raw and escapable raw text")
        << "<style>a<b&amp;</style><title>A&amp;<b></title><textarea>x</textarea>"
        << "<style[<style>] raw(style)[a<b&amp;] </style[</style>] <title[<title>] text(title)[A] &[&amp;] "
           "text(title)[<b>] </title[</title>] <textarea[<textarea>] text(textarea)[x] </textarea[</textarea>]";
    QTest::newRow("end tag of raw text with attributes") << "<script>x</SCRIPT a=\">\">y"
                                                         << "<script[<script>] raw(script)[x] </script[</SCRIPT a=\">\">] text[y]";
    // The whole name must match: "</styles>" only begins like the end tag and stays raw text.
    QTest::newRow("raw text ends only at its own end tag") << "<style></styles></b></style>"
                                                           << "<style[<style>] raw(style)[</styles></b>] </style[</style>]";
    QTest::newRow("plaintext to the end") << "<plaintext></plaintext><b>" << "<plaintext[<plaintext>] raw(plaintext)[</plaintext><b>]";
}

void TestMarkupModel::pieces()
{
    QFETCH(QString, text);
    QFETCH(QString, pieces);
    text = documentText(text);
    // The expected column quotes text of the pieces, so its line breaks need the same change as
    // the input.
    QCOMPARE(MarkupDump::pieces(modelOf(text), text), documentText(pieces));
}

void TestMarkupModel::attributes_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("attributes");
    QTest::newRow("kinds of value") << "<a href=\"x y\" title='y' checked data-x=1>" << "href=\"x y\" title='y' checked data-x=1";
    // White space on both sides of "=" is skipped, line breaks too, so "e" is the value of d and
    // not a third attribute.
    QTest::newRow("spaces round =") << "<a b = c\nd=\ne>" << "b=c d=e";
    // A "=" where a name should begin is the first character of that name, so "=z" is a name
    // without a value.
    QTest::newRow("odd names") << "<a \"x\"=1 =z <y>" << "\"x\"=1 =z <y";
    QTest::newRow("empty value before >") << "<a b=>" << "b=";
    QTest::newRow("no space after a quote") << "<a b=\"c\"d>" << "b=\"c\" d";
    // A slash parts names, but inside an unquoted value it is a character like others, so c has
    // the value "d/" and the tag does not close itself.
    QTest::newRow("slash between") << "<a/b/c=d/>" << "b c=d/";
    QTest::newRow("value left open") << "<a b=\"c" << "b=\"c";
}

void TestMarkupModel::attributes()
{
    QFETCH(QString, tag);
    QFETCH(QString, attributes);
    tag = documentText(tag);
    const MarkupModel model = modelOf(tag);
    QStringList found;
    for (const HtmlTokenizer::Attribute &a : model.attributes(TextParts(tag), 0)) {
        QString one = tag.mid(a.nameStart, a.nameEnd - a.nameStart);
        // A negative valueStart means there is no "=" at all. An empty value, as in "b=", has a
        // start and prints its "=".
        if (a.valueStart >= 0) {
            const QString quote = a.quote ? QString(QChar(a.quote)) : QString();
            // The value's span leaves out the quotes, so they are put back here. For the open
            // value in <a b="c the span ends at 7, the length of the tag, so no closing quote is
            // made up.
            one += u'=' + quote + tag.mid(a.valueStart, a.valueEnd - a.valueStart) + (a.valueEnd < tag.size() ? quote : QString());
        }
        found << one;
    }
    QCOMPARE(found.join(u' '), attributes);
}

// An element is written as name(children), a void one without brackets. "!" marks one left open
// that needed an end tag, and "/name!" an end tag that closes nothing. Ends that HTML allows to be
// left out carry no mark.
void TestMarkupModel::elements_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("elements");
    QTest::newRow("nested") << "<div><p>a</p></div>" << "div(p())";
    QTest::newRow("void elements") << "<p>a<br>b<img src=x><br/></p>" << "p(br img br)";
    QTest::newRow("p closed by a block") << "<p>a<div>b</div><p>c<table></table>" << "p() div() p() table()";
    // The button shields the p outside it: the div would close a p in the same scope but does not
    // reach through the button.
    QTest::newRow("p not closed inside a button") << "<p><button><div></div></button></p>" << "p(button(div()))";
    QTest::newRow("list items") << "<ul><li>a<li>b<ul><li>c</ul><li>d</ul>" << "ul(li() li(ul(li())) li())";
    QTest::newRow("definitions") << "<dl><dt>a<dd>b<dt>c</dl>" << "dl(dt() dd() dt())";
    QTest::newRow("cells and rows") << "<table><tr><td>a<td>b<tr><th>c</table>" << "table(tr(td() td()) tr(th()))";
    QTest::newRow("sections") << "<table><thead><tr><td>a<tbody><tr><td>b<tfoot><tr><td>c</table>"
                              << "table(thead(tr(td())) tbody(tr(td())) tfoot(tr(td())))";
    // The inner table keeps its cells to itself. After its end tag, the next <td> closes the outer
    // cell and becomes its sibling.
    QTest::newRow("a table inside a cell") << "<table><tr><td><table><tr><td>x</table><td>y</table>"
                                           << "table(tr(td(table(tr(td()))) td()))";
    QTest::newRow("options") << "<select><optgroup><option>a<option>b<optgroup><option>c</select>"
                             << "select(optgroup(option() option()) optgroup(option()))";
    QTest::newRow("ruby") << "<ruby>a<rb>b<rt>c<rp>d</ruby>" << "ruby(rb() rt() rp())";
    QTest::newRow("document parts left open") << "<html><head><title>t</title><body><p>x"
                                              << "html(head(title()) body(p()))";
    QTest::newRow("head closed by page content") << "<head><meta charset=utf-8><p>x" << "head(meta) p()";
    QTest::newRow("colgroup closed by a row") << "<table><colgroup><col><tr><td>x</table>"
                                              << "table(colgroup(col) tr(td()))";
    QTest::newRow("unclosed inside") << "<div><b>x</div>" << "div(b!())";
    QTest::newRow("unclosed at the end") << "<div><p>x" << "div!(p())";
    QTest::newRow("end tag closing nothing") << "<p>x</b></p></p>" << "p(/b!) /p!";
    // </b> closes b over the open i, which counts as unclosed, and </i> then finds nothing. No
    // second i is made, unlike in a browser's tree.
    QTest::newRow("misnested") << "<b><i>x</b></i>" << "b(i!()) /i!";
    // The end tag of span gives up at the open div, while that of b in the next row looks past it
    // and leaves the div unclosed.
    QTest::newRow("end tag of a span stops at a block") << "<span><div></span></div>" << "span!(div(/span!))";
    QTest::newRow("end tag of b looks past a block") << "<b><div>x</b></div>" << "b(div!()) /div!";
    QTest::newRow("end tags stop at a table") << "<div><table><tr><td></div></td></tr></table></div>"
                                              << "div(table(tr(td(/div!))))";
    QTest::newRow("heading closed by a heading") << "<h1>a<h2>b</h2>" << "h1!() h2()";
    // The end tag of any heading closes the open one, so h1 counts as closed here; the wrong name
    // is a matter for the mistakes rows.
    QTest::newRow("heading closed by the end tag of another") << "<div><h1>a</h2>b</div>" << "div(h1())";
    QTest::newRow("link inside a link") << "<a>x<a>y</a>" << "a!() a()";
    QTest::newRow("end tag of a void element") << "<br></br>" << "br /br!";
    QTest::newRow("self-closing slash ignored") << "<div/>x<span/>" << "div!(span!())";
    QTest::newRow("tags inside raw text") << "<script><b></script><title><i></title>" << "script() title()";
    QTest::newRow("unfinished tag makes no element") << "<p>x<b" << "p()";
}

void TestMarkupModel::elements()
{
    QFETCH(QString, text);
    QFETCH(QString, elements);
    QCOMPARE(MarkupDump::elements(modelOf(text)), elements);
}

void TestMarkupModel::places_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QString>("around"); // elementAt, then its parents
    QTest::addColumn<QString>("open");   // openElementAt
    QTest::newRow("text") << "<div><p>a|b</p></div>" << "text[ab]" << "p div" << "p";
    // Inside its own start tag the p is already the element at the caret, but not yet open: text
    // typed there has only the div around it.
    QTest::newRow("in a start tag") << "<div><p cl|ass=x>ab</p></div>" << "<p[<p class=x>]" << "p div" << "div";
    QTest::newRow("in an end tag") << "<div><p>ab</|p></div>" << "</p[</p>]" << "p div" << "p";
    // On the border of two pieces the one that starts at the caret wins, so the answer is </div>
    // and not the </p> before it.
    QTest::newRow("after an end tag") << "<div><p>ab</p>|</div>" << "</div[</div>]" << "div" << "div";
    QTest::newRow("in a void element") << "<p>a<b|r>b" << "<br[<br>]" << "br p" << "p";
    QTest::newRow("after an implied end") << "<ul><li>a<li>|b</ul>" << "text[b]" << "li ul" << "li";
    QTest::newRow("in a stray end tag") << "<p>a</|b>" << "</b[</b>]" << "p" << "p";
    QTest::newRow("in a comment") << "<p><!-- |a --></p>" << "comment[<!-- a -->]" << "p" << "p";
    QTest::newRow("in a comment left open") << "<p><!-- a| " << "comment[<!-- a ]" << "p" << "p";
    QTest::newRow("in script text") << "<script>a|<b</script>" << "raw(script)[a<b]" << "script" << "script";
    QTest::newRow("outside any element") << "<p>a</p> |b" << "text[ b]" << "" << "";
}

void TestMarkupModel::places()
{
    QFETCH(QString, text);
    QFETCH(QString, piece);
    QFETCH(QString, around);
    QFETCH(QString, open);
    const auto [plain, caret] = withCaret(text);
    const MarkupModel model = modelOf(plain);
    const MarkupModel::Piece at = model.pieceAt(caret);
    QCOMPARE(MarkupDump::kindOf(model, at) + u'[' + plain.mid(at.start, at.end - at.start) + u']', piece);
    QStringList names;
    // Walks outwards from the innermost element until parentOf gives a negative number, so the
    // names come inner first. Outside any element the loop does not run and the list is empty.
    for (int element = model.elementAt(caret); element >= 0; element = model.parentOf(element))
        names << model.tagName(element);
    QCOMPARE(names.join(u' '), around);
    const int innermost = model.openElementAt(caret);
    QCOMPARE(innermost < 0 ? QString() : model.tagName(innermost), open);
}

// Start and end tags pair both ways; an implied end pairs with nothing.
void TestMarkupModel::partners()
{
    // The tags count from 0: ul, li, b, /b, li, /ul, /i. The expected string and the numbers below
    // rest on this order.
    const QString text = u"<ul><li><b>a</b><li>b</ul></i>"_s;
    const MarkupModel model = modelOf(text);
    QStringList pairs;
    for (int k = 0; k < model.tagCount(); ++k) {
        // This partner is a tag number, or negative for none, unlike the distance kept in
        // Markup::Tag.
        const int partner = model.partner(k);
        pairs << (model.tag(k).kind == Markup::TagKind::End ? u"/"_s : QString()) + model.tagName(k) + u"→"_s
            + (partner < 0 ? u"-"_s : QString::number(partner));
    }
    QCOMPARE(pairs.join(u' '), u"ul→5 li→- b→3 /b→2 li→- /ul→0 /i→-"_s);
    const MarkupModel::Element li = model.element(1);
    // The closer of an implied end is the tag that forced it, here the second <li>, though that
    // tag is not a partner.
    QCOMPARE(li.closer, 4);
    // An implied end falls where the closing tag begins, at 16. An element with its own end tag
    // takes that in, so the ul ends at 26, where "</i>" starts.
    QCOMPARE(li.end, int(text.indexOf(u"<li>b")));
    QCOMPARE(model.element(0).end, int(text.indexOf(u"</i>")));
    // Any heading's end tag closes any heading, a mistake to show.
    const MarkupModel headings = modelOf(u"<h1>a</h2><h3>b</h3>"_s);
    QCOMPARE(headings.partner(0), 1);
    QVERIFY(headings.tag(1).has(Markup::TagFlag::OtherName));
    QVERIFY(!headings.tag(3).has(Markup::TagFlag::OtherName));
}

// "!" stands before a start tag left unclosed, "?" before an end tag that closes nothing and "~"
// before an end tag that closes an element of another name.
void TestMarkupModel::mistakes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mistakes");
    QTest::newRow("none") << "<ul><li>a<li>b</ul><p>c<br><img src=x>" << "";
    QTest::newRow("unclosed inside") << "<div><b>x</div>" << "!<b>";
    QTest::newRow("unclosed at the end") << "<div><p>x" << "!<div>";
    QTest::newRow("closes nothing") << "<p>x</b></p></p>" << "?</b> ?</p>";
    QTest::newRow("closes another heading") << "<h1>x</h2>" << "~</h2>";
    QTest::newRow("misnested") << "<b><i>x</b></i>" << "!<i> ?</i>";
}

void TestMarkupModel::mistakes()
{
    QFETCH(QString, text);
    QFETCH(QString, mistakes);
    QCOMPARE(MarkupDump::mistakes(modelOf(text), text), mistakes);
}

void TestMarkupModel::editChanges_data()
{
    QTest::addColumn<QString>("text"); // "|" where the edit puts added
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("added");
    QTest::addColumn<bool>("elements"); // whether the elements change
    const QString page = u"<div><p class=x>Текст <b>жирный</b> ещё</p><ul><li>a<li>b</ul></div>"_s;
    // Puts the bar before the first place the string occurs, so the string must be long enough to
    // name the right place: "b>" alone would be ambiguous.
    const auto at = [&](const QString &before) { return QString(page).insert(int(page.indexOf(before)), u'|'); };
    QTest::newRow("a letter in text") << at(u"Текст"_s) << 0 << u"x"_s << false;
    QTest::newRow("a letter in a value") << at(u"x>"_s) << 0 << u"y"_s << false;
    QTest::newRow("an attribute added") << at(u">Текст"_s) << 0 << u" id=z"_s << false;
    QTest::newRow("a reference typed") << at(u" ещё"_s) << 0 << u"&amp;"_s << false;
    // Only the start tag is renamed, so the <i> is left unclosed and the </b> closes nothing.
    QTest::newRow("a tag renamed") << at(u"b>жирный"_s) << 1 << u"i"_s << true;
    QTest::newRow("an end tag taken away") << at(u"</b>"_s) << 4 << QString() << true;
    // No "-->" follows, so the comment swallows the list and the div's end tag as well.
    QTest::newRow("a comment opened") << at(u"<ul>"_s) << 0 << u"<!--"_s << true;
}

// An edit tells what it read again and whether the elements changed.
void TestMarkupModel::editChanges()
{
    QFETCH(QString, text);
    QFETCH(int, removed);
    QFETCH(QString, added);
    QFETCH(bool, elements);
    const auto [before, pos] = withCaret(text);
    GapBuffer buffer;
    buffer.assign(before);
    MarkupModel model;
    model.read(buffer.parts());
    // The model has to read the old text before this line, and followEdit needs the buffer as it
    // is after it.
    buffer.replace(pos, removed, added);
    const MarkupModel::Change change = model.followEdit(buffer.parts(), pos, removed, int(added.size()));
    QVERIFY(change.from <= pos);
    // The reread range counts in the new text. It must cover the added characters but may be
    // wider, as an edit can change how its surroundings read.
    QVERIFY(change.to >= pos + int(added.size()));
    // An empty range is how the model says that the elements stayed as they were.
    QCOMPARE(change.elementsTo > change.elementsFrom, elements);
}

void TestMarkupModel::editsAgreeWithReadingAgain_data()
{
    QTest::addColumn<int>("rounds");
    QTest::addColumn<int>("pieces");
    QTest::addColumn<int>("edits");
    QTest::addColumn<int>("reach"); // how far into the text edits fall, -1: anywhere
    QTest::newRow("short texts, edits anywhere") << 40 << 400 << 60 << -1;
    // What an edit near the start changes may reach far.
    QTest::newRow("long texts, edits near the start") << 4 << 4000 << 40 << 300;
}

// After random edits the model is the one a fresh reading of the text
// gives, the text held as two parts around a gap.
void TestMarkupModel::editsAgreeWithReadingAgain()
{
    QFETCH(int, rounds);
    QFETCH(int, pieces);
    QFETCH(int, edits);
    QFETCH(int, reach);
    // Many parts are mere fragments, so that joining or cutting them makes and breaks markup:
    // "<!-" and "-" give a comment, and "&not", "in" and ";" give "&notin;", a longer reference
    // than "&not".
    const QStringList parts{u"<"_s, u">"_s, u"</"_s, u"<b>"_s, u"</b>"_s, u"<p>"_s, u"<li>"_s, u"<td>"_s,
                             u"<tr>"_s, u"</table>"_s, u"<div>"_s, u"</div>"_s, u"<!--"_s, u"-->"_s, u"<!-"_s, u"-"_s,
                             u"<script>"_s, u"</script>"_s, u"<style>"_s, u"</style>"_s, u"<title>"_s,
                             u"</title>"_s, u"<textarea>"_s, u"&amp;"_s, u"&not"_s, u"&"_s, u"\""_s, u"'"_s,
                             u"="_s, u" a=b"_s, u"<a href='x'>"_s, u"слово "_s, u"word "_s, u"\u2029"_s,
                             u"<!DOCTYPE html>"_s, u"<?x?>"_s, u"/"_s, u"<br>"_s, u"in"_s, u";"_s};
    // The fixed seed repeats the same texts and edits on each run. One more draw anywhere, or one
    // more part, changes all that follow.
    QRandomGenerator random(24);
    const auto randomText = [&](int count) {
        QString text;
        for (int k = 0; k < count; ++k)
            text += parts.at(random.bounded(int(parts.size())));
        return text;
    };
    for (int round = 0; round < rounds; ++round) {
        // Counts parts, not characters, from 0 to pieces - 1, so a round may start from an empty
        // text.
        QString text = randomText(random.bounded(pieces));
        GapBuffer buffer;
        buffer.assign(text);
        MarkupModel model;
        model.read(buffer.parts());
        for (int edit = 0; edit < edits; ++edit) {
            // The + 1 lets an edit fall at the very end and keeps the bound above zero for an
            // empty text. With reach 300 and 120 characters, pos runs from 0 to 120.
            const int pos = random.bounded((reach < 0 ? int(text.size()) : std::min(reach, int(text.size()))) + 1);
            // Up to 5 characters go, cut to what is left: at 8 in a text of 10, at most 2.
            const int removed = std::min(int(random.bounded(6)), int(text.size()) - pos);
            const QString added = randomText(random.bounded(3));
            const QString previous = text;
            text.replace(pos, removed, added);
            buffer.replace(pos, removed, added);
            // The tags are copied before followEdit changes the model, as the helper compares the
            // two states.
            std::vector<Markup::Tag> before;
            for (int k = 0; k < model.tagCount(); ++k)
                before.push_back(model.tag(k));
            const MarkupModel::Change change = model.followEdit(buffer.parts(), pos, removed, int(added.size()));
            // The comparison of dumps cannot tell whether the reported change is true, so that is
            // checked apart. A QCOMPARE failing in the helper returns only from the helper.
            TESSARIN_CHECKED(checkUnchangedElements(model, before, change, pos + removed, int(added.size()) - removed));
            MarkupModel fresh;
            fresh.read(TextParts(text));
            const QString expected = MarkupDump::all(fresh, text);
            const QString found = MarkupDump::all(model, text);
            // Printed before the comparison, as a failing QCOMPARE leaves the test at once and the
            // text and edit that led to it would be lost.
            if (found != expected)
                qWarning().noquote() << "text:" << previous << "\nedit at" << pos << "removed" << removed << "added" << added;
            QCOMPARE(found, expected);
        }
    }
}

TESSARIN_TEST_MAIN(TestMarkupModel)
#include "tst_markupmodel.moc"
