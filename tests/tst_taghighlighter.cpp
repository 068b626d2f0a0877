/*
 * Checks the quick tag colouring against TagRuleReference, a second implementation that serves as
 * the measure. Whole texts go through TagHighlighter::colourRuns(): a table of small examples,
 * random mixtures and long awkward shapes. Edits go through TagColouring, whose reported changes
 * are applied to a ColourModel that must then equal the reference's colouring of the whole new
 * text. That model has to be shifted by the edit before a change is put in. The random texts come
 * from fixed seeds, so a failure comes back on the next run.
 */
#include "core/colouring/documenttagtext.h"
#include "core/colouring/tagcolouring.h"
#include "core/colouring/taghighlighter.h"
#include "core/colouring/tagtext.h"
#include "core/document/document.h"
#include "core/document/forwardpositions.h"
#include "core/document/startupdocument.h"
#include "tagrulereference.h"
#include "testmain.h"

#include <QRandomGenerator>
#include <QTest>

using Runs = std::vector<ColourRun>;

namespace {

// One letter per look in the expected tables: '.' black and regular, the
// others bold.
struct LookLetter {
    char letter;
    // Blue is in the high byte and red in the low one, the reverse of the usual RRGGBB: navy is
    // 0x800000 and red 0x0000FF.
    quint32 colour;
};
constexpr LookLetter lookLetters[] = {
    {'N', 0x800000}, // navy: any tag
    {'G', 0x15D524}, // green: comment
    {'R', 0x0000FF}, // red: font
    {'Y', 0x00E6E6}, // yellow: link
    {'P', 0x400080}, // purple: image
    {'M', 0xFF00FF}, // magenta: table
};

// A colour outside the table gives "?", which no expected string holds, so it shows up as a failed
// comparison.
char letterOf(quint32 colour)
{
    for (const LookLetter &l : lookLetters) {
        if (l.colour == colour)
            return l.letter;
    }
    return '?';
}

// Paints the runs over a row of dots, one per character. A run of three navy characters from 0 in
// a text of eight gives "NNN.....".
QString lettersOf(const Runs &runs, qsizetype length)
{
    QString letters(length, QLatin1Char('.'));
    for (const ColourRun &run : runs) {
        // Checked before painting, as a run past either end would write outside the string. The
        // message returned cannot match an expected row, so a bad run fails the test.
        if (run.start < 0 || run.end() > length || run.length <= 0 || !run.bold)
            return QStringLiteral("bad run at %1").arg(run.start);
        for (int k = run.start; k < run.end(); ++k)
            letters[k] = QLatin1Char(letterOf(run.colour));
    }
    return letters;
}

// Keeps two results apart: no value, where the text is left as it is, and a value without runs,
// which gives an empty string. A bold navy run of 3 from 0 reads "0+3:800000b ".
QString runsText(const std::optional<Runs> &runs)
{
    if (!runs)
        return QStringLiteral("untouched");
    QString out;
    for (const ColourRun &r : *runs)
        out += QStringLiteral("%1+%2:%3%4 ").arg(r.start).arg(r.length).arg(r.colour, 0, 16).arg(r.bold ? "b" : "");
    return out;
}

// Texts from the pieces tags are made of, mixed at random.
class TextGenerator
{
public:
    // The same seed gives the same texts in the same order, as long as the calls are made in the
    // same order.
    explicit TextGenerator(quint32 seed) : random_(seed) {}

    QString mixed(int pieces)
    {
        // A piece listed more than once comes up more often: "<" is three of the 27 picks. The
        // pieces are joined without regard to sense, so broken and nested tags are common.
        static const char *const parts[] = {
            "<", "<", "<", ">", ">", "!--", "font", "/font", "/a", "a href", "img src", "td",
            "tr", "table", "/td", "/tr", "/table", "a", "x", "z", " ", "=\"", "\r\n", "-->",
            "A HREF", "TD",
        };
        static const QString cyrillic = QStringLiteral("тэг Ж");
        QString text;
        for (int k = 0; k < pieces; ++k) {
            // One more than the number of pieces is drawn, and the extra value stands for the
            // Cyrillic piece. It is kept apart because fromLatin1() would garble it.
            const int pick = int(random_.bounded(int(std::size(parts)) + 1));
            text += pick == int(std::size(parts)) ? cyrillic : QString::fromLatin1(parts[pick]);
        }
        return text;
    }

