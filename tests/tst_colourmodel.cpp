/*
 * Tests ColourModel, which keeps the colour and boldness of a text as runs of start, length,
 * colour and bold. Small tables check setting, editing and comparing by hand-worked runs. A long
 * random test then does the same operations on the model and on a plain array with one look per
 * character, and compares the two after each step. Throughout, black regular text has no run, and
 * adjoining characters of the same look share one run in what runs() returns.
 */
#include "colourruns.h"
#include "core/colouring/colourmodel.h"
#include "testmain.h"

#include <QRandomGenerator>
#include <QTest>

using Ranges = std::vector<std::pair<int, int>>;
// Lets Ranges be the type of a test data column, for addColumn() and QTEST.
Q_DECLARE_METATYPE(Ranges)

namespace QTest {
// Makes failed comparisons print the ranges, for example "[2,5) [8,12) ", with the end excluded.
// Qt Test frees the result with delete[], so it has to come from qstrdup().
template<>
char *toString(const Ranges &ranges)
{
    QByteArray out;
    for (const auto &[from, to] : ranges)
        out += '[' + QByteArray::number(from) + ',' + QByteArray::number(to) + ") ";
    return qstrdup(out.constData());
}
} // namespace QTest

class TestColourModel : public QObject
{
    Q_OBJECT
private slots:
    void setAndQuery();
    void edits_data();
    void edits();
    void differences_data();
    void differences();
    void randomEditsAgainstCharacters();
};

void TestColourModel::setAndQuery()
{
    ColourModel model;
    // Arguments are start and length, so this covers 2 to 6. Red is in the low byte of a colour:
    // 0xFF is red and 0x800000 navy.
    model.setColour(2, 5, 0x800000);
    model.setBold(2, 5, true);
    model.setColour(4, 1, 0xFF);
    // Colouring position 4 alone splits the run into 2 to 3, 4, and 5 to 6. The middle piece stays
    // bold, since colour and boldness are set independently.
    QCOMPARE(model.runs(), (Runs{{2, 2, 0x800000, true}, {4, 1, 0xFF, true}, {5, 2, 0x800000, true}}));
    QCOMPARE(model.colourAt(4), 0xFFu);
    QVERIFY(model.boldAt(6));
    QVERIFY(!model.boldAt(7));
    // Back to black and regular leaves nothing stored.
    model.setColour(0, 10, 0);
    model.setBold(0, 10, false);
    QVERIFY(model.isEmpty());
}

void TestColourModel::edits_data()
{
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("added");
    QTest::addColumn<Runs>("expected");
    // Start: plain 0..4, navy bold 5..9, plain, red 15..19.
    QTest::newRow("typed inside a tag takes its look")
        << 7 << 0 << 2 << Runs{{5, 7, 0x800000, true}, {17, 5, 0xFF, false}};
    // Position 10 is just past the navy run, yet the character before it is navy, so the run grows
    // to 6 and red moves from 15 to 16.
    QTest::newRow("typed right after a tag takes its look")
        << 10 << 0 << 1 << Runs{{5, 6, 0x800000, true}, {16, 5, 0xFF, false}};
    // At 5 the character before is plain, so the added three are plain and both runs only move by
    // 3.
    QTest::newRow("typed before a tag stays plain")
        << 5 << 0 << 3 << Runs{{8, 5, 0x800000, true}, {18, 5, 0xFF, false}};
    // Removing 8 to 16 cuts the tail of navy and the first two of red. They now touch at 8 but
    // stay two runs, as their looks differ.
    QTest::newRow("removal across two runs")
        << 8 << 9 << 0 << Runs{{5, 3, 0x800000, true}, {8, 3, 0xFF, false}};
    QTest::newRow("removal of a whole run")
        << 4 << 7 << 0 << Runs{{8, 5, 0xFF, false}};
    // The run's length becomes 5 - 2 + 4 = 7, and red moves by the net 2 to 17.
    QTest::newRow("replacement inside a run")
        << 6 << 2 << 4 << Runs{{5, 7, 0x800000, true}, {17, 5, 0xFF, false}};
}

void TestColourModel::edits()
{
    QFETCH(int, pos);
    QFETCH(int, removed);
    QFETCH(int, added);
    ColourModel model;
    model.assign({{5, 5, 0x800000, true}, {15, 5, 0xFF, false}});
    model.applyEdit(pos, removed, added);
    QTEST(model.runs(), "expected");
}

