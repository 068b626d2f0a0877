#include "core/document/textmirror.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// Units an edit may add before taking the whole text may be quicker.
constexpr int largeEdit = 1 << 16;

} // namespace

TextMirror::TextMirror(QTextDocument &document)
    : document_(document)
{
}

void TextMirror::assign(QString rawText)
{
    units_.assign(std::move(rawText));
    // Its own string, with room for the first keys typed: the text document
    // may share the one it was given, and the first key would copy it.
    units_.reserve(units_.size() + units_.size() / 8);
}

void TextMirror::expect(qsizetype size)
{
    units_.assign(QString());
    // With room left for the first keys typed, which then move nothing.
    units_.reserve(size + size / 8);
}

void TextMirror::prepend(QStringView units)
{
    units_.prepend(units);
}

void TextMirror::follow(int pos, int removed, int added)
{
    // Positions from the text's length on are the final block break's.
    const int length = document_.characterCount() - 1;
    const int before = int(units_.size());
    if (pos < 0 || pos > before) {
        assign(document_.toRawText());
        return;
    }
    const int removedHere = std::min(removed, before - pos);
    const int addedHere = std::min(added, length - pos);
    // Fetched a piece at a time, an edit of many pieces (a replacement of
    // every match) reads far slower than the whole text copied at once.
    if (addedHere > largeEdit && addedHere > length / 4) {
        assign(document_.toRawText());
        return;
    }
    QString inserted;
    if (addedHere > 0) {
        QTextCursor cursor(&document_);
        cursor.setPosition(pos);
        cursor.setPosition(pos + addedHere, QTextCursor::KeepAnchor);
        inserted = cursor.selectedText();
    }
    units_.replace(pos, removedHere, inserted);
    // Never expected; taken again whole rather than left out of step.
    if (units_.size() != length)
        assign(document_.toRawText());
}

std::pair<QStringView, QStringView> TextMirror::between(qsizetype from, qsizetype to) const
{
    const auto [before, after] = units_.parts();
    from = std::clamp<qsizetype>(from, 0, units_.size());
    to = std::clamp<qsizetype>(to, from, units_.size());
    const qsizetype split = before.size();
    return {before.sliced(std::min(from, split), std::min(to, split) - std::min(from, split)),
            after.sliced(std::max(from, split) - split, std::max(to, split) - std::max(from, split))};
}

QString TextMirror::copy(qsizetype from, qsizetype to) const
{
    const auto [first, second] = between(from, to);
    QString units;
    units.reserve(first.size() + second.size());
    units.append(first);
    units.append(second);
    return units;
}