    // Page-like text: mostly tags with nothing inside, now and then one
    // with a "<" inside, as in a script.
    QString pageLike(int pieces)
    {
        // These pieces hold Cyrillic themselves, so they are read as UTF-8 and not as Latin-1 like
        // those of mixed().
        static const char *const parts[] = {
            "<p>", "</p>", "words ", "слова ", "<td>", "</td>", "<a href=\"x\">", "</a>", "\r\n",
            "<!-- c -->", "<font size=2>", " ", "x",
        };
        QString text;
        // One piece in sixty on average is the odd one, so long stretches of simple tags lie
        // between the difficult places.
        for (int k = 0; k < pieces; ++k)
            text += random_.bounded(60) == 0 ? QStringLiteral("<b if (a<c) <i>")
                                             : QString::fromUtf8(parts[random_.bounded(int(std::size(parts)))]);
        return text;
    }

    // The upper bound itself is not included, so callers add 1 where it must be possible, as for a
    // position at the very end of a text.
    int bounded(int highest) { return int(random_.bounded(highest)); }

private:
    QRandomGenerator random_;
};

} // namespace

class TestTagHighlighter : public QObject
{
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
    void sameAsTheRuleOnMixedTexts();
    void sameAsTheRuleOnAdversarialShapes_data();
    void sameAsTheRuleOnAdversarialShapes();
    void followsEditsAsTheRule_data();
    void followsEditsAsTheRule();
    void followsEditsOfADocument();
};

void TestTagHighlighter::rule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // a letter per character, or "untouched"

    // The expected looks are built from the startup text, so they keep its length: its first line
    // is a comment and green, the others are tags and navy, and each "\r\n" takes two black dots.
    QString startupLooks;
    const QStringList lines = StartupDocument::text().split(QStringLiteral("\r\n"));
    for (qsizetype k = 0; k < lines.size(); ++k) {
        if (k > 0)
            startupLooks += QStringLiteral("..");
        startupLooks += QString(lines[k].size(), QLatin1Char(k == 0 ? 'G' : 'N'));
    }
    QTest::newRow("startup document") << StartupDocument::text() << startupLooks;

    // The last "<" has no ">" after it, so the scan stops there and the five characters from "x"
    // on stay black.
    QTest::newRow("lt without gt ends the scan") << "<b>x<y z" << "NNN.....";
    QTest::newRow("gt before the first lt stays black") << "a>b<i>c" << "...NNN.";
    QTest::newRow("no gt at all: untouched") << "<b <i" << "untouched";
    QTest::newRow("empty text: untouched") << "" << "untouched";
    // One ">" is enough for the text to be recoloured, even with nothing to colour. The two rows
    // above have none and give no value at all.
    QTest::newRow("gt alone: reset, nothing coloured") << ">" << ".";
    // The comment ends at the first ">", the eighth character, and not at "-->".
    QTest::newRow("comment up to its first gt") << "<!-- a > b -->" << "GGGGGGGG......";
    // Names are matched by case: the same tags in small letters would be red, yellow and magenta,
    // not navy.
    QTest::newRow("upper-case tags are navy") << "<TABLE><FONT><A HREF=x>" << "NNNNNNNNNNNNNNNNNNNNNNN";
    QTest::newRow("a name and img alt are navy") << "<a name=x><img alt=y>" << "NNNNNNNNNNNNNNNNNNNNN";
    QTest::newRow("closing tag starting with a is yellow") << "</address>" << "YYYYYYYYYY";
    // The beginning of the name decides, so "trx" and "tdy" are coloured like "tr" and "td".
    QTest::newRow("tr, td and their kin are magenta") << "<tr><td><trx><tdy>" << "MMMMMMMMMMMMMMMMMM";
    QTest::newRow("tt is navy") << "<tt>" << "NNNN";
    // The adjacent literals join into one string, one per stretch of colour. The last has 18
    // letters for three tags of one colour: 8 for "</table>" and 5 each for "</td>" and "</tr>".
    QTest::newRow("each kind") << "<font a><a href=u><img src=p></font></a></table></td></tr>"
                               << "RRRRRRRR" "YYYYYYYYYY" "PPPPPPPPPPP" "RRRRRRR" "YYYY" "MMMMMMMMMMMMMMMMMM";
    // The tag begun first keeps its four characters "<a x" and the inner "<td>" gets its own
    // colour. In the next row the inner one is swallowed; both results are part of the rule, so
    // neither may be changed to match the other.
    QTest::newRow("lt inside a tag found as a tag of its own") << "zzzz<a x<td>" << "....NNNNMMMM";
    QTest::newRow("lt inside a tag passed over") << "<x<td>" << "NNNNNN";
    // A line break inside a tag is coloured as two characters: 9 for the first tag, 6 for the
    // second. The first is navy because "a" is followed by a break and not by " href".
    QTest::newRow("line breaks inside tags") << "<a\r\nhref>\r\n<td\r\n>" << "NNNNNNNNN..MMMMMM";
    QTest::newRow("cyrillic inside and around tags") << "Ж<б>ж<font цвет>" << ".NNN.RRRRRRRRRRR";
    QTest::newRow("empty tag at the end") << "ab<>" << "..NN";
    QTest::newRow("lt as the last character") << "a>b<" << "....";
    QTest::newRow("many lt and one gt") << "<<<<>" << "NNNNN";
}

