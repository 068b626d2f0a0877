/*
 * Builds a captioned table over a findings model owned elsewhere and turns the user's pick into a
 * document position. A double click and the Enter keys both end in one slot, which asks the model
 * for the row's position and passes it on as a signal. The panel does not move the caret itself,
 * and its close button hides it rather than destroying it.
 */
#include "dialogs/markuppanel.h"

#include "core/checking/markupfindingsmodel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The widest text each column but the last is made for, beside its caption.
struct ColumnWidth {
    MarkupFindingsModel::Column column;
    const char *widest;
};
// The samples are UTF-8 bytes, so they are decoded with fromUtf8 before being measured. A longer
// text in a cell does not widen its column.
constexpr ColumnWidth columnWidths[] = {
    {MarkupFindingsModel::KindColumn, "Предупреждение"},
    {MarkupFindingsModel::LineColumn, "99999"},
    {MarkupFindingsModel::ColumnColumn, "9999"},
    {MarkupFindingsModel::MessageColumn, "<table>: нестандартное значение «center» атрибута"},
};
// Room around a cell's text, in pixels.
constexpr int cellPadding = 12;

} // namespace

MarkupPanel::MarkupPanel(MarkupFindingsModel *model, QWidget *parent)
    : QFrame(parent)
    , model_(model)
    , list_(new QTableView(this))
{
    setObjectName(QStringLiteral("MarkupPanel"));
    setFrameShape(QFrame::StyledPanel);

    auto *caption = new QLabel(QStringLiteral("Проверка разметки"), this);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("cmdCloseMarkup"));
    close->setText(QStringLiteral("×"));
    close->setToolTip(QStringLiteral("Закрыть"));
    close->setAccessibleName(close->toolTip());
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, [this] {
        hide();
        emit closed();
    });

    list_->setObjectName(QStringLiteral("lstMarkup"));
    list_->setAccessibleName(caption->text());
    // The model has to be set before the widths below, because the header has no sections to size
    // until it knows the columns.
    list_->setModel(model);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setWordWrap(false);
    list_->setAlternatingRowColors(true);
    list_->verticalHeader()->hide();
    // Rows of one height, so that a long list costs nothing to measure.
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    list_->horizontalHeader()->setStretchLastSection(true);
    for (const ColumnWidth &width : columnWidths) {
        const int text = list_->fontMetrics().horizontalAdvance(QString::fromUtf8(width.widest)) + cellPadding;
        // The caption wins when it is wider than the sample, so a column of short numbers still
        // shows its whole heading.
        list_->setColumnWidth(width.column, std::max(text, list_->horizontalHeader()->sectionSizeHint(width.column)));
    }
    list_->installEventFilter(this);
    connect(list_, &QTableView::doubleClicked, this, &MarkupPanel::choose);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(4, 0, 0, 0);
    top->addWidget(caption);
    top->addStretch();
    top->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(list_);
}

// An invalid index, as when Enter is pressed with no current row, emits nothing. The view's row
// goes straight to the model, so a sorting proxy between them would need its rows mapped back
// here.
void MarkupPanel::choose(const QModelIndex &index)
{
    if (index.isValid())
        emit placeChosen(model_->positionAt(index.row()));
}

bool MarkupPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true keeps the
        // press from the table's own handling.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose(list_->currentIndex());
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
