/*
 * Keeps a text in three forms that have to agree: the blocks of a QTextDocument, a mirror of its
 * raw characters, and a sorted list of marks for what the blocks alone cannot tell. A new text
 * starts in beginText, goes in at once (setText) or in parts (textStep), and ends in finishText.
 * An edit comes back by signal: followEdit updates mirror and marks and reports it, then
 * followPieces cuts or joins the pieces of long lines. Document positions count a break as one;
 * text positions count CR LF as two and a soft break as nothing.
 */
#include "core/document/document.h"

#include "core/document/charsetdeclaration.h"
#include "core/document/linepieces.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace {

// The layout of a text document that no view shows. A text document reports
// its edits (contentsChange) only while it has a layout; a view puts its own
// in place of this one.
class UnshownLayout : public QAbstractTextDocumentLayout
{
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
    void draw(QPainter *, const PaintContext &) override {}
    int hitTest(const QPointF &, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame *) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock &) const override { return {}; }

protected:
    void documentChanged(int, int, int) override {}
};

} // namespace

FileIdentity FileIdentity::of(const QString &path)
{
    const QFileInfo info(path);
    // A path without a file gives the default identity.
    if (!info.exists())
        return {};
    return {info.size(), info.lastModified()};
}

Document::Document(QObject *parent)
    : QObject(parent)
    , text_(new QTextDocument(this))
    , mirror_(*text_)
    , declarationPause_(new QTimer(this))
{
    text_->setDocumentLayout(new UnshownLayout(text_));
    // Looking through a long head at every key would slow typing.
    declarationPause_->setSingleShot(true);
    // An edit near the declaration starts the 300 ms again, so the head is read once typing rests;
    // format() does not wait for it.
    declarationPause_->setInterval(300);
    connect(declarationPause_, &QTimer::timeout, this, &Document::followDeclaration);
    connect(text_, &QTextDocument::modificationChanged, this, &Document::modifiedChanged);
    connect(text_, &QTextDocument::contentsChange, this, &Document::followEdit);
    // Once the text document has finished the edit, it may be edited again.
    connect(text_, &QTextDocument::contentsChanged, this, &Document::followPieces);
    connect(text_, &QTextDocument::undoAvailable, this, &Document::undoAvailable);
    connect(text_, &QTextDocument::redoAvailable, this, &Document::redoAvailable);
}

Document::~Document() = default;

void Document::setPathik(const QString &path)
{
    if (path == path_)
        return;
    path_ = path;
    emit pathChanged(path_);
}

void Document::setFormat(const DocumentFormat &given)
{
    // Kept apart from format_, since the declaration may change what is in force: each later look
    // at the head starts again from the format as it was given.
    given_ = given;
    // While a text is going in, its head is not there yet to be looked at.
    const DocumentFormat format = replacing_ ? given : declaredFormat(given);
    if (format == format_)
        return;
    const bool breakKindChanged = format.lineBreak != format_.lineBreak;
    format_ = format;
    // Unmarked breaks take the format's kind, so a new kind changes which marks differ from it and
    // how long the text is. Both are worked out before formatChanged goes out.
    if (breakKindChanged) {
        marksChanged();
        textLength_ = textLength();
    }
    emit formatChanged(format_);
}

bool Document::isModified() const
{
    return text_->isModified();
}

void Document::setModified(bool modified)
{
    text_->setModified(modified);
}

void Document::setDiskIdentity(const FileIdentity &identity)
{
    if (identity == diskIdentity_)
        return;
    diskIdentity_ = identity;
    emit diskIdentityChanged(diskIdentity_);
}

