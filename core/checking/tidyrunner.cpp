/*
 * Feeds a page to HTML Tidy and turns what comes back into the program's own types. check()
 * parses, repairs and diagnoses the page, while collectMessage() passes each message to the
 * Collector, which turns Tidy's line and column into a position and length in the QString. clean()
 * ignores messages and instead saves the repaired page as bytes, which it decodes again. Both set
 * the callback and the encoding before parsing, since parsing already depends on them.
 */
#include "core/checking/tidyrunner.h"

#include "core/checking/tidymessages.h"
#include "core/markup/htmltokenizer.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

// Tidy counts a tab as the spaces up to its next stop.
constexpr int tidyTabSize = 8;

struct TidyDocDeleter {
    void operator()(TidyDoc doc) const { tidyRelease(doc); }
};
using TidyDocument = std::unique_ptr<std::remove_pointer_t<TidyDoc>, TidyDocDeleter>;

// Owns the memory Tidy allocates for its output. It can't be copied, because two owners would free
// the same buffer, and the view from bytes() holds only as long as this object.
struct TidyOutput {
    TidyBuffer buffer{};
    TidyOutput() { tidyBufInit(&buffer); }
    ~TidyOutput() { tidyBufFree(&buffer); }
    TidyOutput(const TidyOutput &) = delete;
    TidyOutput &operator=(const TidyOutput &) = delete;
    QByteArrayView bytes() const { return {reinterpret_cast<const char *>(buffer.bp), qsizetype(buffer.size)}; }
};

// A new Tidy document that keeps its messages to itself. Tidy otherwise
// chooses its language from the environment each time it makes a document,
// which is shared state; choosing it once makes documents independent.
TidyDocument newTidyDocument()
{
    static std::once_flag language;
    std::call_once(language, [] { tidySetLanguage("en"); });
    TidyDocument doc(tidyCreate());
    tidyOptSetBool(doc.get(), TidyQuiet, yes);
    tidyOptSetInt(doc.get(), TidyShowErrors, 1'000'000);
    // Otherwise Tidy puts a generator meta tag of its own into the page it writes.
    tidyOptSetBool(doc.get(), TidyMark, no);
    return doc;
}

// Where each line of a text starts.
std::vector<qsizetype> lineStarts(const QString &text)
{
    // The first line starts at 0 even in an empty text, so the list is never empty and its size
    // less one is a valid index. "a\r\nb\rc" gives 0, 3 and 5.
    std::vector<qsizetype> starts{0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        // After a CR LF pair c still holds the CR while i is already at the LF, so the pair adds
        // one start, behind the LF.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            starts.push_back(i + 1);
    }
    return starts;
}

// The offset in a line of Tidy's column, which counts characters and tabs
// to their next stop.
qsizetype offsetOfColumn(QStringView line, int column)
{
    // Columns count from 1. In "ab\tc" the tab stands at column 3 and moves on by 8 - 2 = 6 to
    // column 9, so column 9 gives offset 3, the "c". A column past the end gives the line's
    // length.
    int at = 1;
    qsizetype i = 0;
    while (i < line.size() && at < column) {
        if (line.at(i) == QLatin1Char('\t'))
            at += tidyTabSize - (at - 1) % tidyTabSize;
        else
            ++at;
        // A character outside the BMP is one column to Tidy but two units in a QString; stepping
        // over both keeps the offset from landing inside the pair.
        const bool pair = line.at(i).isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate();
        i += pair ? 2 : 1;
    }
    return i;
}

// The line without its break, so that an offset in it can't fall between CR and LF. The index must
// be below starts.size(), and the view borrows from text.
QStringView lineAt(const QString &text, const std::vector<qsizetype> &starts, std::size_t index)
{
    const qsizetype start = starts[index];
    qsizetype end = index + 1 < starts.size() ? starts[index + 1] : text.size();
    while (end > start && (text.at(end - 1) == QLatin1Char('\n') || text.at(end - 1) == QLatin1Char('\r')))
        --end;
    return QStringView(text).mid(start, end - start);
}

