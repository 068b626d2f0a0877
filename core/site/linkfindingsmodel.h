#pragma once
// The link audit's findings for a view: the files that have some, each
// with its findings by line (the address, what is wrong, the fix), and a
// tick for each fix that is certain.

#include "core/site/linkaudit.h"

#include <QAbstractItemModel>

#include <vector>

class LinkFindingsModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Column { LineColumn, AddressColumn, MessageColumn, FixColumn, ColumnCount };

    explicit LinkFindingsModel(QObject *parent = nullptr);

    // The files' names are shown from the root; every fix starts ticked.
    void setFindings(const QString &root, std::vector<LinkFinding> findings);
    // The finding of a row; none for a file's row.
    const LinkFinding *findingAt(const QModelIndex &index) const;
    std::vector<LinkFinding> tickedFixes() const;
    qsizetype fixableCount() const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct File {
        QString shownName;
        qsizetype first = 0; // its findings' place in findings_
        qsizetype count = 0;
    };
    QVariant fileData(const File &file, int column, int role) const;
    QVariant findingData(qsizetype finding, int column, int role) const;

    std::vector<LinkFinding> findings_; // by file
    std::vector<bool> ticked_;          // one for each finding
    std::vector<File> files_;
};
