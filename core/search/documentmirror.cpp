#include "core/search/documentmirror.h"

#include "core/document/document.h"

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

DocumentMirror::DocumentMirror(const Document *document, QObject *parent)
    : DocumentMirror(document->textDocument(), parent)
{
    connect(document, &Document::replaced, this, [this](const QString &rawText) {
        units_.assign(rawText);
        inStep_ = true;
    });
}

std::pair<QStringView, QStringView> DocumentMirror::parts()
{
    if (!inStep_) {
        // The raw text is the one copy: the final block break, which is not
        // part of the text, is left out rather than appended.
        units_.assign(document_->toRawText());
        inStep_ = true;
    }
    return units_.parts();
}

void DocumentMirror::onContentsChange(int pos, int removed, int added)
{
    if (!inStep_)
        return;
    // Positions from the text's length on are the final block break's.
    const int length = document_->characterCount() - 1;
    const int before = int(units_.size());
    if (added > largestFollowedChange || removed > largestFollowedChange || pos < 0 || pos > before) {
        dropCopy();
        return;
    }
    const int removedHere = std::min(removed, before - pos);
    const int addedHere = std::min(added, length - pos);
    QString inserted;
    if (addedHere > 0) {
        QTextCursor cursor(document_);
        cursor.setPosition(pos);
        cursor.setPosition(pos + addedHere, QTextCursor::KeepAnchor);
        inserted = cursor.selectedText();
    }
    units_.replace(pos, removedHere, inserted);
    if (units_.size() != length)
        dropCopy();
}
void DocumentMirror::dropCopy()
{
    inStep_ = false;
    units_.assign(QString());
}
