/*
 * Builds the list the user confirms before a replacement, one ticked row for each file, and
 * reports which rows stay ticked. The rows themselves hold the state: the constructor stores the
 * full path and the match count in each item, and showTotal() and chosen() both read them back
 * from there. A change of a tick refreshes the total and enables or disables the Replace button.
 * The dialog changes no file; its caller asks chosen() once exec() has returned Accepted.
 */
#include "dialogs/replaceconfirmation.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum Column { FileColumn, CountColumn, NoteColumn };
// Both roles sit on the item in FileColumn, beside the tick. The texts shown are for reading only:
// the path there is relative to the folder, so it could not serve to find the file.
constexpr int PathRole = Qt::UserRole;
constexpr int CountRole = Qt::UserRole + 1;

} // namespace

ReplaceConfirmation::ReplaceConfirmation(const QString &folder, const std::vector<File> &files, QWidget *parent)
    : QDialog(parent)
    , list_(new QTreeWidget(this))
    , total_(new QLabel(this))
{
    setObjectName(QStringLiteral("ReplaceConfirmation"));
    setWindowTitle(QStringLiteral("Заменить во всех"));

    auto *label = new QLabel(QStringLiteral("Будут изменены отмеченные файлы. Прежнее содержимое закрытых файлов "
                                            "сохранится в резервных копиях, открытые изменятся в своих окнах "
                                            "(их замену можно отменить там)."),
                             this);
    label->setWordWrap(true);
    label->setBuddy(list_);
    total_->setObjectName(QStringLiteral("lblReplaceTotal"));

    list_->setObjectName(QStringLiteral("replacedFiles"));
    list_->setAccessibleName(QStringLiteral("Файлы и число замен"));
    list_->setColumnCount(3);
    list_->setHeaderLabels({QStringLiteral("Файл"), QStringLiteral("Замен"), QStringLiteral("Где")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAlternatingRowColors(true);
    list_->header()->setStretchLastSection(true);
    list_->setColumnWidth(FileColumn, 360);
    list_->setColumnWidth(CountColumn, 70);
    const QDir base(folder);
    QList<QTreeWidgetItem *> items;
    for (const File &file : files) {
        auto *item = new QTreeWidgetItem;
        item->setText(FileColumn, QDir::toNativeSeparators(base.relativeFilePath(file.path)));
        item->setToolTip(FileColumn, QDir::toNativeSeparators(file.path));
        item->setText(CountColumn, QString::number(file.count));
        item->setTextAlignment(CountColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(NoteColumn, file.open ? QStringLiteral("открыт в окне") : QStringLiteral("файл"));
        item->setData(FileColumn, PathRole, file.path);
        // Kept as a number of 64 bits, which showTotal() reads with toLongLong(), so the sum never
        // depends on parsing the text of CountColumn.
        item->setData(FileColumn, CountRole, qlonglong(file.count));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(FileColumn, Qt::Checked);
        items << item;
    }
    // The items are made without a parent and added in one go; from here on the tree owns them.
    list_->addTopLevelItems(items);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *replace = buttons->addButton(QStringLiteral("Заменить"), QDialogButtonBox::AcceptRole);
    replace->setObjectName(QStringLiteral("replaceButton"));
    replace->setDefault(true);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected only after the rows are filled, so filling them does not run this for each item;
    // showTotal() is called once by hand below instead. With no row ticked the button is disabled,
    // and ticking one enables it again.
    connect(list_, &QTreeWidget::itemChanged, this, [this, replace] {
        showTotal();
        replace->setEnabled(!chosen().isEmpty());
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list_, 1);
    layout->addWidget(total_);
    layout->addWidget(buttons);
    showTotal();
    resize(620, 420);
    list_->setFocus();
}

// Adds up the ticked rows afresh each time. With files of 3 and 5 matches it shows 8 in 2 files;
// with the second one unticked, 3 in 1.
void ReplaceConfirmation::showTotal()
{
    qsizetype matches = 0;
    int files = 0;
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list_->topLevelItem(row);
        if (item->checkState(FileColumn) == Qt::Checked) {
            matches += item->data(FileColumn, CountRole).toLongLong();
            ++files;
        }
    }
    total_->setText(QStringLiteral("Замен: %1, в файлах: %2.").arg(matches).arg(files));
}

// Gives the paths exactly as they came in File::path, in the order of the rows, so the caller can
// compare them with its own strings.
QStringList ReplaceConfirmation::chosen() const
{
    QStringList paths;
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list_->topLevelItem(row);
        if (item->checkState(FileColumn) == Qt::Checked)
            paths << item->data(FileColumn, PathRole).toString();
    }
    return paths;
}
