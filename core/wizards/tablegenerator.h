#pragma once
// Builds the pieces of the table wizard's empty table; numbers are read in
// the user's locale, and nothing is built while a field it needs is not one.

#include <QString>
#include <QStringList>

#include <optional>

struct TableSettings {
    QString rows;
    QString columns;
    QString align;
    QString border;
    QString height; // percent, shared out among the rows
    QString width;  // percent, shared out among the cells of a row
};

enum class TableField { Rows, Columns, Height, Width };

struct TableFieldError {
    TableField field;
    double maxCount = 0; // the count it exceeds; 0 when the field is not a number
};

struct TableGeneration {
    QStringList pieces; // empty when there is an error
    std::optional<TableFieldError> error;
};

// The largest table, so that a mistyped count cannot swamp the document.
constexpr double maxTableRows = 1000;
constexpr double maxTableColumns = 100;

TableGeneration generateTable(const TableSettings &settings);
