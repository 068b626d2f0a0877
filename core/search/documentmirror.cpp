#include "core/search/documentmirror.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

// Larger changes are fetched again whole on the next read.
constexpr int largestFollowedChange = 1 << 16;

} // namespace

DocumentMirror::DocumentMirror(QTextDocument *document, QObject *parent)
    : QObject(parent)
    , document_(document)
{
    connect(document, &QTextDocument::contentsChange, this, &DocumentMirror::onContentsChange);
}

std::pair<QStringView, QStringView> DocumentMirror::parts()
{
    if (!inStep_) {
        QString raw = document_->toRawText();
        raw.append(QChar::ParagraphSeparator);
        units_.assign(std::move(raw));
        inStep_ = true;
    }
    // Leave out the final block break, which is not part of the text.
    auto [before, after] = units_.parts();
    if (after.isEmpty())
        before.chop(1);
    else
        after.chop(1);
    return {before, after};
}

void DocumentMirror::onContentsChange(int pos, int removed, int added)
{
    if (!inStep_)
        return;
    const qsizetype length = document_->characterCount();
    if (added > largestFollowedChange || removed > largestFollowedChange || pos < 0
        || pos + removed > units_.size() || pos + added > length) {
        dropCopy();
        return;
    }
    // The final block break cannot be selected; it is always U+2029.
    const int selectable = std::min<int>(pos + added, int(length) - 1);
    QString inserted;
    if (selectable > pos) {
        QTextCursor cursor(document_);
        cursor.setPosition(pos);
        cursor.setPosition(selectable, QTextCursor::KeepAnchor);
        inserted = cursor.selectedText();
    }
    if (pos + added > selectable)
        inserted += QChar::ParagraphSeparator;
    units_.replace(pos, removed, inserted);
    if (units_.size() != length)
        dropCopy();
}

void DocumentMirror::dropCopy()
{
    inStep_ = false;
    units_.assign(QString());
}
