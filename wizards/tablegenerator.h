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
    bool tooLarge = false; // a number, but a count above maxTableCount
};

struct TableGeneration {
    QStringList pieces; // empty when there is an error
    std::optional<TableFieldError> error;
};

// The most rows, or cells in a row, that one table may have.
constexpr double maxTableCount = 1000;

TableGeneration generateTable(const TableSettings &settings);
