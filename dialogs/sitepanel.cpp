/*
 * Shows a site folder as a tree, or a hint while no folder is set, and emits fileChosen for the
 * file the user picks. setFolder() only records the folder and switches between tree and hint;
 * showFolder() hands it to the model, at once when the panel is visible and otherwise from
 * showEvent(). A double click and the Enter key, caught by the event filter, both end in choose().
 */
#include "dialogs/sitepanel.h"

#include "core/site/sitefiles.h"
#include "dialogs/sitemodel.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

SitePanel::SitePanel(QWidget *parent)
    : QFrame(parent)
    , model_(new SiteModel(this))
    , close_(new QToolButton(this))
    , tree_(new QTreeView(this))
    , caption_(new QLabel(this))
    , hint_(new QLabel(QStringLiteral("Откройте страницу или выберите папку сайта: Файл → «Открыть папку сайта…»."), this))
{
    setObjectName(QStringLiteral("SitePanel"));
    setAccessibleName(QStringLiteral("Панель сайта"));
    setFrameShape(QFrame::StyledPanel);

    caption_->setObjectName(QStringLiteral("lblSiteFolder"));
    // A folder name that looks like markup is shown literally.
    caption_->setTextFormat(Qt::PlainText);
    close_->setObjectName(QStringLiteral("cmdCloseSite"));
    close_->setText(QStringLiteral("×"));
    close_->setToolTip(QStringLiteral("Закрыть"));
    close_->setAccessibleName(QStringLiteral("Закрыть панель сайта"));
    close_->setAutoRaise(true);
    // Only this button emits closed; hiding the panel from code does not.
    connect(close_, &QToolButton::clicked, this, [this] {
        hide();
        emit closed();
    });

    hint_->setObjectName(QStringLiteral("lblSiteHint"));
    hint_->setWordWrap(true);
    hint_->setMargin(6);
    hint_->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    tree_->setObjectName(QStringLiteral("treeSite"));
    tree_->setAccessibleName(QStringLiteral("Файлы сайта"));
    tree_->setModel(model_);
    // The file system model also has columns for size, type and date; only the name stays.
    for (int column = 1; column < model_->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->setHeaderHidden(true);
    tree_->setUniformRowHeights(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setDragEnabled(true);
    // Files can be dragged out of the tree, but nothing can be dropped into it.
    tree_->setDragDropMode(QAbstractItemView::DragOnly);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The column and order are set first, because enabling sorting sorts at once by whatever is
    // set.
    tree_->sortByColumn(0, Qt::AscendingOrder);
    tree_->setSortingEnabled(true);
    tree_->installEventFilter(this);
    connect(tree_, &QTreeView::doubleClicked, this, &SitePanel::choose);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(4, 0, 0, 0);
    top->addWidget(caption_, 1);
    top->addWidget(close_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(hint_, 1);
    layout->addWidget(tree_, 1);
    // Brings the tree, the hint and the caption into the state without a folder.
    setFolder({});
}

QWidgetList SitePanel::focusOrder() const
{
    return {close_, tree_};
}

void SitePanel::setFolder(const QString &folder)
{
    // The same folder again changes nothing. An empty one always passes, since folder_ starts out
    // empty and the constructor's call must still set up the hint.
    if (folder == folder_ && !folder.isEmpty())
        return;
    folder_ = folder;
    const bool known = !folder.isEmpty();
    tree_->setVisible(known);
    hint_->setVisible(!known);
    // The caption has only the last part of the path, "site" for "/work/site"; the tooltip has the
    // whole.
    caption_->setText(known ? QDir(folder).dirName() : QStringLiteral("Сайт"));
    caption_->setToolTip(QDir::toNativeSeparators(folder));
    if (isVisible())
        showFolder();
}

// The folder is read, and watched, only while the panel is shown.
void SitePanel::showFolder()
{
    // Showing the panel again with the same folder leaves the model as it is. The index returned
    // by setRootPath() must become the root of the view, or the tree would not start at the
    // folder.
    if (!folder_.isEmpty() && model_->rootPath() != folder_)
        tree_->setRootIndex(model_->setRootPath(folder_));
}

void SitePanel::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    showFolder();
}

// Pages, style sheets and scripts are asked for. A folder, a picture or an invalid index does
// nothing.
void SitePanel::choose(const QModelIndex &index)
{
    if (!index.isValid() || model_->isDir(index))
        return;
    switch (SiteFiles::kindOf(model_->fileName(index))) {
    case SiteFileKind::Page:
    case SiteFileKind::StyleSheet:
    case SiteFileKind::Script:
        emit fileChosen(model_->filePath(index));
        break;
    default:
        break;
    }
}

bool SitePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tree_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // On a file the key is consumed here, even for a picture, where choose() does nothing. On
        // a folder it goes on to the tree.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !model_->isDir(tree_->currentIndex())) {
            choose(tree_->currentIndex());
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
