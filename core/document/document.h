#pragma once
// The open document: its text, the file it belongs to (Pathik), the format
// the file is written in, whether the text changed since it was last read or
// written, and what the file looked like on disk then. It alone holds the
// text document, which only the editing surface sees besides it, to show and
// edit it; everyone else reads the text, follows its edits and edits it
// through the document.
//
// Positions are those of text(), where a line break counts as its length in
// the file (two for CR LF), or text document positions, where every line
// break is one block break. The raw text is the text document's own: one
// U+2029 for each block break.
//
// Every line break keeps its kind: a break of the format's kind is a plain
// block break, any other is marked through the char format of its block
// break. Characters that the text document would take for a block break
// (U+2029, U+FDD0, U+FDD1) are held as a marked stand-in. A line longer than
// LinePieces::longest is held in pieces, blocks joined by block breaks
// marked soft, which stand for nothing in text(); the pieces follow every
// edit, in the same undo step. The marks are formats, so they follow edits
// and come back with undo; typed text never takes them over (the text
// document drops the object type of typed text).
//
// Lines are those of text(): a line of pieces is one line.

#include "core/document/documentcodec.h"
#include "core/document/textmirror.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QTimer;
class QTextBlock;
class QTextCursor;
class QTextDocument;
class RichTextBox;

// What a file looked like on disk when it was last read or written.
struct FileIdentity {
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const FileIdentity &) const = default;
    // The identity of the file at the path now; none when nothing is there.
    static FileIdentity of(const QString &path);
};

// An edit of the text, in text document positions and in text() positions.
struct TextEdit {
    int documentPos = 0;
    int documentRemoved = 0;
    int documentAdded = 0;
    qint32 pos = 0;
    qint32 removed = 0;
    qint32 added = 0;
};

// What lets the editing surface reach the text document; only it makes one.
class SurfaceAccess
{
    friend class RichTextBox;
    SurfaceAccess() = default;
};

class Document : public QObject
{
    Q_OBJECT
public:
    // What the text document shows for a character it cannot hold.
    static constexpr char16_t standIn = 0xFFFD;

    explicit Document(QObject *parent = nullptr);
    ~Document() override;

    // The text document, for the editing surface to show and edit.
    QTextDocument *textDocument(SurfaceAccess) const { return text_; }

    QString text() const;
    // The part of text() between two text document positions.
    QString textBetween(int from, int to) const;
    // The start of text(), at most maxLength characters; only those are read.
    QString head(qsizetype maxLength) const;
    // The raw text as the two parts around the gap of its copy, which always
    // follows the edits; valid until the next edit. edited() is sent once
    // the copy has followed the edit.
    std::pair<QStringView, QStringView> rawParts() const { return mirror_.parts(); }
    // The raw text between two text document positions, as two such parts.
    std::pair<QStringView, QStringView> rawPartsBetween(int from, int to) const
    {
        return mirror_.between(from, to);
    }
    // The raw text between two text document positions, and the whole.
    QString rawTextBetween(int from, int to) const;
    QString rawText() const;
    // The length of the raw text: the last text document position.
    int rawLength() const;
    // Turns a copy of the text document's raw text, taken as it is now, into
    // text(): what the marked characters stand for put back. It keeps what
    // it needs, so it may run later and in another thread.
    std::function<QString(QStringView raw)> rawTextReader() const;
    // The document's file in the format, encoded straight from the raw text.
    QByteArray fileBytes(const DocumentFormat &format) const;
    // Replaces everything and drops the undo history; the text counts as
    // unchanged. The first line break found sets the format's kind of break;
    // every break keeps its own kind.
    void setText(QString text);
    // The same in steps, so that a large text can be shown arriving and its
    // load cancelled: beginText takes the text over, each textStep puts in
    // about units more of it and returns true once all is in. While steps
    // are due the document is not to be edited; abandonText leaves the part
    // that is in.
    void beginText(QString text);
    bool textStep(qsizetype units);
    void abandonText();
    bool isTakingText() const { return incoming_ != nullptr; }
    // The number of lines, of the whole text while it is taken in steps.
    int lineCount() const;
    // The number of blocks, pieces of long lines counted each, likewise.
    int blockCount() const;
    // Lines by number from 0, in text document positions: where one starts,
    // and its length in text() without its line break.
    int lineAt(int documentPos) const;
    int lineStart(int line) const;
    int lineLength(int line) const;
    // Its text without the line break, at most maxLength characters of it.
    QString lineText(int line, qint32 maxLength) const;
    // Whether the block break at a text document position joins two pieces
    // of one line.
    bool isSoftBreak(int breakPos) const;
    qint32 textLength() const;
    // What a line break of the format's kind is in text().
    QString lineBreakText() const;
    // What the block break at a text document position is in text(): its
    // line break (the format's past the last block), or nothing for a soft
    // break.
    QStringView breakTextAt(int breakPos) const;
    // Whether the text holds line breaks of more than one kind.
    bool hasMixedLineBreaks() const { return mixed_; }
    // Whether some characters of text() are held marked in the text
    // document: breaks of another kind, or stand-ins.
    bool hasMarks() const { return !marks_.empty(); }
    // Inserts at the surface's cursor as typed text is: every line break of
    // the format's kind, every other character kept.
    void insertText(QTextCursor &cursor, const QString &text);
    // Puts text in place of the text document positions from..to as typed
    // text is; returns the position after it.
    int replaceText(int from, int to, const QString &text);
    // The same as a file's text is taken: every line break keeps its kind
    // and every character is kept. Returns the length the text takes in the
    // text document.
    int replaceVerbatim(int from, int to, QString text);