namespace {

// The char format of a marked character and where it keeps its value.
constexpr int markObject = QTextFormat::UserObject + 0x7E55;
constexpr int markValue = QTextFormat::UserProperty + 0x7E55;

QTextCharFormat markFormat(char16_t value)
{
    QTextCharFormat format;
    format.setObjectType(markObject);
    format.setProperty(markValue, int(value));
    return format;
}

bool isMarked(const QTextCharFormat &format)
{
    return format.objectType() == markObject;
}

// Characters that the text document turns into block breaks.
bool needsStandIn(char16_t c)
{
    return c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

bool needsAttention(char16_t c)
{
    // Runs for the characters of a whole text, so two range tests settle ordinary ones: "a" (0x61)
    // is neither below 0x0E nor from 0x2029 on.
    return c < 0x0E ? c == u'\r' || c == u'\n' : c >= 0x2029 && needsStandIn(c);
}

} // namespace

// The text as the text document holds it and its marks.
struct Document::Converted {
    QString text;
    // Sorted by position, counted in the converted text, where a break of any kind is one
    // character.
    std::vector<Mark> marks;
    int lines = 1;
    // The lines plus the soft breaks that cutLongLines puts in.
    int blocks = 1;
};

// Turns breaks into block separators and marks what that loses. With LF as the format's kind, "a",
// CR LF, "b" becomes three characters in two lines, with the mark {1, true, CrLf}. Without
// keepBreakKinds the breaks get no mark and so take the format's kind.
Document::Converted Document::convert(QString text, bool keepBreakKinds) const
{
    // The text document's text is never longer, so it is written over the
    // text itself.
    Converted out;
    // Asking for writable data detaches the string, so a copy the caller still holds stays as it
    // was.
    char16_t *begin = reinterpret_cast<char16_t *>(text.data());
    const char16_t *in = begin;
    const char16_t *end = begin + text.size();
    char16_t *to = begin;
    for (;;) {
        const char16_t *runEnd = std::find_if(in, end, needsAttention);
        to = std::copy(in, runEnd, to);
        if (runEnd == end)
            break;
        const int position = int(to - begin);
        char16_t c = *runEnd;
        in = runEnd + 1;
        if (needsStandIn(c)) {
            out.marks.push_back({position, false, c});
            *to++ = standIn;
            continue;
        }
        LineBreak kind = c == u'\n' ? LineBreak::Lf : LineBreak::Cr;
        // The LF is taken together with its CR, or it would count as a line of its own: CR CR LF
        // gives a Cr and a CrLf, two breaks.
        if (c == u'\r' && in != end && *in == u'\n') {
            kind = LineBreak::CrLf;
            ++in;
        }
        if (keepBreakKinds && kind != format_.lineBreak)
            out.marks.push_back({position, true, char16_t(kind)});
        *to++ = QChar::ParagraphSeparator;
        ++out.lines;
    }
    text.truncate(to - begin);
    out.text = std::move(text);
    out.blocks = out.lines;
    cutLongLines(out);
    return out;
}

// Puts a soft break, a separator marked as such, at each cut that LinePieces asks for, and merges
// these marks with the present ones so that the list stays sorted.
void Document::cutLongLines(Converted &converted)
{
    const QStringView text = converted.text;
    // Most texts have no long line: that is made sure of before any copy.
    bool anyLong = false;
    for (qsizetype from = 0; !anyLong;) {
        const qsizetype at = text.indexOf(QChar::ParagraphSeparator, from);
        anyLong = !LinePieces::fit((at < 0 ? text.size() : at) - from);
        if (at < 0)
            break;
        from = at + 1;
    }
    if (!anyLong)
        return;
    QString out;
    out.reserve(text.size() + text.size() / LinePieces::leastPair + 1);
    std::vector<Mark> marks;
    marks.reserve(converted.marks.size() + std::size_t(text.size() / LinePieces::leastPair));
    auto mark = converted.marks.cbegin();
    qsizetype copied = 0;
    // The text up to an offset, with its marks moved by the breaks put in.
    const auto copyTo = [&](qsizetype to) {
        // The difference is the number of soft breaks put in so far: after two of them a mark at
        // 5000 moves to 5002.
        const auto shift = int(out.size() - copied);
        for (; mark != converted.marks.cend() && mark->position < to; ++mark)
            marks.push_back({mark->position + shift, mark->lineBreak, mark->value});
        out += text.sliced(copied, to - copied);
        copied = to;
    };
    for (qsizetype from = 0;;) {
        const qsizetype at = text.indexOf(QChar::ParagraphSeparator, from);
        const qsizetype end = at < 0 ? text.size() : at;
        for (const qsizetype cut : LinePieces::cuts(text.sliced(from, end - from))) {
            copyTo(from + cut);
            // Marked before the separator is added, when the size of out is exactly the position
            // it will get.
            marks.push_back({int(out.size()), true, softBreak});
            out += QChar::ParagraphSeparator;
            ++converted.blocks;
        }
        if (at < 0)
            break;
        from = at + 1;
    }
    // Takes the rest after the last cut with its marks; lines that needed no cut are copied along
    // with the text around them.
    copyTo(text.size());
    // The view text looks into this string, so it can be replaced only after the last copy.
    converted.text = std::move(out);
    converted.marks = std::move(marks);
}

QString Document::head(qsizetype maxLength) const
{
    // Only the characters asked for are copied, even from one long line.
    // One more position than the length reaches takes in a whole CR LF.
    const auto length = qint32(std::min<qsizetype>(maxLength, textLength()));
    // With CR LF breaks, head(2) of "a", CR LF, "b" comes to document position 1; one more takes
    // in the whole break, and the truncation leaves "a" and CR.
    QString head = textBetween(0, std::min(toDocumentPosition(length) + 1, rawLength()));
    head.truncate(maxLength);
    return head;
}

const DocumentFormat &Document::format() const
{
    // An edit may still be waiting for the timer. It is settled here, so the caller gets the
    // format the text declares now, and formatChanged may go out during this call.
    if (declarationEdited_)
        const_cast<Document *>(this)->followDeclaration();
    return format_;
}

void Document::followDeclaration()
{
    setFormat(given_);
}

DocumentFormat Document::declaredFormat(const DocumentFormat &format)
{
    // Whatever was waiting is settled by this look, so the timer and the flag are cleared first;
    // otherwise format() would look again at each call.
    declarationPause_->stop();
    declarationEdited_ = false;
    if (!format.declarationDecides)
        return format;
    // Most pages declare in their first lines: a longer start is read only
    // when the short one leaves the search open.
    QString start;
    // The lengths are 4096, 16384 and 65536, the last being searchedLength, so there are at most
    // three rounds. A start shorter than asked for is the whole text.
    for (qsizetype length = 4096;; length *= 4) {
        start = head(length);
        if (start.size() < length || length >= CharsetDeclaration::searchedLength
            || CharsetDeclaration::isDecidedBy(start))
            break;
    }
    // followEdit compares the place of an edit with this length to decide whether the declaration
    // has to be looked for again.
    declaringHeadLength_ = start.size();
    return DocumentCodec::formatForSave(format, start);
}

QByteArray Document::fileBytes(const DocumentFormat &format) const
{
    // Marked breaks and stand-ins are written as what they stand for.
    if (!marks_.empty())
        return DocumentCodec::encode(text(), format);
    // Without marks each separator stands for the format's own break, so one substitution on the
    // raw text does and the expanded text need not be built first.
    const DocumentCodec::Substitution blockBreak{QChar::ParagraphSeparator,
                                                 DocumentCodec::lineBreakText(format.lineBreak)};
    return DocumentCodec::encode(rawText(), format, {&blockBreak, 1});
}

// Stores each mark as the char format of its character, offset being where the converted text
// begins in the document. As formats belong to the text document, undo and redo bring them back,
// and collectMarks reads them from there.
void Document::applyMarks(const std::vector<Mark> &marks, int offset)
{
    QTextCursor cursor(text_);
    // In one step a cursor that moves does not lay out its block.
    cursor.beginEditBlock();
    for (const Mark &mark : marks) {
        cursor.setPosition(offset + mark.position);
        cursor.setPosition(offset + mark.position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(markFormat(mark.value));
    }
    cursor.endEditBlock();
}

void Document::insertText(QTextCursor &cursor, const QString &text)
{
    Converted converted = convert(text, false);
    if (converted.marks.empty()) {
        cursor.insertText(converted.text, QTextCharFormat());
        return;
    }
    // Set before anything goes in: followEdit reads marks back only while this is set, and it runs
    // as soon as the edit is reported.
    markable_ = true;
    qsizetype from = 0;
    for (const Mark &mark : converted.marks) {
        // The plain parts get an empty format, or they would take over the mark of the character
        // beside them.
        cursor.insertText(QStringView(converted.text).sliced(from, mark.position - from).toString(),
                          QTextCharFormat());
        const QChar held = mark.lineBreak ? QChar(QChar::ParagraphSeparator) : QChar(standIn);
        cursor.insertText(QString(held), markFormat(mark.value));
        from = mark.position + 1;
    }
    cursor.insertText(QStringView(converted.text).sliced(from).toString(), QTextCharFormat());
}

int Document::replaceText(int from, int to, const QString &text)
{
    QTextCursor cursor(text_);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    insertText(cursor, text);
    cursor.endEditBlock();
    // Asked after the block has ended: unless an outer EditStep is open, followPieces has run by
    // then and its soft breaks have moved the cursor along.
    return cursor.position();
}

// Unlike replaceText this keeps the break kinds of the text, and it returns the length put in as
// document positions. Inserting and marking are separate edits; a caller that wants them undone
// together holds an EditStep around the call.
int Document::replaceVerbatim(int from, int to, QString text)
{
    const Converted converted = convert(std::move(text), true);
    QTextCursor cursor(text_);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.insertText(converted.text, QTextCharFormat());
    if (!converted.marks.empty()) {
        markable_ = true;
        applyMarks(converted.marks, from);
    }
    return int(converted.text.size());
}

Document::EditStep::EditStep(Document &document)
    : document_(document)
{
    // The text document itself counts open blocks, so the destructor can end this one through
    // another cursor. Changes are reported when the outermost block ends; until then mirror_ and
    // marks_ still describe the text before the step.
    QTextCursor(document_.text_).beginEditBlock();
}

Document::EditStep::~EditStep()
{
    QTextCursor(document_.text_).endEditBlock();
}

void Document::undo()
{
    text_->undo();
}

void Document::redo()
{
    text_->redo();
}

bool Document::isUndoAvailable() const
{
    return text_->isUndoAvailable();
}

bool Document::isRedoAvailable() const
{
    return text_->isRedoAvailable();
}

void Document::setText(QString text)
{
    beginText(std::move(text));
    Converted converted = std::move(*incoming_);
    incoming_.reset();
    // The change signals are ignored while replacing_ is set, so the mirror is filled by hand. It
    // comes second because it takes the string over.
    text_->setPlainText(converted.text);
    mirror_.assign(std::move(converted.text));
    finishText(converted.marks);
}

void Document::beginText(QString text)
{
    // The break kind has to be in force before convert, which marks the breaks that differ from
    // it. A text without breaks leaves the given kind as it is.
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        DocumentFormat format = given_;
        format.lineBreak = DocumentCodec::lineBreakOf(text);
        setFormat(format);
    }
    incoming_ = std::make_unique<Converted>(convert(std::move(text), true));
    // Sent while the old text is still in place, and after the conversion, so that the counts of
    // the new one are ready.
    emit textAboutToBeReplaced();
    replacing_ = true;
    arrivingLines_ = incoming_->lines;
    arrivingBlocks_ = incoming_->blocks;
    // Drops the undo history of the old text and keeps the filling out of a new one; finishText
    // turns it on again.
    text_->setUndoRedoEnabled(false);
    text_->clear();
    mirror_.assign(QString());
    emit textArriving();
}

int Document::lineCount() const
{
    // While a text is going in the blocks are incomplete, so the final count is given from the
    // start. Otherwise the pieces of a cut line count as one line.
    return replacing_ ? arrivingLines_ : text_->blockCount() - int(softBreaks_.size());
}

int Document::blockCount() const
{
    return replacing_ ? arrivingBlocks_ : text_->blockCount();
}

// Puts in the last part of what is left and returns true once nothing is. It belongs between
// beginText and finishText, which the last step calls itself.
bool Document::textStep(qsizetype units)
{
    // From the end backwards, each step a whole number of lines, so that
    // the part put in can be given back to the system.
    QString &rest = incoming_->text;
    qsizetype from = std::max<qsizetype>(0, rest.size() - units);
    if (from > 0) {
        // Moves the start back to the beginning of its line, so a step may be longer than units:
        // of "ab", "cd" and "ef" with two separators, 3 units give from = 5, moved back to 3, and
        // "cd" goes in with "ef".
        const qsizetype lineStart = rest.lastIndexOf(QChar::ParagraphSeparator, from - 1);
        from = lineStart < 0 ? 0 : lineStart + 1;
    }
    if (mirror_.size() == 0)
        mirror_.expect(rest.size());
    const QString part = QStringView(rest).sliced(from).toString();
    // A new cursor stands at position 0, so each part lands before those already in.
    QTextCursor(text_).insertText(part);
    mirror_.prepend(part);
    rest.truncate(from);
    // What is in is given back at once: a string shrinks where it is.
    rest.squeeze();
    if (from > 0)
        return false;
    const Converted converted = std::move(*incoming_);
    incoming_.reset();
    finishText(converted.marks);
    return true;
}

void Document::abandonText()
{
    incoming_.reset();
    // The part already put in stays, without marks: their positions count from the start of the
    // whole text, while what is in is its end.
    finishText({});
}

void Document::finishText(const std::vector<Mark> &marks)
{
    // Marking is no edit the user could undo.
    text_->setUndoRedoEnabled(false);
    applyMarks(marks, 0);
    text_->setUndoRedoEnabled(true);
    // Only after applyMarks, whose change signals must not reach followEdit before marks_ is set,
    // and before followDeclaration, since setFormat does not look at the head while a text is
    // going in.
    replacing_ = false;
    marks_ = marks;
    markable_ = !marks_.empty();
    // Fills the lists of soft breaks and of breaks of another length, from which textLength on the
    // next line is worked out.
    marksChanged();
    textLength_ = textLength();
    // Filling and marking count as changes for the text document, so the flag is cleared after
    // both.
    text_->setModified(false);
    followDeclaration();
    emit replaced();
}

void Document::followEdit(int pos, int removed, int added)
{
    if (replacing_)
        return;
    mirror_.follow(pos, removed, added);
    if (removed == 0 && added == 0)
        return;
    // Remembered for followPieces, which runs when the text document is done. The cuts it makes
    // itself are no new place to look at.
    if (!cutting_) {
        editedFrom_ = pos;
        editedTo_ = pos + added;
    }
    // Before any conversion of positions below, as these rest on the marks. Without marks there is
    // nothing to move or read back.
    if (markable_)
        followMarks(pos, removed, added);
    if (format_.declarationDecides && pos <= declaringHeadLength_) {
        declarationEdited_ = true;
        declarationPause_->start();
    }
    TextEdit edit{pos, removed, added, toTextPosition(pos), 0, 0};
    edit.added = toTextPosition(pos + added) - edit.pos;
    const qint32 length = textLength();
    // What was removed can no longer be measured, so it follows from the lengths. With CR LF, a
    // break replaced by "x" in a text of 10 leaves 9 with 1 added: 10 - (9 - 1) = 2 removed.
    edit.removed = textLength_ - (length - edit.added);
    textLength_ = length;
    emit edited(edit);
}

// Drops the marks in the removed range, moves the later ones and reads those of the added range
// from the text. With marks at 3, 8 and 12, removing 4 at 5 and adding 1 keeps 3, drops 8 and
// moves 12 to 9.
void Document::followMarks(int pos, int removed, int added)
{
    const auto byPosition = [](const Mark &m, int p) { return m.position < p; };
    const auto first = std::lower_bound(marks_.begin(), marks_.end(), pos, byPosition);
    const auto last = std::lower_bound(first, marks_.end(), pos + removed, byPosition);
    for (auto it = last; it != marks_.end(); ++it)
        it->position += added - removed;
    std::vector<Mark> inserted;
    collectMarks(pos, pos + added, inserted);
    const auto at = marks_.erase(first, last);
    marks_.insert(at, inserted.begin(), inserted.end());
    marksChanged();
}

void Document::collectMarks(int from, int to, std::vector<Mark> &into) const
{
    for (QTextBlock block = text_->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        // Neighbouring characters with the same mark come as one fragment, so each of its
        // positions within the range gets a mark of its own.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!isMarked(fragment.charFormat()))
                continue;
            const auto value = char16_t(fragment.charFormat().property(markValue).toInt());
            const int start = std::max(from, fragment.position());
            const int end = std::min(to, fragment.position() + fragment.length());
            for (int k = start; k < end; ++k)
                into.push_back({k, false, value});
        }
        // A separator's char format is found at the block it opens, so it is asked of the next
        // block. The last block has none after it and no break.
        const int breakPos = block.position() + block.length() - 1;
        const QTextBlock next = block.next();
        if (next.isValid() && breakPos >= from && breakPos < to && isMarked(next.charFormat()))
            into.push_back({breakPos, true, char16_t(next.charFormat().property(markValue).toInt())});
    }
}

