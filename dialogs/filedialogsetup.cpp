#include "dialogs/filedialogsetup.h"

#include "core/document/sizetext.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

#include <algorithm>

namespace {

// Icons and types by name only: reading a file to guess its type can block
// for good (a file of /proc) or take long (a slow drive).
class NameOnlyIconProvider final : public QFileIconProvider
{
public:
    NameOnlyIconProvider()
        : file_(QFileIconProvider::icon(File))
        , folder_(QFileIconProvider::icon(Folder))
        , drive_(QFileIconProvider::icon(Drive))
    {
    }

    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }

    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isRoot())
            return drive_;
        return info.isDir() ? folder_ : file_;
    }

    QString type(const QFileInfo &info) const override
    {
        if (!info.isFile() || info.isRoot())
            return QFileIconProvider::type(info); // folders, drives and links: no reading
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("Файл")
                                : QStringLiteral("Файл %1").arg(suffix.toUpper());
    }

private:
    // Made once on the interface thread; the model asks from its own thread.
    QIcon file_;
    QIcon folder_;
    QIcon drive_;
};

NameOnlyIconProvider &iconProvider()
{
    static NameOnlyIconProvider provider;
    return provider;
}

const QLocale &russianLocale()
{
    static const QLocale russian(QLocale::Russian, QLocale::Russia);
    return russian;
}

// Qt's name filters for pairs of descriptions and patterns.
QStringList nameFilters(const QString &filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        result << parts.at(i) + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
                      + QLatin1Char(')');
    }
    return result;
}

// The file system model as it is, but sizes and dates in Russian: the model
// writes them for the system's locale, which may be any.
class RussianColumns final : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        enum Column { Size = 1, Modified = 3 };
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        const int column = index.column();
        if (role != Qt::DisplayRole || !files || (column != Size && column != Modified))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (column == Modified)
            return russianLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        return files->isDir(source) ? QString() : sizeText(files->size(source));
    }
};

} // namespace

namespace FileDialogSetup {

void prepare(QFileDialog &dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&iconProvider());
    dialog.setProxyModel(new RussianColumns(&dialog));
    // The detail columns as wide as what they show, so that nothing is cut,
    // in a dialog wide enough to show them.
    dialog.resize(std::max(dialog.width(), 760), dialog.height());
    if (auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        for (int column = 1; column < details->header()->count(); ++column)
            details->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

QStringList setFilter(QFileDialog &dialog, const QString &filter)
{
    const QStringList filters = nameFilters(filter);
    if (filters.isEmpty())
        return filters;
    // The dialog shows what stands before the last pattern list: the description.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    return filters;
}

qsizetype selectedFilter(const QFileDialog &dialog, const QStringList &filters)
{
    const QString selected = dialog.selectedNameFilter();
    for (qsizetype i = 0; i < filters.size(); ++i) {
        const QString &filter = filters.at(i);
        const QString description = filter.left(filter.lastIndexOf(QStringLiteral(" ("))).trimmed();
        if (selected == filter || selected == description)
            return i;
    }
    return -1;
}

} // namespace FileDialogSetup