// Each row is measured twice: by letters against the table, then run by run against the reference.
// The second also finds runs that paint the same letters but are split differently.
void TestTagHighlighter::rule()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const auto runs = TagHighlighter::colourRuns(text);
    QCOMPARE(runs ? lettersOf(*runs, text.size()) : QStringLiteral("untouched"), expected);
    QCOMPARE(runsText(runs), runsText(TagRuleReference::colourRuns(text)));
}

// Texts have 0 to 119 pieces, so the empty one can occur as well.
void TestTagHighlighter::sameAsTheRuleOnMixedTexts()
{
    TextGenerator generator(20240601);
    for (int k = 0; k < 4000; ++k) {
        const QString text = generator.mixed(generator.bounded(120));
        const auto fast = TagHighlighter::colourRuns(text);
        const auto reference = TagRuleReference::colourRuns(text);
        // The optionals are compared as they are, so a missing value differs from an empty list.
        // The strings for the message are built only after a failure.
        if (fast != reference)
            QFAIL(qPrintable(QStringLiteral("text %1: \"%2\"\n   got %3\nexpected %4")
                                 .arg(k)
                                 .arg(text, runsText(fast), runsText(reference))));
    }
}

// Long inputs for code that skips ahead or searches for the next bracket: stretches without tags,
// many "<" sharing one ">", and brackets with nothing between them. The plain text is 11
// characters repeated 400 times, 4400 in all.
void TestTagHighlighter::sameAsTheRuleOnAdversarialShapes_data()
{
    QTest::addColumn<QString>("text");
    const QString plain = QStringLiteral("слово word ").repeated(400);
    QTest::newRow("long plain stretch, then one tag") << plain + "<b>";
    QTest::newRow("long plain stretches between tags") << (plain + "<td>").repeated(3) + plain + "<!-- x >";
    QTest::newRow("many lt and one gt") << QStringLiteral("<").repeated(3000) + ">";
    QTest::newRow("many lt, one gt, a tail") << QStringLiteral("<a").repeated(1500) + "> tail <tr>";
    QTest::newRow("nested lt") << QStringLiteral("<a <b <td <font ").repeated(200) + ">>>>";
    QTest::newRow("nested lt after plain text") << plain + QStringLiteral("x<y<td>").repeated(300);
    QTest::newRow("many gt") << QStringLiteral(">").repeated(2000) + "<a href>" + QStringLiteral(">").repeated(50);
    QTest::newRow("short tags back to back") << QStringLiteral("<><a><td>").repeated(700);
    QTest::newRow("lt with no gt after a long stretch") << QStringLiteral("<i>") + plain + "<";
    // A lambda called on the spot builds the row. The outer tag grows from 0 to 119 letters and
    // the inner one has 0 to 6 spaces, so the distances between brackets keep changing.
    QTest::newRow("growing tags") << [] {
        QString text;
        for (int k = 0; k < 120; ++k)
            text += QStringLiteral("ab") + QStringLiteral("<") + QString(k, QLatin1Char('x'))
                    + QStringLiteral("<tr") + QString(k % 7, QLatin1Char(' ')) + QStringLiteral(">");
        return text;
    }();
}

void TestTagHighlighter::sameAsTheRuleOnAdversarialShapes()
{
    QFETCH(QString, text);
    QCOMPARE(runsText(TagHighlighter::colourRuns(text)), runsText(TagRuleReference::colourRuns(text)));
}

// "pieces" is the upper limit for the length of a starting text, not its exact size; a round draws
// a length below it.
void TestTagHighlighter::followsEditsAsTheRule_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("pieces");
    QTest::addColumn<bool>("pageLike");
    QTest::newRow("short texts") << 11u << 40 << false;
    QTest::newRow("long texts") << 12u << 600 << false;
    QTest::newRow("pages") << 14u << 800 << true;
}

