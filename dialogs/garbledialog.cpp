/*
 * Lists the repairs in a tree with a tick box on each row, and hands back those still ticked. The
 * dialog changes no text itself: the caller runs it and then asks for the chosen ones. Rows and
 * stored repairs are matched by position alone, so the list must keep the order in which it was
 * filled.
 */
#include "dialogs/garbledialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order of the header labels below; the tick box stands in the first column.
enum Column { WasColumn, BecomesColumn, HowColumn };

// A piece as one line: its line breaks cannot be in it, tabs are shown so.
QString shown(const QString &text)
{
    QString line = text;
    return line.replace(u'\t', u'→');
}

} // namespace

// The repairs are copied, so chosen() does not depend on the caller's list staying alive.
GarbleDialog::GarbleDialog(const std::vector<GarbledText::Repair> &repairs, QWidget *parent)
    : QDialog(parent)
    , repairs_(repairs)
    , list_(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("GarbleDialog"));
    setWindowTitle(QStringLiteral("Исправить кодировку текста"));

    auto *label = new QLabel(QStringLiteral("Найден текст, прочитанный в неверной кодировке (%1). "
                                            "Отмеченное будет исправлено одним шагом отмены.")
                                 .arg(repairs.size()),
                             this);
    label->setWordWrap(true);
    label->setBuddy(list_);

    list_->setObjectName(QStringLiteral("repairs"));
    list_->setAccessibleName(QStringLiteral("Найденный текст и его исправление"));
    list_->setColumnCount(3);
    list_->setHeaderLabels({QStringLiteral("Было"), QStringLiteral("Станет"), QStringLiteral("Как был прочитан")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAlternatingRowColors(true);
    list_->header()->setStretchLastSection(true);
    list_->setColumnWidth(WasColumn, 260);
    list_->setColumnWidth(BecomesColumn, 260);
    // Row k shows repair k. Sorting the list or leaving a repair out here would make chosen()
    // return the wrong ones.
    for (const GarbledText::Repair &repair : repairs) {
        auto *item = new QTreeWidgetItem(list_);
        item->setText(WasColumn, shown(repair.was));
        item->setText(BecomesColumn, shown(repair.text));
        item->setText(HowColumn, repair.how);
        // The row shows tabs as arrows; the tooltip has the text as it will be put in.
        item->setToolTip(BecomesColumn, repair.text);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Everything starts ticked, so accepting at once takes every repair.
        item->setCheckState(WasColumn, Qt::Checked);
    }
    list_->setCurrentItem(list_->topLevelItem(0));

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *repair = buttons->addButton(QStringLiteral("Исправить"), QDialogButtonBox::AcceptRole);
    repair->setObjectName(QStringLiteral("repairButton"));
    repair->setDefault(true);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The list is already filled when its changes are connected below, so only later ones, such as
    // the user's ticks, reach the button.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Nothing ticked, nothing to put in.
    connect(list_, &QTreeWidget::itemChanged, this, [this, repair] { repair->setEnabled(!chosen().empty()); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    resize(820, 360);
    // With the focus here, the space bar switches the tick of the current row straight away.
    list_->setFocus();
}

// Reads the ticks anew at each call and keeps the order of the list: of three repairs with the
// middle one unticked, it returns the first and the third.
std::vector<GarbledText::Repair> GarbleDialog::chosen() const
{
    std::vector<GarbledText::Repair> kept;
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        if (list_->topLevelItem(row)->checkState(WasColumn) == Qt::Checked)
            kept.push_back(repairs_[std::size_t(row)]);
    }
    return kept;
}
