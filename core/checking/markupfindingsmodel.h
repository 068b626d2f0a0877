#pragma once
// The markup findings of a document as a table: kind, line, column, message
// and the text of the line. Each finding keeps pointing at its place while
// the document is edited.

#include "core/checking/markupfinding.h"

#include <QAbstractTableModel>

#include <vector>

class Document;
struct TextEdit;

class MarkupFindingsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { KindColumn, LineColumn, ColumnColumn, MessageColumn, TextColumn, ColumnCount };

    explicit MarkupFindingsModel(const Document *document, QObject *parent = nullptr);

    // Findings whose text document positions are those of the text now.
    void setFindings(const std::vector<MarkupFinding> &findings);
    void clear();

    int errorCount() const { return errors_; }
    int warningCount() const { return int(entries_.size()) - errors_; }
    // Where the finding of a row points now, in the text document.
    int positionAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Entry {
        MarkupFinding::Severity severity;
        QString message;
        int position;
    };
    // Moves the positions past an edit; one inside replaced text stays
    // within what replaced it.
    void followEdit(const TextEdit &edit);

    const Document *document_;
    std::vector<Entry> entries_;
    int errors_ = 0;
};