// Random edits, each followed by the colouring, whose changes kept in a
// colour model always give the rule's colouring of the whole text.
void TestTagHighlighter::followsEditsAsTheRule()
{
    QFETCH(quint32, seed);
    QFETCH(int, pieces);
    QFETCH(bool, pageLike);
    TextGenerator generator(seed);
    for (int round = 0; round < 60; ++round) {
        const int length = generator.bounded(pieces);
        QString text = pageLike ? generator.pageLike(length) : generator.mixed(length);
        // Both are new in each round, as they carry state from edit to edit and belong to one
        // text.
        TagColouring colouring;
        ColourModel shown;
        StringTagText whole(text);
        // Without a value the text has no colouring and the model stays empty, as it was made.
        if (const auto change = colouring.colourAll(whole))
            shown.assign(change->runs);
        for (int edit = 0; edit < 40; ++edit) {
            const int pos = generator.bounded(int(text.size()) + 1);
            // Takes out up to 6 characters but not past the end. With the position at the end, the
            // draw is from one value and gives 0.
            const int removed = generator.bounded(std::min<int>(6, int(text.size()) - pos) + 1);
            const QString added = pageLike && generator.bounded(2) ? generator.pageLike(generator.bounded(3))
                                                                   : generator.mixed(generator.bounded(3));
            const QString before = text;
            text.replace(pos, removed, added);
            StringTagText edited(text);
            // Shifts the runs already shown to their places in the new text. The change that
            // follows is in the new text's positions, so this has to come before the replacement.
            shown.applyEdit(pos, removed, int(added.size()));
            // The colouring works from its runs of the text before this edit, so it must be told
            // of each edit once and in order.
            const auto change = colouring.followEdit(edited, pos, removed, int(added.size()));
            const auto reference = TagRuleReference::colourRuns(text);
            QCOMPARE(change.has_value(), reference.has_value());
            // The model has then been shifted but not recoloured. The next change has to cover
            // what went stale in between, as nothing else repairs it.
            if (!change)
                continue;
            shown.replace(change->from, change->to, change->runs);
            // Two things must agree with the reference: the model fed by changes alone, and the
            // runs the colouring keeps for itself.
            if (shown.runs() != *reference || colouring.runs() != *reference)
                QFAIL(qPrintable(QStringLiteral("\"%1\" became \"%2\"\n   got %3\nexpected %4")
                                     .arg(before, text, runsText(shown.runs()), runsText(reference))));
        }
    }
}

// The same through a document of mixed line breaks, read line by line; the
// runs are in the text document's positions.
void TestTagHighlighter::followsEditsOfADocument()
{
    TextGenerator generator(13);
    Document document;
    // Brings in a lone "\n" and a lone "\r" beside the "\r\n" of the random pieces. The fixed tags
    // also make sure there is a ">", so the first colouring has a value and can be read unchecked
    // below.
    document.setText(generator.mixed(300) + "\n<td>\r<b>\r\n" + generator.mixed(300));
    TagColouring colouring;
    ColourModel shown;
    DocumentTagText whole(document);
    // Turns positions in the raw text, where "\r\n" counts two, into those of the text document,
    // where a break counts one. The converter is passed by reference, so it goes on from where the
    // last call left it.
    const auto toDocument = [](ForwardPositions &at, const std::vector<ColourRun> &runs) {
        std::vector<ColourRun> converted;
        for (const ColourRun &run : runs) {
            // The start is taken in a statement of its own, before the end, so that the converter
            // is asked for positions in rising order.
            const int start = at(run.start);
            converted.push_back({start, at(run.end()) - start, run.colour, run.bold});
        }
        return converted;
    };
    ForwardPositions fromStart(document, 0);
    shown.assign(toDocument(fromStart, colouring.colourAll(whole)->runs));
    // An edit carries its place twice: the document figures shift the model, the raw ones go to
    // the colouring. Mixing them would go wrong after the first "\r\n".
    QObject::connect(&document, &Document::edited, [&](const TextEdit &edit) {
        shown.applyEdit(edit.documentPos, edit.documentRemoved, edit.documentAdded);
        DocumentTagText text(document);
        if (const auto change = colouring.followEdit(text, edit.pos, edit.removed, edit.added)) {
            ForwardPositions at(document, change->from);
            const int from = at(change->from);
            // Converted after the start of the change and before its end, which keeps the
            // questions to the converter in rising order.
            const std::vector<ColourRun> runs = toDocument(at, change->runs);
            shown.replace(from, at(change->to), runs);
        }
    });
    for (int edit = 0; edit < 300; ++edit) {
        const int length = document.rawLength();
        const int at = generator.bounded(length + 1);
        // The second argument is where the cut ends, at most 4 characters on and held to the
        // text's length. A cut may fall between "\r" and "\n" and so change how many breaks there
        // are.
        document.replaceText(at, std::min(length, at + generator.bounded(5)), generator.mixed(generator.bounded(3)));
        // In text document positions every line break counts one; the rule
        // sees them as their length in the text.
        const auto reference = TagRuleReference::colourRuns(document.text());
        QVERIFY(reference);
        // A new converter from the start, as the reference covers the whole text again.
        ForwardPositions converter(document, 0);
        QCOMPARE(runsText(shown.runs()), runsText(toDocument(converter, *reference)));
    }
}

TESSARIN_TEST_MAIN(TestTagHighlighter)
#include "tst_taghighlighter.moc"
