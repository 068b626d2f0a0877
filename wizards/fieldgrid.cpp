/*
 * Fills a frame with a two-column grid from the top down, labels in column 0 and their fields in
 * column 1. rows_ holds the next free row and each add method takes one, so the order of the calls
 * is the order on screen. The widgets and the layout belong to the frame, so a FieldGrid may be a
 * local that goes once the rows are in.
 */
#include "wizards/fieldgrid.h"

#include "dialogs/dialogparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// An editable list keeps Enter for itself; this passes it on to the window,
// whose default button it presses, as in a text field.
class EnterToWindow : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Returning true keeps the key from the list, and the ignored event then goes on
                // to the parent widgets until it reaches the dialog.
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

FieldGrid::FieldGrid(QWidget *frame)
    : frame_(frame)
    , grid_(new QGridLayout(frame))
{
}

void FieldGrid::addRow(const QString &label, QWidget *field)
{
    const int row = rows_++;
    auto *caption = new QLabel(label, frame_);
    DialogParts::labelField(caption, field);
    grid_->addWidget(caption, row, 0);
    grid_->addWidget(field, row, 1);
}

QLineEdit *FieldGrid::addText(const char *name, const QString &label, const QString &value)
{
    auto *edit = new QLineEdit(value, frame_);
    edit->setObjectName(QLatin1String(name));
    addRow(label, edit);
    return edit;
}

QComboBox *FieldGrid::addCombo(const char *name, const QString &label, const QStringList &items,
                               bool editable)
{
    auto *combo = new QComboBox(frame_);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(editable);
    // The filter is a child of the list and goes with it.
    if (editable)
        combo->installEventFilter(new EnterToWindow(combo));
    combo->addItems(items);
    addRow(label, combo);
    return combo;
}

QCheckBox *FieldGrid::addCheck(const char *name, const QString &caption, bool checked)
{
    auto *check = new QCheckBox(caption, frame_);
    check->setObjectName(QLatin1String(name));
    check->setChecked(checked);
    grid_->addWidget(check, rows_++, 0, 1, 2);
    return check;
}

void FieldGrid::addHint(const QString &text)
{
    auto *hint = new QLabel(text, frame_);
    hint->setAlignment(Qt::AlignCenter);
    grid_->addWidget(hint, rows_++, 0, 1, 2);
}

void FieldGrid::addStretch()
{
    // This empty row is given a stretch factor, so it takes the spare height; it uses up a row
    // number, so a row added later would stand below it.
    grid_->setRowStretch(rows_++, 1);
}