// Works out what the marks mean for the present format. It has to run after each change of marks_
// or of the format's break kind, as the position conversions use its lists.
void Document::marksChanged()
{
    otherLengthBreaks_.clear();
    bool mixed = false;
    softBreaks_.clear();
    for (const Mark &mark : marks_) {
        if (mark.lineBreak && mark.value == softBreak) {
            softBreaks_.push_back(mark.position);
            continue;
        }
        if (!mark.lineBreak || LineBreak(mark.value) == format_.lineBreak)
            continue;
        mixed = true;
        // CR and LF are equally long: in an LF text a CR makes the breaks mixed but shifts no
        // position, while a CR LF does both.
        if ((LineBreak(mark.value) == LineBreak::CrLf) != longBreaks())
            otherLengthBreaks_.push_back(mark.position);
    }
    if (mixed != mixed_) {
        mixed_ = mixed;
        emit mixedLineBreaksChanged(mixed_);
    }
}

QString Document::lineBreakText() const
{
    return DocumentCodec::lineBreakText(format_.lineBreak).toString();
}

QStringView Document::breakTextAt(int breakPos) const
{
    if (!marks_.empty()) {
        const auto it = std::lower_bound(marks_.begin(), marks_.end(), breakPos,
                                         [](const Mark &m, int p) { return m.position < p; });
        // A soft break gives an empty text; a break without a mark is of the format's kind.
        if (it != marks_.end() && it->position == breakPos && it->lineBreak)
            return it->value == softBreak ? QStringView() : DocumentCodec::lineBreakText(LineBreak(it->value));
    }
    return DocumentCodec::lineBreakText(format_.lineBreak);
}

