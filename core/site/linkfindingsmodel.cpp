/*
 * Serves a flat list of link findings to a Qt view as a tree of two levels, files above and their
 * findings below. setFindings cuts the list into runs of one file, and each run keeps where it
 * starts and how long it is. An index carries its level in its internal id, so a finding is found
 * as its run's start plus its row. Ticks lie in a second vector under the same positions as the
 * findings, which is how setData and tickedFixes meet.
 */
#include "core/site/linkfindingsmodel.h"

#include <QDir>

namespace {

// A file's row has no parent; a finding's row keeps its file's row + 1.
constexpr quintptr fileRow = 0;

} // namespace

LinkFindingsModel::LinkFindingsModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

void LinkFindingsModel::setFindings(const QString &root, std::vector<LinkFinding> findings)
{
    // The three vectors change together inside the reset: an index made before it could carry an
    // id past the end of the new files_.
    beginResetModel();
    findings_ = std::move(findings);
    // Findings without a fix are ticked too, so that positions match; tickedFixes leaves them out.
    ticked_.assign(findings_.size(), true);
    files_.clear();
    const QDir base(root);
    // Only neighbours are compared, so the findings must come grouped by file. Paths A, A, B give
    // the runs (first 0, count 2) and (first 2, count 1); A, B, A would show A twice.
    for (qsizetype k = 0; k < qsizetype(findings_.size()); ++k) {
        if (files_.empty() || findings_[std::size_t(k)].file != findings_[std::size_t(files_.back().first)].file)
            files_.push_back({QDir::toNativeSeparators(base.relativeFilePath(findings_[std::size_t(k)].file)), k, 0});
        ++files_.back().count;
    }
    endResetModel();
}

// The pointer goes into findings_ and holds only until the next setFindings.
const LinkFinding *LinkFindingsModel::findingAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() == fileRow)
        return nullptr;
    const File &file = files_[index.internalId() - 1];
    return &findings_[std::size_t(file.first + index.row())];
}

std::vector<LinkFinding> LinkFindingsModel::tickedFixes() const
{
    std::vector<LinkFinding> fixes;
    for (std::size_t k = 0; k < findings_.size(); ++k) {
        if (ticked_[k] && !findings_[k].fix.isEmpty())
            fixes.push_back(findings_[k]);
    }
    return fixes;
}

qsizetype LinkFindingsModel::fixableCount() const
{
    return std::count_if(findings_.begin(), findings_.end(), [](const LinkFinding &f) { return !f.fix.isEmpty(); });
}

QModelIndex LinkFindingsModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= ColumnCount)
        return {};
    if (!parent.isValid())
        return row < int(files_.size()) ? createIndex(row, column, fileRow) : QModelIndex();
    // A finding has a non-zero id and so takes no children, which ends the tree at two levels.
    if (parent.internalId() != fileRow || row >= files_[std::size_t(parent.row())].count)
        return {};
    // The one added keeps the first file's findings apart from fileRow: under file row 0 the id is
    // 1, under row 2 it is 3, and parent() takes the one off again.
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex LinkFindingsModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == fileRow)
        return {};
    return createIndex(int(child.internalId() - 1), 0, fileRow);
}

int LinkFindingsModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(files_.size());
    // Only the first column has children, in step with parent(), which answers with column 0.
    if (parent.internalId() == fileRow && parent.column() == 0)
        return int(files_[std::size_t(parent.row())].count);
    return 0;
}

int LinkFindingsModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant LinkFindingsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.internalId() == fileRow)
        return fileData(files_[std::size_t(index.row())], index.column(), role);
    const File &file = files_[index.internalId() - 1];
    return findingData(file.first + index.row(), index.column(), role);
}

QVariant LinkFindingsModel::fileData(const File &file, int column, int role) const
{
    if (column != LineColumn)
        return {};
    if (role == Qt::DisplayRole)
        return QStringLiteral("%1 (%2)").arg(file.shownName).arg(file.count);
    // Reading the first finding is sound because a run is made only for a finding and so has at
    // least one.
    if (role == Qt::ToolTipRole)
        return QDir::toNativeSeparators(findings_[std::size_t(file.first)].file);
    return {};
}

QVariant LinkFindingsModel::findingData(qsizetype at, int column, int role) const
{
    const LinkFinding &finding = findings_[std::size_t(at)];
    // Cells without a fix fall through to an empty value here, and the view draws no check box for
    // them.
    if (role == Qt::CheckStateRole && column == FixColumn && !finding.fix.isEmpty())
        return ticked_[std::size_t(at)] ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && column == LineColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (column) {
    case LineColumn:
        return finding.link.line;
    case AddressColumn:
        return finding.link.address;
    case MessageColumn:
        return finding.message;
    case FixColumn:
        return finding.fix;
    default:
        return {};
    }
}

bool LinkFindingsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const LinkFinding *finding = findingAt(index);
    if (!finding || role != Qt::CheckStateRole || index.column() != FixColumn || finding->fix.isEmpty())
        return false;
    // The finding's distance from the start of findings_ is its place in ticked_. Anything but
    // Qt::Checked, partly checked included, unticks.
    ticked_[std::size_t(finding - findings_.data())] = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags LinkFindingsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const LinkFinding *finding = findingAt(index);
    if (finding && index.column() == FixColumn && !finding->fix.isEmpty())
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant LinkFindingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The captions stand in the order of the Column enum, and section picks one directly.
    static const char *const captions[] = {"Строка", "Адрес", "Что не так", "Исправление"};
    return QString::fromUtf8(captions[section]);
}
