#include "core/search/searchsubject.h"

#include "core/document/document.h"

#include <QTextDocument>

namespace {

// Whether a unit needs more than a copy: a surrogate.
bool isSpecial(char16_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Copies a run without block breaks; surrogates are rare, so a run is first
// checked whole and copied as it is.
void appendRun(QString &out, QStringView run)
{
    bool anySpecial = false;
    for (const QChar c : run)
        anySpecial |= isSpecial(c.unicode());
    const qsizetype from = out.size();
    out += run;
    if (!anySpecial)
        return;
    QChar *units = out.data() + from;
    const qsizetype n = run.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = units[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(units[i + 1].unicode()))
            ++i;
        else if (QChar::isSurrogate(c))
            units[i] = QChar::ReplacementCharacter;
    }
}

} // namespace

SearchSubject::SearchSubject(const Document *document, QObject *parent)
    : QObject(parent)
    , document_(document)
    , mirror_(document)
{
    connect(document->textDocument(), &QTextDocument::contentsChange, this,
            &SearchSubject::onContentsChange);
    connect(document, &Document::formatChanged, this, [this] { current_ = false; });
}

void SearchSubject::onContentsChange(int, int removed, int added)
{
    if (removed > 0 || added > 0)
        current_ = false;
}

QStringView SearchSubject::text()
{
    if (current_)
        return text_;
    // Breaks of more than one kind, or stand-ins: the document knows what
    // each marked character is.
    if (document_->hasMarks()) {
        text_.clear();
        appendRun(text_, document_->text());
        current_ = true;
        return text_;
    }
    const auto [before, after] = mirror_.parts();
    const QString lineBreak = document_->lineBreakText();
    text_.clear();
    text_.reserve(document_->textLength());
    // A pair of a high surrogate at the end of before and a low one at the
    // start of after would read as two lone ones; one piece avoids that.
    if (!before.isEmpty() && !after.isEmpty() && QChar::isHighSurrogate(before.back().unicode())) {
        QString joined = before.toString();
        joined += after;
        appendAsText(text_, joined, lineBreak);
    } else {
        appendAsText(text_, before, lineBreak);
        appendAsText(text_, after, lineBreak);
    }
    current_ = true;
    return text_;
}

void SearchSubject::appendAsText(QString &out, QStringView units, QStringView lineBreak)
{
    for (qsizetype from = 0;;) {
        const qsizetype at = units.indexOf(QChar::ParagraphSeparator, from);
        appendRun(out, units.sliced(from, (at < 0 ? units.size() : at) - from));
        if (at < 0)
            return;
        out += lineBreak;
        from = at + 1;
    }
}
