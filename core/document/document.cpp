#include "core/document/document.h"

#include "core/document/charsetdeclaration.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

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
    if (!info.exists())
        return {};
    return {info.size(), info.lastModified()};
}

Document::Document(QObject *parent)
    : QObject(parent)
    , text_(new QTextDocument(this))
{
    text_->setDocumentLayout(new UnshownLayout(text_));
    connect(text_, &QTextDocument::modificationChanged, this, &Document::modifiedChanged);
}

void Document::setPathik(const QString &path)
{
    if (path == path_)
        return;
    path_ = path;
    emit pathChanged(path_);
}

void Document::setFormat(const DocumentFormat &format)
{
    if (format == format_)
        return;
    format_ = format;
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

QString Document::lineBreakText() const
{
    return crLf() ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

QString Document::text() const
{
    QString raw = text_->toRawText();
    QString text;
    if (!crLf()) {
        text = std::move(raw);
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    } else {
        // Copies the lines whole, each followed by CR LF in place of its separator.
        text.resize(raw.size() + text_->blockCount());
        QChar *out = text.data();
        qsizetype from = 0;
        for (qsizetype at; (at = raw.indexOf(QChar::ParagraphSeparator, from)) >= 0; from = at + 1) {
            out = std::copy(raw.constData() + from, raw.constData() + at, out);
            *out++ = QLatin1Char('\r');
            *out++ = QLatin1Char('\n');
        }
        out = std::copy(raw.constData() + from, raw.constData() + raw.size(), out);
        text.truncate(out - text.constData());
    }
    if (text.contains(loneCarriageReturn))
        text.replace(loneCarriageReturn, QLatin1Char('\r'));
    return text;
}

DocumentFormat Document::formatForSave() const
{
    return DocumentCodec::formatForSave(format_, head(CharsetDeclaration::searchedLength));
}

QString Document::head(qsizetype maxLength) const
{
    // Only the characters asked for are copied, even from one long line.
    QTextCursor cursor(text_);
    cursor.setPosition(int(std::min<qsizetype>(maxLength, text_->characterCount() - 1)), QTextCursor::KeepAnchor);
    QString head = cursor.selectedText();
    head.replace(QChar::ParagraphSeparator, lineBreakText());
    head.replace(loneCarriageReturn, QLatin1Char('\r'));
    head.truncate(maxLength);
    return head;
}

QString Document::rawText() const
{
    return text_->toRawText();
}

std::array<DocumentCodec::Substitution, 2> Document::rawSubstitutions(LineBreak lineBreak)
{
    return {{
        {QChar::ParagraphSeparator, lineBreak == LineBreak::CrLf ? "\r\n" : "\n"},
        {loneCarriageReturn, "\r"},
    }};
}

QByteArray Document::fileBytes(const DocumentFormat &format) const
{
    return DocumentCodec::encode(rawText(), format, rawSubstitutions(format.lineBreak));
}

QString Document::toDocumentText(const QString &text) const
{
    // Copies the runs between carriage returns whole: a large file loads fast.
    QString out(text.size(), Qt::Uninitialized);
    QChar *to = out.data();
    qsizetype from = 0;
    for (;;) {
        const qsizetype cr = text.indexOf(QLatin1Char('\r'), from);
        const qsizetype runEnd = cr < 0 ? text.size() : cr;
        to = std::copy(text.cbegin() + from, text.cbegin() + runEnd, to);
        if (cr < 0)
            break;
        if (cr + 1 < text.size() && text.at(cr + 1) == QLatin1Char('\n')) {
            *to++ = QLatin1Char('\n');
            from = cr + 2;
        } else {
            *to++ = loneCarriageReturn;
            from = cr + 1;
        }
    }
    out.truncate(to - out.constData());
    return out;
}

void Document::setText(const QString &text)
{
    if (text.contains(QLatin1Char('\n'))) {
        DocumentFormat format = format_;
        format.lineBreak = DocumentCodec::lineBreakOf(text);
        setFormat(format);
    }
    emit textAboutToBeReplaced();
    text_->setPlainText(toDocumentText(text));
    text_->setModified(false);
}

qint32 Document::textLength() const
{
    const int breaks = text_->blockCount() - 1;
    return text_->characterCount() - 1 + (crLf() ? breaks : 0);
}

int Document::toDocumentPosition(qint32 textPos) const
{
    const int docLength = text_->characterCount() - 1;
    textPos = std::clamp(textPos, 0, textLength());
    if (!crLf())
        return std::min(int(textPos), docLength);
    // Block k starts at text position block.position() + k.
    int lo = 0;
    int hi = text_->blockCount() - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (text_->findBlockByNumber(mid).position() + mid <= textPos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock block = text_->findBlockByNumber(lo);
    const int offset = std::min(textPos - (block.position() + lo), block.length() - 1);
    return block.position() + offset;
}

qint32 Document::toTextPosition(int documentPos) const
{
    if (!crLf())
        return documentPos;
    return documentPos + text_->findBlock(documentPos).blockNumber();
}
