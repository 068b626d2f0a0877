#include "core/search/searchsubject.h"

#include "core/document/document.h"

#include <algorithm>

namespace {

// Whether a unit needs more than a copy: a surrogate.
bool isSpecial(char16_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Each lone surrogate of the units becomes U+FFFD.
void repairSurrogates(QChar *units, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = units[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(units[i + 1].unicode()))
            ++i;
        else if (QChar::isSurrogate(c))
            units[i] = QChar::ReplacementCharacter;
    }
}

bool anySurrogate(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return isSpecial(c.unicode()); });
}

// Copies a run without block breaks; surrogates are rare, so a run is first
// checked whole and copied as it is.
void appendRun(QString &out, QStringView run)
{
    const qsizetype from = out.size();
    out += run;
    if (anySurrogate(run))
        repairSurrogates(out.data() + from, run.size());
}

// Appends units of the text document (a block break U+2029) as text() has them.
void appendAsText(QString &out, QStringView units, QStringView lineBreak)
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

} // namespace

SearchSubject::SearchSubject(const Document *document, QObject *parent)
    : QObject(parent)
    , document_(document)
{
    const auto changed = [this] { current_ = false; };
    connect(document, &Document::edited, this, changed);
    connect(document, &Document::replaced, this, changed);
    connect(document, &Document::formatChanged, this, changed);
}

QStringView SearchSubject::text()
{
    if (current_)
        return text_;
    // Breaks of more than one kind, or stand-ins: the document knows what
    // each marked character is.
    if (document_->hasMarks()) {
        text_ = searchable(document_->text());
        current_ = true;
        return text_;
    }
    const auto [before, after] = document_->rawParts();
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

QString SearchSubject::searchable(QString text)
{
    if (anySurrogate(text))
        repairSurrogates(text.data(), text.size());
    return text;
}