QStringList argumentsOf(TidyMessage message)
{
    QStringList arguments;
    for (TidyIterator it = tidyGetMessageArguments(message); it;) {
        TidyMessageArgument argument = tidyGetNextMessageArgument(message, &it);
        switch (tidyGetArgType(message, &argument)) {
        case tidyFormatType_STRING:
            arguments << QString::fromUtf8(tidyGetArgValueString(message, &argument));
            break;
        case tidyFormatType_INT:
            arguments << QString::number(tidyGetArgValueInt(message, &argument));
            break;
        case tidyFormatType_UINT: {
            // Character codes come as "%04X".
            const bool hex = QByteArrayView(tidyGetArgFormat(message, &argument)).contains('X');
            const uint value = tidyGetArgValueUInt(message, &argument);
            // Four digits, padded with zeros and in capitals, as the format asks: 160 becomes
            // "00A0".
            arguments << (hex ? QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper()
                              : QString::number(value));
            break;
        }
        case tidyFormatType_DOUBLE:
            arguments << QString::number(tidyGetArgValueDouble(message, &argument));
            break;
        default:
            // An empty entry keeps the arguments after it at their numbers, which the %1, %2 of
            // the messages rely on.
            arguments << QString();
            break;
        }
    }
    return arguments;
}

// How much of the text at a finding's place it is about: the tag or the
// reference that starts there, or the one character.
int lengthAt(QStringView text, qsizetype position)
{
    const TextParts parts(text);
    const int at = int(position);
    if (parts.peek(at) == u'<') {
        const int nameStart = at + (parts.peek(at + 1) == u'/' ? 2 : 1);
        // Without a letter here, as in "< b" or "<!--", no tag name follows, and the length falls
        // through to the single character.
        if (HtmlTokenizer::isAsciiLetter(parts.peek(nameStart))) {
            int nameEnd = nameStart;
            while (nameEnd < parts.size() && !HtmlTokenizer::isSpace(parts.at(nameEnd)) && parts.at(nameEnd) != u'/'
                   && parts.at(nameEnd) != u'>')
                ++nameEnd;
            // Only the end of the tag matters, so its attributes go to a callback that does
            // nothing.
            return HtmlTokenizer::readTagRest(parts, nameEnd, [](const HtmlTokenizer::Attribute &) {}).end - at;
        }
    }
    qsizetype end = position + 1;
    if (position < text.size() && text[position] == u'&') {
        // "&nbsp;" gives 6, and a bare "&" before a space gives 1.
        while (end < text.size() && (text[end].isLetterOrNumber() || text[end] == u'#'))
            ++end;
        if (end < text.size() && text[end] == u';')
            ++end;
    }
    // At the very end of the text this is 0, which take() raises to 1.
    return int(std::min(end, text.size()) - position);
}

// Gathers the findings of one check. It refers to the text without owning it, and starts must come
// from that same text.
struct Collector {
    const QString &text;
    std::vector<qsizetype> starts;
    std::vector<MarkupFinding> findings;

    void take(TidyMessage message)
    {
        MarkupFinding finding;
        switch (tidyGetMessageLevel(message)) {
        case TidyWarning:
            finding.severity = MarkupFinding::Severity::Warning;
            break;
        case TidyError:
        case TidyBadDocument:
        case TidyFatal:
            finding.severity = MarkupFinding::Severity::Error;
            break;
        default:
            // Messages of other levels, such as plain information, make no finding.
            return;
        }
        // Tidy counts lines from 1. A line of 0 or less becomes the first, and one past the end
        // becomes the last, so the index into starts is always valid.
        const std::size_t lineIndex = std::clamp<std::size_t>(std::size_t(std::max(tidyGetMessageLine(message), 1)) - 1,
                                                              0, starts.size() - 1);
        const QStringView line = lineAt(text, starts, lineIndex);
        const qsizetype offset = offsetOfColumn(line, tidyGetMessageColumn(message));
        finding.line = int(lineIndex) + 1;
        finding.column = int(offset) + 1;
        finding.position = int(starts[lineIndex] + offset);
        finding.length = std::max(lengthAt(text, finding.position), 1);
        finding.key = QString::fromLatin1(tidyGetMessageKey(message));
        finding.arguments = argumentsOf(message);
        // A key without a Russian text falls back to Tidy's own wording.
        finding.message = TidyMessages::russian(finding.key, finding.arguments)
                              .value_or(QString::fromUtf8(tidyGetMessageDefault(message)));
        findings.push_back(std::move(finding));
    }
};