bool Document::isSoftBreak(int breakPos) const
{
    return std::binary_search(softBreaks_.begin(), softBreaks_.end(), breakPos);
}

int Document::softBreaksBefore(int documentPos) const
{
    // A soft break exactly at the position is not counted.
    return int(std::lower_bound(softBreaks_.begin(), softBreaks_.end(), documentPos) - softBreaks_.begin());
}

int Document::lineAt(int documentPos) const
{
    // characterCount includes the separator that ends the last block, so the last valid position
    // is one less.
    documentPos = std::clamp(documentPos, 0, text_->characterCount() - 1);
    return text_->findBlock(documentPos).blockNumber() - softBreaksBefore(documentPos);
}

QTextBlock Document::blockOfLine(int line) const
{
    // The first block whose start has that many line breaks before it.
    line = std::clamp(line, 0, lineCount() - 1);
    int lo = line;
    int hi = std::min(line + int(softBreaks_.size()), text_->blockCount() - 1);
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (mid - softBreaksBefore(text_->findBlockByNumber(mid).position()) >= line)
            hi = mid;
        else
            lo = mid + 1;
    }
    return text_->findBlockByNumber(lo);
}

int Document::lineStart(int line) const
{
    return blockOfLine(line).position();
}

int Document::lineLength(int line) const
{
    const int start = lineStart(line);
    // The place of the line's own break, or the end of the text for the last line.
    const int end = line + 1 < lineCount() ? lineStart(line + 1) - 1 : text_->characterCount() - 1;
    return end - start - (softBreaksBefore(end) - softBreaksBefore(start));
}

