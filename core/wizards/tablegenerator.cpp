/*
 * Turns typed settings into an empty HTML table, with a piece for each tag line or cell. A number
 * is read only once the table needs it: rows first, then height and columns if there is a row,
 * then width if there is a column. The first field that cannot be used ends the work, and its
 * error is returned without pieces.
 */
#include "core/wizards/tablegenerator.h"

#include <QLocale>

#include <cmath>

namespace {

// A finite number in the user's notation, blanks around it allowed.
std::optional<double> readNumber(const QString &text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A total divided by a count, rounded down, as a whole number.
QString share(double total, double count)
{
    // 100 shared among 3 gives 33. Adding 0.0 turns a negative zero into a plain one, so no minus
    // sign is printed. The count must not be 0; both callers check that it is at least 1.
    return QString::number(std::floor(total / count) + 0.0, 'f', 0);
}

// Reads the fields in the order the generation needs them and keeps the
// first one that fails.
class FieldReader
{
public:
    std::optional<double> number(TableField field, const QString &text)
    {
        const std::optional<double> value = readNumber(text);
        if (!value)
            error_ = TableFieldError{field};
        return value;
    }

    std::optional<double> count(TableField field, const QString &text, double maxCount)
    {
        const std::optional<double> value = number(field, text);
        // The maximum itself passes. There is no lower limit here, as a count below 1 simply
        // yields no rows or cells.
        if (value && *value > maxCount) {
            error_ = TableFieldError{field, maxCount};
            return std::nullopt;
        }
        return value;
    }

    // For use right after a read came back empty, when error_ is set.
    TableGeneration failure() const { return {{}, error_}; }

private:
    std::optional<TableFieldError> error_;
};

} // namespace

TableGeneration generateTable(const TableSettings &settings)
{
    QStringList pieces;
    pieces << QStringLiteral("<table border=\"") + settings.border + QStringLiteral("\" align=\"")
            + settings.align + QStringLiteral("\" width=\"") + settings.width
            + QStringLiteral("%\" >\r\n");

    FieldReader reader;
    const std::optional<double> rows = reader.count(TableField::Rows, settings.rows, maxTableRows);
    if (!rows)
        return reader.failure();
    // With 0 rows the other numbers are not read, so an unreadable height does no harm and only
    // the outer tags come out.
    if (*rows >= 1) {
        const std::optional<double> height = reader.number(TableField::Height, settings.height);
        if (!height)
            return reader.failure();
        const std::optional<double> columns = reader.count(TableField::Columns, settings.columns,
                                                            maxTableColumns);
        if (!columns)
            return reader.failure();
        QString cell;
        if (*columns >= 1) {
            const std::optional<double> width = reader.number(TableField::Width, settings.width);
            if (!width)
                return reader.failure();
            cell = QStringLiteral("<td width=\"") + share(*width, *columns)
                + QStringLiteral("%\" >&nbsp;</td>\r\n");
        }
        const QString rowOpening =
            QStringLiteral("<tr height=\"") + share(*height, *rows) + QStringLiteral("%\">\r\n");
        // Counting up from 1 drops a fraction: 2.5 rows give two passes, while share() divided by
        // 2.5, so a height of 100 gives 40 each.
        for (double row = 1; row <= *rows; ++row) {
            pieces << rowOpening;
            for (double column = 1; column <= *columns; ++column)
                pieces << cell;
            pieces << QStringLiteral("</tr>\r\n");
        }
    }
    pieces << QStringLiteral("</table>");
    return {pieces, std::nullopt};
}
