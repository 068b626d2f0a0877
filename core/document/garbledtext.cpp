#include "core/document/garbledtext.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

// Latin-1 as browsers read it: Windows-1252 where it has a character,
// ISO-8859-1 everywhere else.
constexpr char western[] = "western";

struct Misreading {
    const char *readAs;    // the code page the bytes were taken for
    const char *writtenIn; // the one they are in
    const char *how;
    int times = 1;         // the text written again so and misread again
};

// The more common first.
const Misreading misreadings[] = {
    {"windows-1251", "UTF-8", "UTF-8, прочитанный как Windows-1251"},
    {western, "windows-1251", "Windows-1251, прочитанный как Latin-1"},
    {"windows-1251", "KOI8-R", "KOI8-R, прочитанный как Windows-1251"},
    {"KOI8-R", "windows-1251", "Windows-1251, прочитанный как KOI8-R"},
    {western, "UTF-8", "UTF-8, прочитанный как Latin-1"},
    {"KOI8-R", "UTF-8", "UTF-8, прочитанный как KOI8-R"},
    {"windows-1251", "IBM866", "CP866, прочитанный как Windows-1251"},
    {"IBM866", "windows-1251", "Windows-1251, прочитанный как CP866"},
    {western, "KOI8-R", "KOI8-R, прочитанный как Latin-1"},
    {"windows-1251", "UTF-8", "UTF-8, дважды прочитанный как Windows-1251", 2},
};

// A reading wins when it looks this much more like Russian, and at least so much.
constexpr double leastGain = 0.75;
constexpr double mostOddness = 4.8;
// How much odder a token of a winning reading may look and still be read so.
constexpr double tokenTolerance = 1.5;
// Readings whose gains differ by less are taken for equally good.
constexpr double aboutAsGood = 0.5;
// Shorter phrases are judged only when they look plainly odd.
constexpr qsizetype leastJudged = 4;
constexpr double plainlyOdd = 9.0;

// The byte each character beyond ASCII stands for in a code page, as the
// code page's converter reads the bytes.
class ByteOf
{
public:
    explicit ByteOf(const char *codePage)
    {
        const bool isWestern = qstrcmp(codePage, western) == 0;
        QStringDecoder decoder(isWestern ? "windows-1252" : codePage);
        for (int b = 0x80; b < 0x100; ++b) {
            const QString character = decoder.decode(QByteArray(1, char(b)));
            if (character.size() == 1 && character[0] != QChar::ReplacementCharacter)
                bytes_.insert(character[0].unicode(), uchar(b));
            if (isWestern)
                bytes_.insert(char16_t(b), uchar(b));
        }
    }

    // The bytes of a text in the code page; none when it has a character
    // the code page lacks.
    std::optional<QByteArray> bytesOf(QStringView text) const
    {
        QByteArray bytes(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c < 0x80) {
                bytes[i] = char(c);
                continue;
            }
            const auto found = bytes_.constFind(c);
            if (found == bytes_.cend())
                return std::nullopt;
            bytes[i] = char(*found);
        }
        return bytes;
    }

private:
    QHash<char16_t, uchar> bytes_;
};

const ByteOf &byteOf(const char *codePage)
{
    static const ByteOf windows1251("windows-1251");
    static const ByteOf koi8r("KOI8-R");
    static const ByteOf cp866("IBM866");
    static const ByteOf westernPage(western);
    if (qstrcmp(codePage, western) == 0)
        return westernPage;
    if (qstrcmp(codePage, "KOI8-R") == 0)
        return koi8r;
    if (qstrcmp(codePage, "IBM866") == 0)
        return cp866;
    return windows1251;
}