QString Document::lineText(int line, qint32 maxLength) const
{
    const int start = lineStart(line);
    const int end = line + 1 < lineCount() ? lineStart(line + 1) - 1 : text_->characterCount() - 1;
    // The limit counts characters of the text, so it goes through text positions: soft breaks
    // within the line do not use it up.
    return textBetween(start, std::min(end, toDocumentPosition(toTextPosition(start) + maxLength)));
}

void Document::followPieces()
{
    // Nothing was edited, or the change comes from the cutting below, which would otherwise call
    // itself again.
    if (editedFrom_ < 0 || cutting_ || replacing_)
        return;
    const int end = text_->characterCount() - 1;
    QTextBlock first = text_->findBlock(std::min(editedFrom_, end));
    QTextBlock last = text_->findBlock(std::min(editedTo_, end));
    editedFrom_ = editedTo_ = -1;
    // Neighbours across soft breaks may have to be joined to what changed.
    if (first.previous().isValid() && isSoftBreak(first.position() - 1))
        first = first.previous();
    if (last.next().isValid() && isSoftBreak(last.position() + last.length() - 1))
        last = last.next();
    // Each line's run of edited pieces that no longer fit, as text document
    // positions from its start to its end.
    std::vector<std::pair<int, int>> misfits;
    int runStart = first.position();
    int previousLength = -1;
    bool misfit = false;
    for (QTextBlock block = first;; block = block.next()) {
        const int length = block.length() - 1;
        // A piece can be wrong by itself or beside its neighbour in the same line; either makes
        // the whole edited run of that line a misfit.
        misfit = misfit || !LinePieces::fit(length)
                 || (previousLength >= 0 && !LinePieces::fitTogether(previousLength, length));
        previousLength = length;
        const bool lineGoesOn = block != last && isSoftBreak(block.position() + length);
        if (!lineGoesOn) {
            if (misfit)
                misfits.emplace_back(runStart, block.position() + length);
            misfit = false;
            // The next block begins another line and is not compared with this one.
            previousLength = -1;
            runStart = block.position() + block.length();
        }
        if (block == last)
            break;
    }
    if (misfits.empty())
        return;
    // One undo step with the edit; later runs first, so that the positions
    // of earlier ones stay.
    cutting_ = true;
    QTextCursor cursor(text_);
    cursor.joinPreviousEditBlock();
    for (auto run = misfits.rbegin(); run != misfits.rend(); ++run)
        cutAgain(text_->findBlock(run->first), text_->findBlock(run->second));
    cursor.endEditBlock();
    // Only after the block has ended: that reports the cuts, and followEdit and followPieces must
    // still find this set.
    cutting_ = false;
}

