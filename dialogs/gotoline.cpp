/*
 * Asks for a line number in a spin box that starts at the current line and takes only lines the
 * text has. The caller runs the dialog and reads the number once it is accepted.
 */
#include "dialogs/gotoline.h"

#include "dialogs/dialogparts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

GoToLine::GoToLine(int currentLine, int lineCount, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , number_(new QSpinBox(this))
{
    setObjectName(QStringLiteral("GoToLine"));
    setWindowTitle(QStringLiteral("Перейти к строке"));
    number_->setObjectName(QStringLiteral("lineNumber"));
    // An empty count still gives the range 1 to 1. The range comes before the value, which would
    // otherwise be cut to the spin box's default limit of 99.
    number_->setRange(1, std::max(lineCount, 1));
    number_->setValue(currentLine);
    // The first digit typed replaces the current number.
    number_->selectAll();
    auto *label = new QLabel(QStringLiteral("Номер строки (1–%1):").arg(number_->maximum()), this);
    label->setBuddy(number_);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *go = buttons->addButton(QStringLiteral("Перейти"), QDialogButtonBox::AcceptRole);
    go->setObjectName(QStringLiteral("goButton"));
    go->setDefault(true);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(number_);
    layout->addWidget(buttons);
    // The window takes the size its contents ask for, so the strut below is what widens it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Its contents are narrower than its title.
    layout->addStrut(DialogParts::titleBarWidth(this) - layout->contentsMargins().left()
                     - layout->contentsMargins().right());
}

// Counted from 1, and within the range whatever was typed.
int GoToLine::line() const
{
    return number_->value();
}