// The text of bytes in a code page, when they are text in it that writes
// back to the same bytes.
std::optional<QString> textOf(const QByteArray &bytes, const char *codePage)
{
    QStringDecoder decoder(codePage, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    QStringEncoder encoder(codePage, QStringConverter::Flag::Stateless);
    if (QByteArray(encoder.encode(text)) != bytes)
        return std::nullopt;
    return text;
}

// What each kind of character adds to a text's oddness.
constexpr double asciiLetterOddness = 3.0;
constexpr double accentedInLatinWord = 4.0; // "Müller", "café"
constexpr double lettersOfNeighbours = 6.0; // "і", "ї", "є", "ґ", "ў"
constexpr double strayLetter = 12.0;        // "Ђ", "џ", "µ", "Ï" among none of ASCII
constexpr double typography = 4.0;          // "«", "—", "№"
constexpr double straySign = 14.0;          // "‚", "°", control characters
constexpr double mixedScripts = 10.0;       // a word of Russian and other letters
constexpr double caseInside = 6.0;          // "рТЙЧЕФ"

enum class LetterKind { Russian, Ascii, Accented, Neighbour, Stray };

LetterKind kindOf(char16_t c)
{
    if ((c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451)
        return LetterKind::Russian;
    if (c < 0x80)
        return LetterKind::Ascii;
    if (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7)
        return LetterKind::Accented;
    constexpr char16_t neighbours[] = {0x0406, 0x0456, 0x0407, 0x0457, 0x0404, 0x0454, 0x0490, 0x0491, 0x040E, 0x045E};
    if (std::find(std::begin(neighbours), std::end(neighbours), c) != std::end(neighbours))
        return LetterKind::Neighbour;
    return LetterKind::Stray;
}

// How unlikely each Russian letter is after the one before it (or at a
// word's edge), as learnt from a page of Russian prose.
class LetterPairs
{
public:
    static constexpr int edge = 33; // before a word's first letter, after its last

    LetterPairs()
    {
        QFile file(QStringLiteral(":/language/russian.txt"));
        const bool opened = file.open(QIODevice::ReadOnly);
        Q_ASSERT_X(opened, "LetterPairs", "the Russian prose is missing");
        const QString prose = QString::fromUtf8(file.readAll());
        std::array<std::array<double, edge + 1>, edge + 1> counts{};
        int previous = edge;
        for (const QChar c : prose) {
            const int letter = kindOf(c.unicode()) == LetterKind::Russian ? indexOf(c.unicode()) : edge;
            if (letter != edge || previous != edge)
                counts[std::size_t(previous)][std::size_t(letter)] += 1;
            previous = letter;
        }
        // Pairs the prose lacks are rare, not impossible.
        constexpr double unseen = 0.3;
        for (std::size_t from = 0; from <= edge; ++from) {
            double total = 0;
            for (const double count : counts[from])
                total += count + unseen;
            for (std::size_t to = 0; to <= edge; ++to)
                oddness_[from][to] = -std::log((counts[from][to] + unseen) / total);
        }
    }

    // The letter's index: "а" to "я" 0 to 31, "ё" 32.
    static int indexOf(char16_t russianLetter)
    {
        const char16_t lower = QChar::toLower(russianLetter);
        return lower == u'ё' ? 32 : lower - u'а';
    }
    double oddness(int from, int to) const { return oddness_[std::size_t(from)][std::size_t(to)]; }

private:
    std::array<std::array<double, edge + 1>, edge + 1> oddness_{};
};

const LetterPairs &letterPairs()
{
    static const LetterPairs pairs;
    return pairs;
}

bool isTypography(char16_t c)
{
    constexpr QStringView signs = u"«»—–…№“”„‘’•·©®™§±\u00A0";
    return signs.contains(QChar(c));
}

struct Oddness {
    double sum = 0;
    qsizetype counted = 0;
    Oddness &operator+=(const Oddness &other)
    {
        sum += other.sum;
        counted += other.counted;
        return *this;
    }
    double perCharacter() const { return counted == 0 ? 0 : sum / double(counted); }
};

Oddness wordOddness(QStringView word)
{
    const LetterPairs &pairs = letterPairs();
    Oddness result;
    int previous = LetterPairs::edge;
    bool russian = false;
    bool other = false;
    const bool asciiLetters = std::any_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x80; });
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        const LetterKind kind = kindOf(c);
        russian = russian || kind == LetterKind::Russian;
        other = other || kind != LetterKind::Russian;
        switch (kind) {
        case LetterKind::Russian: {
            const int letter = LetterPairs::indexOf(c);
            result.sum += pairs.oddness(previous, letter);
            previous = letter;
            break;
        }
        case LetterKind::Ascii:
            result.sum += asciiLetterOddness;
            break;
        case LetterKind::Accented:
            result.sum += asciiLetters ? accentedInLatinWord : strayLetter;
            break;
        case LetterKind::Neighbour:
            result.sum += lettersOfNeighbours;
            break;
        case LetterKind::Stray:
            result.sum += strayLetter;
            break;
        }
        if (kind != LetterKind::Russian)
            previous = LetterPairs::edge;
        if (i > 0 && word[i].isUpper() && word[i - 1].isLower())
            result.sum += caseInside;
        ++result.counted;
    }
    if (previous != LetterPairs::edge)
        result.sum += pairs.oddness(previous, LetterPairs::edge);
    if (russian && other)
        result.sum += mixedScripts;
    return result;
}

Oddness oddnessOf(QStringView text)
{
    Oddness result;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i].isLetter()) {
            const qsizetype start = i;
            while (i < text.size() && text[i].isLetter())
                ++i;
            result += wordOddness(text.sliced(start, i - start));
            continue;
        }
        const char16_t c = text[i].unicode();
        if (c >= 0x80 && !text[i].isDigit())
            result += {isTypography(c) ? typography : straySign, 1};
        ++i;
    }
    return result;
}

// A piece a wrong reading changes: a run of letters, digits and characters
// beyond ASCII.
bool belongsToToken(QChar c)
{
    return c.unicode() >= 0x80 || c.isLetterOrNumber();
}

struct Token {
    qsizetype start;
    qsizetype length;
};