// Works out the cuts of the run anew and changes just the soft breaks that differ, so that the
// other ones stay untouched.
void Document::cutAgain(QTextBlock first, QTextBlock last)
{
    // A short run takes in its neighbours, so that its pieces fit beside theirs.
    qsizetype length = 0;
    for (QTextBlock block = first;; block = block.next()) {
        length += block.length() - 1;
        if (block == last)
            break;
    }
    // Grows backwards first, then forwards, until half of the longest piece is reached or the line
    // has no more pieces.
    while (length < LinePieces::longest / 2) {
        if (first.previous().isValid() && isSoftBreak(first.position() - 1)) {
            first = first.previous();
            length += first.length() - 1;
        } else if (last.next().isValid() && isSoftBreak(last.position() + last.length() - 1)) {
            last = last.next();
            length += last.length() - 1;
        } else {
            break;
        }
    }
    QString run;
    run.reserve(length);
    std::vector<qsizetype> present;
    for (QTextBlock block = first;; block = block.next()) {
        run += block.text();
        if (block == last)
            break;
        // Offsets in the joined text without its soft breaks, as LinePieces::cuts gives them, so
        // that both lists can be compared.
        present.push_back(run.size());
    }
    const std::vector<qsizetype> wanted = LinePieces::cuts(run);
    // From the end backwards: a break's position counts the present breaks
    // before it.
    const int start = first.position();
    QTextCursor cursor(text_);
    auto p = present.crbegin();
    auto w = wanted.crbegin();
    while (p != present.crend() || w != wanted.crend()) {
        const auto presentBefore = int(present.crend() - p);
        if (p != present.crend() && w != wanted.crend() && *p == *w) {
            ++p;
            ++w;
        } else if (p != present.crend() && (w == wanted.crend() || *p > *w)) {
            // This break is among presentBefore itself, hence the - 1: with start 0, a single
            // present break at 4000 stands at 4000 + 1 - 1. Deleting it joins the two blocks.
            cursor.setPosition(start + int(*p) + presentBefore - 1);
            cursor.deleteChar();
            ++p;
        } else {
            // The breaks still in the present list all lie before this cut: with start 0, one at
            // 4000 and a cut wanted at 5000, it goes in at 5001.
            cursor.setPosition(start + int(*w) + presentBefore);
            // The first soft break of a text that held no marks.
            markable_ = true;
            cursor.insertText(QString(QChar(QChar::ParagraphSeparator)), markFormat(softBreak));
            ++w;
        }
    }
}

