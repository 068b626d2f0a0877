/*
 * Three lists for walking to a file: a volume, a folder on it, a file in that folder. None refers
 * to another; each reports a choice by a signal and is set through its own method, so the owner
 * passes the path along. DriveListBox::selectDriveOf and FileListBox::setPath give no such notice,
 * while DirListBox::setPath emits pathChanged on every success, even for the folder already shown.
 */
#include "wizards/folderlists.h"

#include "core/wizards/folderbrowsing.h"

#include <QDir>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStorageInfo>

DriveListBox::DriveListBox(QWidget *parent)
    : QComboBox(parent)
{
    for (const QString &root : volumeRoots())
        addItem(QDir::toNativeSeparators(root), root);
    // activated comes only of the user's choice, not of setCurrentIndex, so selectDriveOf does not
    // lead to choose().
    connect(this, &QComboBox::activated, this, &DriveListBox::choose);
}

void DriveListBox::selectDriveOf(const QString &path)
{
    const QString root = QStorageInfo(path).rootPath();
    currentFolders_.insert(root, path);
    const int index = findData(root);
    if (index >= 0)
        setCurrentIndex(index);
    // A root missing from the list leaves the selection as it was, so selected_ is read back from
    // the box rather than taken from index.
    selected_ = currentIndex();
}

void DriveListBox::choose(int index)
{
    // The volume chosen again is no change.
    if (index == selected_)
        return;
    selected_ = index;
    const QString root = itemData(index).toString();
    // With /mnt/usb as a root that has no entry yet, the signal carries /mnt/usb itself; after
    // selectDriveOf("/mnt/usb/pics") it carries that folder.
    emit driveChanged(currentFolders_.value(root, root));
}

DirListBox::DirListBox(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(12);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        setPath(item->data(0, Qt::UserRole).toString());
    });
}

bool DirListBox::setPath(const QString &path)
{
    const QString folder = reachableFolder(path);
    if (folder.isEmpty())
        return false;
    path_ = folder;
    clear();
    const QIcon icon = QFileIconProvider().icon(QFileIconProvider::Folder);
    // Holds the last item at each depth of the open branch, so a parent must come before its
    // children. For depths 0, 1, 2, 2 the second 2 replaces the first and hangs from the same item
    // at 1; a return to depth 1 drops the deeper one.
    QList<QTreeWidgetItem *> lastAtDepth;
    for (const FolderEntry &entry : folderEntries(folder)) {
        auto *item = entry.depth == 0 ? new QTreeWidgetItem(this)
                                      : new QTreeWidgetItem(lastAtDepth.at(entry.depth - 1));
        item->setText(0, entry.label);
        item->setIcon(0, icon);
        item->setData(0, Qt::UserRole, entry.path);
        lastAtDepth.resize(entry.depth + 1);
        lastAtDepth[entry.depth] = item;
        if (entry.path == folder)
            setCurrentItem(item);
    }
    expandAll();
    emit pathChanged(path_);
    return true;
}

void DirListBox::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        // The slot connected in the constructor runs setPath, which on success deletes this item,
        // so nothing here may touch it afterwards. The key stays accepted and does not go on to
        // the dialog's default button.
        emit itemActivated(currentItem(), 0);
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void DirListBox::drawBranches(QPainter *, const QRect &, const QModelIndex &) const
{
    // The folders stand open by their indentation alone, with no expand marks.
}

FileListBox::FileListBox(const QString &pattern, QWidget *parent)
    : QListWidget(parent)
    , pattern_(pattern)
{
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            emit fileSelected(item(row)->text());
    });
}

void FileListBox::setPath(const QString &path)
{
    path_ = path;
    // Keeps the refill from raising fileSelected; a follower learns that the selection is gone
    // from currentName(), which is then empty.
    QSignalBlocker blocker(this);
    clear();
    addItems(matchingFiles(path, pattern_));
    setCurrentRow(-1);
}

QString FileListBox::currentName() const
{
    const QListWidgetItem *item = currentItem();
    return item ? item->text() : QString();
}