void TestColourModel::differences_data()
{
    QTest::addColumn<Runs>("a");
    QTest::addColumn<Runs>("b");
    QTest::addColumn<Ranges>("expected");
    const Runs two{{2, 3, 0x800000, true}, {8, 4, 0xFF, true}};
    QTest::newRow("same") << two << two << Ranges{};
    QTest::newRow("both empty") << Runs{} << Runs{} << Ranges{};
    QTest::newRow("one empty") << two << Runs{} << Ranges{{2, 5}, {8, 12}};
    // The runs cover 8 to 11 and 9 to 12. Position 8 is red only in the first and 12 only in the
    // second; what they share in between is no difference.
    QTest::newRow("one run moved") << two << Runs{{2, 3, 0x800000, true}, {9, 4, 0xFF, true}}
                                   << Ranges{{8, 9}, {12, 13}};
    QTest::newRow("look changed inside a run")
        << two << Runs{{2, 1, 0x800000, true}, {3, 1, 0x800000, false}, {4, 1, 0x800000, true}, {8, 4, 0xFF, true}}
        << Ranges{{3, 4}};
    // Looks are compared, not run borders, so a run stored in two pieces equals the whole one.
    QTest::newRow("split where the look is the same")
        << two << Runs{{2, 1, 0x800000, true}, {3, 2, 0x800000, true}, {8, 4, 0xFF, true}} << Ranges{};
    // Positions 2 to 4 differ in colour and 5 to 7 are plain against red. The two stretches meet
    // at 5 and come back as one range.
    QTest::newRow("touching differences joined")
        << two << Runs{{2, 3, 0xFF, true}, {5, 3, 0xFF, true}, {8, 4, 0xFF, true}} << Ranges{{2, 8}};
}

void TestColourModel::differences()
{
    QFETCH(Runs, a);
    QFETCH(Runs, b);
    ColourModel first;
    first.assign(a);
    ColourModel second;
    second.assign(b);
    QTEST(first.differences(second), "expected");
    // The result must not depend on which model is asked.
    QTEST(second.differences(first), "expected");
}

// Edits and changes at random places, each compared with the same done on a
// look per character; edits far apart move the model's gap back and forth.
void TestColourModel::randomEditsAgainstCharacters()
{
    struct Look {
        quint32 colour = 0;
        bool bold = false;
    };
    std::vector<Look> looks(200);
    ColourModel model;
    // The fixed seed gives the same steps in each run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int step = 0; step < 4000; ++step) {
        const int size = int(looks.size());
        // The position may be the very end of the text, and the length may be 0; the cap keeps the
        // stretch inside the text, even when the text is empty.
        const int pos = random.bounded(size + 1);
        const int length = random.bounded(std::min(12, size - pos) + 1);
        switch (random.bounded(4)) {
        case 0: {
            // One of the three colours is 0, so this case also clears colour and makes runs
            // vanish.
            const quint32 colour = random.bounded(3) * 0x400000u;
            model.setColour(pos, length, colour);
            for (int k = pos; k < pos + length; ++k)
                looks[std::size_t(k)].colour = colour;
            break;
        }
        case 1: {
            const bool bold = random.bounded(2) == 1;
            model.setBold(pos, length, bold);
            for (int k = pos; k < pos + length; ++k)
                looks[std::size_t(k)].bold = bold;
            break;
        }
        default: {
            const int added = random.bounded(8);
            model.applyEdit(pos, length, added);
            looks.erase(looks.begin() + pos, looks.begin() + pos + length);
            // Read after the removal: the added characters take the look of the one now before
            // them, and at the start of the text they are plain.
            const Look before = pos > 0 ? looks[std::size_t(pos - 1)] : Look{};
            looks.insert(looks.begin() + pos, std::size_t(added), before);
            break;
        }
        }
        // Rebuilds the longest possible runs from the characters: plain ones are skipped, and a
        // character extends the last run only if it adjoins it and has the same look. The model
        // must therefore join equal neighbours after each operation.
        std::vector<ColourRun> expected;
        for (std::size_t k = 0; k < looks.size(); ++k) {
            const Look look = looks[k];
            if (look.colour == 0 && !look.bold)
                continue;
            if (!expected.empty() && expected.back().end() == int(k) && expected.back().colour == look.colour
                && expected.back().bold == look.bold)
                ++expected.back().length;
            else
                expected.push_back({int(k), 1, look.colour, look.bold});
        }
        QCOMPARE(model.runs(), expected);
    }
}

TESSARIN_TEST_MAIN(TestColourModel)
#include "tst_colourmodel.moc"