// Writes raw characters out as text: separators as break texts, marked positions as their values.
// The raw text may come in two parts, as the mirror holds it; the marks count from the start of
// the first and have to be sorted.
QString Document::textOfRaw(std::pair<QStringView, QStringView> raw, const std::vector<Mark> &marks,
                           LineBreak lineBreak)
{
    const QStringView lineBreakText = DocumentCodec::lineBreakText(lineBreak);
    const auto [first, second] = raw;
    const qsizetype size = first.size() + second.size();
    QString text;
    // With CR LF each separator grows by one character.
    text.reserve(size + (lineBreak == LineBreak::CrLf ? first.count(QChar::ParagraphSeparator)
                                                            + second.count(QChar::ParagraphSeparator)
                                                      : 0));
    const auto appendLines = [&](QStringView lines) {
        for (qsizetype from = 0;;) {
            const qsizetype at = lines.indexOf(QChar::ParagraphSeparator, from);
            text.append(lines.sliced(from, (at < 0 ? lines.size() : at) - from));
            if (at < 0)
                return;
            text.append(lineBreakText);
            from = at + 1;
        }
    };
    // The units from..to, which hold no mark.
    const auto appendUnits = [&](qsizetype from, qsizetype to) {
        // A range may reach over the border of the two parts; each part then gives its share.
        const qsizetype split = first.size();
        if (from < split)
            appendLines(first.sliced(from, std::min(to, split) - from));
        if (to > split)
            appendLines(second.sliced(std::max(from, split) - split, to - std::max(from, split)));
    };
    qsizetype from = 0;
    for (const Mark &mark : marks) {
        appendUnits(from, mark.position);
        if (!mark.lineBreak)
            text.append(QChar(mark.value));
        else if (mark.value != softBreak) // a soft break is no part of the text
            text.append(DocumentCodec::lineBreakText(LineBreak(mark.value)));
        from = mark.position + 1;
    }
    appendUnits(from, size);
    return text;
}

