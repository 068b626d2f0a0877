/*
 * Keeps a position for each finding and works out line, column and line text from the document
 * whenever a cell is asked for. An edit therefore only has to shift the positions and announce the
 * changed cells. Severity and message stay as they were set until the findings are replaced or
 * cleared.
 */
#include "core/checking/markupfindingsmodel.h"

#include "core/document/document.h"

#include <algorithm>

namespace {

// The longest line text the table shows.
constexpr int shownLineLength = 200;

// Indexed by section in headerData, so the order must follow the Column enum.
const char *const headers[MarkupFindingsModel::ColumnCount] = {
    "Вид", "Строка", "Столбец", "Сообщение", "Текст строки",
};

} // namespace

MarkupFindingsModel::MarkupFindingsModel(const Document *document, QObject *parent)
    : QAbstractTableModel(parent)
    , document_(document)
{
    connect(document, &Document::edited, this, &MarkupFindingsModel::followEdit);
}

// Works inside a model reset, so views drop their old rows. Positions are clamped to 0..rawLength,
// the end itself allowed, and errors are counted here because warningCount subtracts them from the
// total.
void MarkupFindingsModel::setFindings(const std::vector<MarkupFinding> &findings)
{
    beginResetModel();
    entries_.clear();
    entries_.reserve(findings.size());
    errors_ = 0;
    const int end = document_->rawLength();
    for (const MarkupFinding &finding : findings) {
        entries_.push_back({finding.severity, finding.message, std::clamp(finding.position, 0, end)});
        errors_ += finding.severity == MarkupFinding::Severity::Error ? 1 : 0;
    }
    endResetModel();
}

void MarkupFindingsModel::clear()
{
    setFindings({});
}

int MarkupFindingsModel::positionAt(int row) const
{
    return entries_.at(std::size_t(row)).position;
}

void MarkupFindingsModel::followEdit(const TextEdit &edit)
{
    // With no rows, the last index announced below would have row -1.
    if (entries_.empty())
        return;
    const int position = edit.documentPos;
    const int removed = edit.documentRemoved;
    const int added = edit.documentAdded;
    for (Entry &entry : entries_) {
        // Replacing 5 characters at 10 by 2 moves a position of 15 to 12, leaves 12 at 12 and
        // pulls 13 back to 12. An insertion exactly at a finding pushes it along, since nothing is
        // removed and the first test holds.
        if (entry.position >= position + removed)
            entry.position += added - removed;
        else if (entry.position > position)
            entry.position = position + std::min(entry.position - position, added);
    }
    // The kind column is left out because an edit cannot change it.
    emit dataChanged(index(0, LineColumn), index(rowCount() - 1, TextColumn));
}

int MarkupFindingsModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(entries_.size());
}

int MarkupFindingsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MarkupFindingsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const Entry &entry = entries_.at(std::size_t(index.row()));
    const int line = document_->lineAt(entry.position);
    switch (index.column()) {
    case KindColumn:
        return entry.severity == MarkupFinding::Severity::Error ? QStringLiteral("Ошибка")
                                                                : QStringLiteral("Предупреждение");
    case LineColumn:
        return line + 1;
    case ColumnColumn:
        // Both ends are converted before subtracting, so the column is counted in text positions,
        // not in the raw ones stored; + 1 makes it start from 1.
        return document_->toTextPosition(entry.position) - document_->toTextPosition(document_->lineStart(line)) + 1;
    case MessageColumn:
        return entry.message;
    case TextColumn:
        return document_->lineText(line, shownLineLength).trimmed();
    default:
        return {};
    }
}

QVariant MarkupFindingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(headers[section]);
}
