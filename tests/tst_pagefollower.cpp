// What of the page an edit of the source changes: the text node, the
// attributes, the smallest element around it, or the whole page again.

#include "core/preview/pagefollower.h"
#include "core/preview/sourcetags.h"
#include "testmain.h"

using namespace Qt::StringLiterals;

namespace {

// The rows and edits below find their place by the first match in this text, so anything added
// near its start that holds "on" or "<li>" would move them. The list items go without end tags on
// purpose, and U+2029 stands for a line break right after <pre>.
const QString page =
    u"<html><head><title>Т</title><style>p {}</style></head><body>"
    "<div id=d><p class=a>one <b>two</b> three</p><!-- c --><ul><li>x<li>y</ul>"
    "<table><tr><td>cell</td></tr></table><pre>\u2029line</pre></div>"
    "<script>s = 1;</script></body></html>"_s;

// The text as the file has it; breaks are "\r\n".
PageFollower::SourceReader sourceOf(const QString &text)
{
    // Offsets count the break as one character, so the piece is cut first and widened to "\r\n"
    // after. The lambda keeps a reference: the text must outlive the reader.
    return [&text](int from, int to) { return text.mid(from, to - from).replace(QChar::ParagraphSeparator, u"\r\n"_s); };
}

QString nameOf(const MarkupModel &model, int tag)
{
    // A negative index means there is no such tag, as when text has no neighbour on one side.
    return tag < 0 ? u"-"_s : model.tagName(tag);
}

// "text p - b «one »", "attributes p «<p class=ab>»", "element ul", "reload".
QString describe(const MarkupModel &model, const PagePatch &patch)
{
    switch (patch.kind) {
    // The text lies between two neighbours within its parent: "text p - b" is the start of p, up
    // to <b>.
    case PagePatch::Kind::Text:
        return u"text %1 %2 %3 «%4»"_s.arg(nameOf(model, patch.parent), nameOf(model, patch.after),
                                           nameOf(model, patch.before), patch.source);
    case PagePatch::Kind::Attributes:
        return u"attributes %1 «%2»"_s.arg(nameOf(model, patch.tag), patch.source);
    case PagePatch::Kind::Element:
        return u"element %1"_s.arg(nameOf(model, patch.tag));
    case PagePatch::Kind::Reload:
        return u"reload"_s;
    }
    return {};
}

} // namespace

// Both tests read the unedited page into the model and reset the follower from it. For an edit,
// the text changes first, then the model follows it, and the follower turns the model's change
// into a patch.
class TestPageFollower : public QObject
{
    Q_OBJECT
private slots:
    void follows_data();
    void follows();
    void tagsStayInStep();
};

void TestPageFollower::follows_data()
{
    QTest::addColumn<QString>("at");      // the edit starts after the first of these
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("patch");
    QTest::newRow("typing in text") << "on" << 0 << "X" << "text p - b «onXe »";
    QTest::newRow("typing after an end tag") << "</b> th" << 0 << "X" << "text p b - « thXree»";
    // Six characters are " three", so the patch carries an empty source.
    QTest::newRow("deleting a whole text") << "</b>" << 6 << "" << "text p b - «»";
    QTest::newRow("a reference goes as written") << "on" << 0 << "&amp;" << "text p - b «on&amp;e »";
    // The next <li> closes this item, so its text has no neighbour inside it.
    QTest::newRow("an item whose end tag is left out") << "<li>" << 0 << "z" << "text li - - «zx»";
    // The reader hands out "a\r\nline", yet the patch is expected to hold a bare "\n".
    QTest::newRow("a line break starting pre") << "<pre>" << 0 << "a" << "text pre - - «a\nline»";
    QTest::newRow("an attribute's value") << "class=a" << 0 << "b" << "attributes p «<p class=ab>»";
    QTest::newRow("a new attribute") << "<p class=a" << 0 << " title=\"t\"" << "attributes p «<p class=a title=\"t\">»";
    // The longer search text is needed because the first "<b" of the page belongs to <body>.
    QTest::newRow("a tag's name") << "one <b" << 0 << "i" << "element p";
    QTest::newRow("a void tag typed") << "on" << 0 << "<br>" << "element p";
    QTest::newRow("a closed element typed") << "on" << 0 << "<i>i</i>" << "element p";
    QTest::newRow("an element left open") << "on" << 0 << "<i>" << "reload";
    // Without its ">", the tag runs on to the one that ended <b>, and swallows the words between.
    QTest::newRow("the end of an attribute's tag") << "class=a" << 1 << "" << "element div";
    QTest::newRow("in a comment") << "<!-- " << 0 << "X" << "element div";
    QTest::newRow("text in a table row") << "<tr>" << 0 << "X" << "element table";
    // The search stops after </pre>, so the six characters removed are </div>.
    QTest::newRow("the end tag of the body's element") << "</pre>" << 6 << "" << "reload";
    QTest::newRow("in a script") << "s = " << 0 << "2" << "reload";
    QTest::newRow("in a style") << "p {" << 0 << " " << "reload";
    QTest::newRow("in the title") << "<title>" << 0 << "X" << "reload";
    QTest::newRow("a script typed") << "on" << 0 << "<script></script>" << "reload";
    QTest::newRow("the body's attributes") << "<body" << 0 << " x" << "reload";
}