QString Document::text() const
{
    return textOfRaw(mirror_.parts(), marks_, format_.lineBreak);
}

QString Document::rawText() const
{
    return mirror_.copy(0, mirror_.size());
}

QString Document::rawTextBetween(int from, int to) const
{
    return mirror_.copy(from, to);
}

int Document::rawLength() const
{
    return int(mirror_.size());
}

QString Document::textBetween(int from, int to) const
{
    from = std::clamp(from, 0, rawLength());
    to = std::clamp(to, from, rawLength());
    const auto byPosition = [](const Mark &m, int p) { return m.position < p; };
    const auto first = std::lower_bound(marks_.begin(), marks_.end(), from, byPosition);
    const auto last = std::lower_bound(first, marks_.end(), to, byPosition);
    std::vector<Mark> within(first, last);
    // The marks are copied and moved to count from the start of the range: for a range from 100 a
    // mark at 103 becomes 3.
    for (Mark &mark : within)
        mark.position -= from;
    return textOfRaw(mirror_.between(from, to), within, format_.lineBreak);
}

std::function<QString(QStringView)> Document::rawTextReader() const
{
    // The marks and the break kind are copied, so the reader does not depend on later edits. It
    // needs the whole raw text of the same moment, as the marks count from its start.
    return [marks = marks_, lineBreak = format_.lineBreak](QStringView raw) {
        return textOfRaw({raw, {}}, marks, lineBreak);
    };
}

qint32 Document::textLength() const
{
    const auto soft = int(softBreaks_.size());
    const int breaks = text_->blockCount() - 1 - soft;
    const int others = int(otherLengthBreaks_.size());
    // Each separator counts as one already; the long ones add one more. For "a", CR LF, "b", LF,
    // "c" in a CR LF text: 6 - 1 - 0 + (2 - 1) = 6.
    return text_->characterCount() - 1 - soft + (longBreaks() ? breaks - others : others);
}

// What to add to a document position to get the text position; it is negative where soft breaks
// outweigh the long ones.
int Document::addedBefore(int documentPos) const
{
    const int others = int(std::lower_bound(otherLengthBreaks_.begin(), otherLengthBreaks_.end(), documentPos)
                           - otherLengthBreaks_.begin());
    const int soft = softBreaksBefore(documentPos);
    if (!longBreaks())
        return others - soft;
    // The soft breaks go off twice: once because they are no line breaks, once because the
    // position counts them. With two CR LF and one soft break before it, block 3 gives 3 - 1 - 0 -
    // 1 = 1.
    return text_->findBlock(documentPos).blockNumber() - soft - others - soft;
}

int Document::toDocumentPosition(qint32 textPos) const
{
    const int docLength = text_->characterCount() - 1;
    textPos = std::clamp(textPos, 0, textLength());
    if (!longBreaks() && otherLengthBreaks_.empty() && softBreaks_.empty())
        return std::min(int(textPos), docLength);
    // The last block that starts at or before the text position.
    int lo = 0;
    int hi = text_->blockCount() - 1;
    while (lo < hi) {
        // Rounded up, since lo = mid would otherwise not move on when two blocks are left.
        const int mid = (lo + hi + 1) / 2;
        const int start = text_->findBlockByNumber(mid).position();
        if (start + addedBefore(start) <= textPos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock block = text_->findBlockByNumber(lo);
    // A position between CR and LF has no place of its own in the document and goes to the block's
    // end, before the break.
    const int offset = std::min(textPos - (block.position() + addedBefore(block.position())),
                                block.length() - 1);
    return block.position() + offset;
}

qint32 Document::toTextPosition(int documentPos) const
{
    if (!longBreaks() && otherLengthBreaks_.empty() && softBreaks_.empty())
        return documentPos;
    return documentPos + addedBefore(documentPos);
}