    // Makes the edits of a scope one undo step; the outermost step of a
    // scope decides where undoing it puts the caret. The text document
    // reports the step's edits as one when it ends: only then do the copy
    // (rawParts) and edited() follow them.
    class EditStep
    {
    public:
        explicit EditStep(Document &document);
        ~EditStep();
        EditStep(const EditStep &) = delete;
        EditStep &operator=(const EditStep &) = delete;

    private:
        Document &document_;
    };
    void undo();
    void redo();
    bool isUndoAvailable() const;
    bool isRedoAvailable() const;

    // Text document position (a line break counts once) and text() position.
    int toDocumentPosition(qint32 textPos) const;
    qint32 toTextPosition(int documentPos) const;

    // The full path of the document's file; empty before it has one.
    const QString &Pathik() const { return path_; }
    void setPathik(const QString &path);

    // The format the file is written in. While the bytes have not decided
    // the code page (declarationDecides), the head's declaration decides it
    // and the format follows every change of the declaration: at a pause in
    // typing, or at once when the format is asked for.
    const DocumentFormat &format() const;
    void setFormat(const DocumentFormat &format);

    bool isModified() const;
    void setModified(bool modified);

    const FileIdentity &diskIdentity() const { return diskIdentity_; }
    void setDiskIdentity(const FileIdentity &identity);

signals:
    // Sent before a whole new text goes in (setText, beginText).
    void textAboutToBeReplaced();
    // Sent once the old text is gone and before the new one goes in, when
    // lineCount() is already the new text's: what fits the text's size fits
    // while nothing has to be laid out again.
    void textArriving();
    // Sent when a whole new text is in, at once or in steps (or the part of
    // it that is in when the steps are abandoned).
    void replaced();
    void pathChanged(const QString &path);
    void formatChanged(const DocumentFormat &format);
    void modifiedChanged(bool modified);
    void diskIdentityChanged(const FileIdentity &identity);
    void mixedLineBreaksChanged(bool mixed);
    // After every edit of the text document but the replacement of the
    // whole, once rawParts() has followed it.
    void edited(const TextEdit &edit);
    void undoAvailable(bool available);
    void redoAvailable(bool available);

private:
    friend class LineWalk;
    friend class KeptPosition;

    // A marked character of the text document: a block break of another
    // kind than the format's (value: the LineBreak), or a stand-in (value:
    // the character it stands for).
    struct Mark {
        int position;
        bool lineBreak;
        char16_t value;
    };
    // The value of a soft break's mark.
    static constexpr char16_t softBreak = 0xFFFF;
    struct Converted;
    // The format, with the code page the head declares when that decides.
    DocumentFormat declaredFormat(const DocumentFormat &format);
    void followDeclaration();
    void finishText(const std::vector<Mark> &marks);

    bool longBreaks() const { return format_.lineBreak == LineBreak::CrLf; }
    Converted convert(QString text, bool keepBreakKinds) const;
    static void cutLongLines(Converted &converted);
    void insertMarked(QTextCursor &cursor, const Converted &converted);
    // Cuts and joins the pieces of the lines an edit left between two text
    // document positions, as one step with the edit.
    void followPieces();
    void cutAgain(QTextBlock first, QTextBlock last);
    void applyMarks(const std::vector<Mark> &marks, int offset);
    void followEdit(int pos, int removed, int added);
    void followMarks(int pos, int removed, int added);
    void collectMarks(int from, int to, std::vector<Mark> &into) const;
    void marksChanged();
    // What text() positions add to text document positions before one: a
    // break of two characters adds one, a soft break takes one away.
    int addedBefore(int documentPos) const;
    int softBreaksBefore(int documentPos) const;
    QTextBlock blockOfLine(int line) const;
    // Raw text as text() has it; the marks' positions count from its start.
    static QString textOfRaw(std::pair<QStringView, QStringView> raw, const std::vector<Mark> &marks,
                             LineBreak lineBreak);

    QTextDocument *text_;
    TextMirror mirror_; // the raw text, in step with every edit
    std::unique_ptr<Converted> incoming_; // the rest of a text given in steps
    std::vector<Mark> marks_;           // sorted by position
    std::vector<int> otherLengthBreaks_; // marked breaks not as long as the format's
    std::vector<int> softBreaks_;        // the positions of soft breaks
    int editedFrom_ = -1;                // the last edit's new text, for followPieces
    int editedTo_ = -1;
    bool cutting_ = false;
    bool markable_ = false;             // marks may be in the text document
    bool replacing_ = false;
    int arrivingLines_ = 1;             // of the text going in while replacing_
    int arrivingBlocks_ = 1;
    bool mixed_ = false;
    qint32 textLength_ = 0;
    QString path_;
    DocumentFormat format_;
    // The format as it was set; while the declaration decides, format_ has
    // the code page the head declares instead of its own.
    DocumentFormat given_;
    // Edits after this much of the text cannot change what its head declares.
    qsizetype declaringHeadLength_ = 0;
    // The head was edited since it was last looked at.
    bool declarationEdited_ = false;
    QTimer *declarationPause_;
    FileIdentity diskIdentity_;
};