void TestPageFollower::follows()
{
    QFETCH(QString, at);
    QFETCH(int, removed);
    QFETCH(QString, added);
    QFETCH(QString, patch);
    QString text = page;
    MarkupModel model;
    model.read(TextParts(text));
    PageFollower follower;
    follower.reset(model);
    // A search that fails gives -1, so for "on" the position would be 1, below the size of 2, and
    // the next check stops the row.
    const int pos = int(text.indexOf(at)) + int(at.size());
    QVERIFY(pos >= at.size());
    text.replace(pos, removed, added);
    // The text is already edited here: removed counts characters of the old text, added those of
    // the new, and the position fits both.
    const MarkupModel::Change change = model.followEdit(TextParts(text), pos, removed, int(added.size()));
    QCOMPARE(describe(model, follower.follow(model, sourceOf(text), change, pos, removed, int(added.size()))),
             patch);
}

// After a run of edits, the names the patches told are those of the text.
void TestPageFollower::tagsStayInStep()
{
    QString text = page;
    MarkupModel model;
    model.read(TextParts(text));
    PageFollower follower;
    follower.reset(model);
    QStringList names = SourceTags::names(model);
    // Each edit is sought in the text the earlier ones left. The second meets <body> first and
    // makes it <biody>; the fourth takes out "<li>x<li>", nine characters.
    const struct {
        const char *at;
        int removed;
        const char *added;
    } edits[] = {{"on", 0, "<br>"}, {"<b", 0, "i"}, {"s = ", 0, "</script><p>"}, {"<ul>", 9, ""},
                 {"<div id=d>", 0, "<p>new</p>"}};
    for (const auto &edit : edits) {
        const QString at = QString::fromUtf8(edit.at);
        const QString added = QString::fromUtf8(edit.added);
        const int pos = int(text.indexOf(at)) + int(at.size());
        text.replace(pos, edit.removed, added);
        const auto change = model.followEdit(TextParts(text), pos, edit.removed, int(added.size()));
        const PagePatch patch = follower.follow(model, sourceOf(text), change, pos, edit.removed, int(added.size()));
        // The old names go before the new ones come in at the same index; the other way round, the
        // new ones would be removed. The kind of patch makes no difference here.
        names.remove(patch.firstTag, patch.removedTags);
        for (qsizetype k = 0; k < patch.names.size(); ++k)
            names.insert(patch.firstTag + k, patch.names.at(k));
        // Compared after each edit, so that a mismatch shows at the edit that caused it.
        QCOMPARE(names, SourceTags::names(model));
    }
}

TESSARIN_TEST_MAIN(TestPageFollower)
#include "tst_pagefollower.moc"
