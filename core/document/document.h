#pragma once
// The open document: its text, the file it belongs to (Pathik), the format
// the file is written in, whether the text changed since it was last read or
// written, and what the file looked like on disk then. Views show its text
// document; the file commands read and write it.
//
// Positions are those of text(), where a line break counts as its length in
// the file (two for CR LF); the text document holds one block per line.

#include "core/document/documentcodec.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <array>

class QTextDocument;

// What a file looked like on disk when it was last read or written.
struct FileIdentity {
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const FileIdentity &) const = default;
    // The identity of the file at the path now; none when nothing is there.
    static FileIdentity of(const QString &path);
};

class Document : public QObject
{
    Q_OBJECT
public:
    // A carriage return that is not part of CR LF is kept in the text
    // document as this character, so that it survives the round trip
    // instead of becoming a line break.
    static constexpr char16_t loneCarriageReturn = 0xE00D;

    explicit Document(QObject *parent = nullptr);

    QTextDocument *textDocument() const { return text_; }

    QString text() const;
    // The start of text(), at most maxLength characters; only those are read.
    QString head(qsizetype maxLength) const;
    // The format the file is written in now: the format, unless the bytes did
    // not decide it and the head's declaration does.
    DocumentFormat formatForSave() const;
    // The text document's own text, one copy of it: lines end in block
    // separators (U+2029), lone carriage returns are loneCarriageReturn.
    QString rawText() const;
    // How the raw text's own characters are written: block separators as the
    // line break, loneCarriageReturn as CR.
    static std::array<DocumentCodec::Substitution, 2> rawSubstitutions(LineBreak lineBreak);
    // The document's file in the format, encoded straight from the text document.
    QByteArray fileBytes(const DocumentFormat &format) const;
    // Replaces everything and drops the undo history; the text counts as
    // unchanged. The first line break found sets the format's kind of break.
    void setText(const QString &text);
    qint32 textLength() const;
    // What a line break is in text(): CR LF or LF.
    QString lineBreakText() const;
    // A text as the text document holds it: each line break one block break.
    QString toDocumentText(const QString &text) const;

    // Text document position (a line break counts once) and text() position.
    int toDocumentPosition(qint32 textPos) const;
    qint32 toTextPosition(int documentPos) const;

    // The full path of the document's file; empty before it has one.
    const QString &Pathik() const { return path_; }
    void setPathik(const QString &path);

    const DocumentFormat &format() const { return format_; }
    void setFormat(const DocumentFormat &format);

    bool isModified() const;
    void setModified(bool modified);

    const FileIdentity &diskIdentity() const { return diskIdentity_; }
    void setDiskIdentity(const FileIdentity &identity);

signals:
    // Sent before setText replaces everything.
    void textAboutToBeReplaced();
    void pathChanged(const QString &path);
    void formatChanged(const DocumentFormat &format);
    void modifiedChanged(bool modified);
    void diskIdentityChanged(const FileIdentity &identity);

private:
    bool crLf() const { return format_.lineBreak == LineBreak::CrLf; }

    QTextDocument *text_;
    QString path_;
    DocumentFormat format_;
    FileIdentity diskIdentity_;
};
