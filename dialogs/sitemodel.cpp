/*
 * Narrows a file system model to the kinds of file a site is made of and gives them their icons
 * and tooltips. The kind comes from SiteFiles, by file name, both for the filter and for the
 * icons. Tooltips are made on demand in data(); the other roles go to QFileSystemModel.
 */
#include "dialogs/sitemodel.h"

#include "core/document/sizetext.h"
#include "core/site/sitefiles.h"

#include <QAbstractFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QUrl>

namespace {

// The largest side of a picture shown in a tooltip, in pixels.
constexpr int shownSide = 160;

class SiteIcons : public QAbstractFileIconProvider
{
public:
    QIcon icon(IconType type) const override
    {
        return type == Folder ? iconOf(QStringLiteral("folder")) : QAbstractFileIconProvider::icon(type);
    }
    QIcon icon(const QFileInfo &info) const override
    {
        // Folders come first because kindOf() looks only at the name, and a folder may be named
        // like a page.
        if (info.isDir())
            return iconOf(QStringLiteral("folder"));
        switch (SiteFiles::kindOf(info.fileName())) {
        case SiteFileKind::Page:
            return iconOf(QStringLiteral("page"));
        case SiteFileKind::Picture:
            return iconOf(QStringLiteral("picture"));
        case SiteFileKind::StyleSheet:
            return iconOf(QStringLiteral("style"));
        case SiteFileKind::Script:
            return iconOf(QStringLiteral("script"));
        default:
            return {};
        }
    }

private:
    static QIcon iconOf(const QString &name) { return QIcon(QStringLiteral(":/icons/site-%1.svg").arg(name)); }
};

} // namespace

SiteModel::SiteModel(QObject *parent)
    : QFileSystemModel(parent)
{
    setObjectName(QStringLiteral("siteModel"));
    setIconProvider(new SiteIcons);
    // AllDirs exempts folders from the name filters below; without it folders whose names match no
    // pattern would vanish, along with the files in them.
    setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    setNameFilters(SiteFiles::patterns({SiteFileKind::Page, SiteFileKind::Picture, SiteFileKind::StyleSheet,
                                        SiteFileKind::Script}));
    // Files that match no pattern are hidden, not shown greyed out.
    setNameFilterDisables(false);
    setReadOnly(true);
}

QVariant SiteModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::ToolTipRole && index.column() == 0) {
        const QString path = filePath(index);
        if (!isDir(index) && SiteFiles::kindOf(fileName(index)) == SiteFileKind::Picture)
            return pictureToolTip(path);
        return QDir::toNativeSeparators(path);
    }
    return QFileSystemModel::data(index, role);
}

QString SiteModel::pictureToolTip(const QString &path) const
{
    // The tooltip is rich text, so a name with & or < must be escaped to appear as it is.
    const QString name = QFileInfo(path).fileName().toHtmlEscaped();
    const QString bytes = sizeText(QFileInfo(path).size());
    QImageReader reader(path);
    const QSize size = reader.size();
    // The size is asked of the reader without loading the picture here. When it cannot be told,
    // the tooltip gives only the name and the bytes.
    if (!size.isValid())
        return QStringLiteral("%1<br>%2, размер в пикселях не читается").arg(name, bytes);
    // Scales down only, keeping the proportions: 800 × 600 is shown as 160 × 120 and 400 × 1000 as
    // 64 × 160, while 100 × 50 stays. The text below the picture gives the real size.
    const QSize shown = size.width() > shownSide || size.height() > shownSide
                            ? size.scaled(shownSide, shownSide, Qt::KeepAspectRatio)
                            : size;
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\"><br>%4<br>%5 × %6 пикселей, %7")
        .arg(QUrl::fromLocalFile(path).toString().toHtmlEscaped())
        .arg(shown.width())
        .arg(shown.height())
        .arg(name)
        .arg(size.width())
        .arg(size.height())
        .arg(bytes);
}