// Tidy calls a plain function, so the Collector is reached through the app data of the message's
// document. That has to be set before parsing starts.
Bool TIDY_CALL collectMessage(TidyMessage message)
{
    static_cast<Collector *>(tidyGetAppData(tidyGetMessageDoc(message)))->take(message);
    return no; // nothing for Tidy to print
}

} // namespace

std::vector<MarkupFinding> TidyRunner::check(const QString &text)
{
    // Declared before the document, so it is destroyed after it, and the pointer Tidy holds stays
    // valid for the document's whole life.
    Collector collector{text, lineStarts(text), {}};
    const TidyDocument doc = newTidyDocument();
    tidySetAppData(doc.get(), &collector);
    tidySetMessageCallback(doc.get(), collectMessage);
    tidySetCharEncoding(doc.get(), "utf8");
    // Some findings, such as unknown attributes, come from the repair.
    tidyParseString(doc.get(), text.toUtf8().constData());
    tidyCleanAndRepair(doc.get());
    tidyRunDiagnostics(doc.get());
    return std::move(collector.findings);
}

std::vector<MarkupFinding> TidyRunner::checkRawText(QString rawText)
{
    // One character replaces one, so every position in the findings also fits the raw text.
    return check(rawText.replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
}

TidyRunner::Cleaned TidyRunner::clean(const QString &text, TextEncoding encoding)
{
    const TidyDocument doc = newTidyDocument();
    // Returning no keeps Tidy from printing; clean() reports only whether it succeeded.
    tidySetMessageCallback(doc.get(), [](TidyMessage) { return no; });
    // Tidy knows no Windows-1251: its bytes pass through it unchanged.
    const bool utf8 = encoding == TextEncoding::Utf8;
    tidySetCharEncoding(doc.get(), utf8 ? "utf8" : "raw");
    // A width of 0 turns line wrapping off, so Tidy doesn't break long lines of the page.
    tidyOptSetInt(doc.get(), TidyWrapLen, 0);
    tidyOptSetBool(doc.get(), TidyPreserveEntities, yes);
    tidyOptSetValue(doc.get(), TidyNewline, "LF");
    const QByteArray bytes = DocumentCodec::encode(text, {encoding, false, LineBreak::Lf});
    TidyOutput output;
    // With errors it cannot mend, Tidy writes nothing.
    if (tidyParseString(doc.get(), bytes.constData()) >= 0 && tidyCleanAndRepair(doc.get()) >= 0)
        tidySaveBuffer(doc.get(), &output.buffer);
    // A negative status from parsing or repair skips the save and leaves the buffer empty, so both
    // that and a save that wrote nothing end here.
    if (output.bytes().isEmpty()) {
        return {{}, QStringLiteral("В разметке есть ошибки, которые не исправляются сами. Исправьте их "
                                   "(Инструменты → «Проверить разметку») и попробуйте снова.")};
    }
    // Read back as opening a file in that code page reads it.
    std::optional<DecodedDocument> cleaned = DocumentCodec::decode(output.bytes(), encoding);
    if (!cleaned)
        return {{}, QStringLiteral("Разметка после приведения в порядок не читается в кодировке страницы.")};
    return {std::move(cleaned->text), {}};
}