std::vector<Token> tokensOf(QStringView phrase)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    while (i < phrase.size()) {
        if (!belongsToToken(phrase[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < phrase.size() && belongsToToken(phrase[i]))
            ++i;
        tokens.push_back({start, i - start});
    }
    return tokens;
}

// A token read as it was written; none when the misreading cannot have made it.
std::optional<QString> reread(QStringView token, const Misreading &misreading)
{
    if (std::all_of(token.begin(), token.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return std::nullopt;
    std::optional<QString> text = token.toString();
    for (int time = 0; time < misreading.times && text; ++time) {
        const std::optional<QByteArray> bytes = byteOf(misreading.readAs).bytesOf(*text);
        text = bytes ? textOf(*bytes, misreading.writtenIn) : std::nullopt;
    }
    return text;
}

struct Reading {
    QString text;
    double gain = 0;
    double oddness = 0;
    const Misreading *misreading = nullptr;
};

// The phrase read back through one misreading: each token that reads back
// is replaced, unless it looks far odder so (a word of another language
// among garbled Russian ones).
Reading readBack(QStringView phrase, const Misreading &misreading)
{
    Reading reading;
    reading.misreading = &misreading;
    Oddness before;
    Oddness after;
    qsizetype done = 0;
    for (const Token &token : tokensOf(phrase)) {
        const QStringView original = phrase.sliced(token.start, token.length);
        const Oddness oddBefore = oddnessOf(original);
        before += oddBefore;
        const std::optional<QString> repaired = reread(original, misreading);
        const Oddness oddAfter = repaired ? oddnessOf(*repaired) : Oddness{};
        if (!repaired || oddAfter.perCharacter() > oddBefore.perCharacter() + tokenTolerance) {
            after += oddBefore;
            continue;
        }
        after += oddAfter;
        reading.text += phrase.sliced(done, token.start - done);
        reading.text += *repaired;
        done = token.start + token.length;
    }
    if (done == 0)
        return {};
    reading.text += phrase.sliced(done);
    reading.oddness = after.perCharacter();
    reading.gain = before.perCharacter() - after.perCharacter();
    return reading;
}

// Whether a phrase says enough to be judged: a few letters, or signs no
// text has ("Рё").
bool isJudged(QStringView phrase)
{
    const Oddness odd = oddnessOf(phrase);
    return odd.counted >= leastJudged || odd.perCharacter() >= plainlyOdd;
}

// The reading of the phrase that looks most like Russian, when it wins; of
// readings that look about as good, the more common misreading.
std::optional<Reading> bestReading(QStringView phrase)
{
    if (!isJudged(phrase))
        return std::nullopt;
    std::vector<Reading> winners;
    for (const Misreading &misreading : misreadings) {
        Reading reading = readBack(phrase, misreading);
        if (reading.misreading && reading.gain >= leastGain && reading.oddness <= mostOddness)
            winners.push_back(std::move(reading));
    }
    if (winners.empty())
        return std::nullopt;
    const double bestGain = std::max_element(winners.begin(), winners.end(), [](const Reading &a, const Reading &b) {
                                return a.gain < b.gain;
                            })->gain;
    return *std::find_if(winners.begin(), winners.end(),
                         [bestGain](const Reading &reading) { return reading.gain >= bestGain - aboutAsGood; });
}

bool endsPhrase(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'<' || c == u'>';
}

// The repair of a phrase: the part from its first changed token to its last.
std::optional<GarbledText::Repair> repairOf(QStringView phrase, qsizetype phraseStart)
{
    const std::optional<Reading> reading = bestReading(phrase);
    if (!reading)
        return std::nullopt;
    const QString &text = reading->text;
    // What stays the same at both ends stays out, in whole tokens.
    qsizetype head = 0;
    while (head < phrase.size() && head < text.size() && phrase[head] == text[head])
        ++head;
    while (head > 0 && belongsToToken(phrase[head - 1]))
        --head;
    qsizetype tail = 0;
    while (tail < phrase.size() - head && tail < text.size() - head
           && phrase[phrase.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
    while (tail > 0 && belongsToToken(phrase[phrase.size() - tail]))
        --tail;
    const qsizetype length = phrase.size() - head - tail;
    return GarbledText::Repair{phraseStart + head, length, phrase.sliced(head, length).toString(),
                               text.sliced(head, text.size() - head - tail), QString::fromUtf8(reading->misreading->how)};
}

} // namespace

namespace GarbledText {

std::vector<Repair> find(QStringView text)
{
    std::vector<Repair> repairs;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        bool beyondAscii = false;
        while (end < text.size() && !endsPhrase(text[end])) {
            beyondAscii = beyondAscii || text[end].unicode() >= 0x80;
            ++end;
        }
        if (beyondAscii) {
            if (std::optional<Repair> repair = repairOf(text.sliced(start, end - start), start))
                repairs.push_back(std::move(*repair));
        }
        start = end + 1;
    }
    return repairs;
}

std::vector<TextReplacement> replacementsOf(const std::vector<Repair> &repairs, qsizetype offset)
{
    std::vector<TextReplacement> replacements;
    replacements.reserve(repairs.size());
    for (const Repair &repair : repairs)
        replacements.push_back({offset + repair.start, repair.length, repair.text});
    return replacements;
}

double oddness(QStringView text)
{
    return oddnessOf(text).perCharacter();
}

} // namespace GarbledText
