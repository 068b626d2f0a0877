/*
 * Ties the surface's read-only state to the bar: an arriving binary text locks the surface and
 * shows the bar, any other text unlocks it and hides the bar. The button lifts the lock for the
 * present text only.
 */
#include "app/nontextbar.h"

#include "core/document/document.h"
#include "editor/richtextbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

NonTextBar::NonTextBar(RichTextBox *box, QWidget *parent)
    : QFrame(parent)
    , box_(box)
{
    setObjectName(QStringLiteral("nonTextBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    auto *label = new QLabel(QStringLiteral("Это не текстовый файл"), this);
    label->setObjectName(QStringLiteral("nonTextMessage"));
    label->setForegroundRole(QPalette::ToolTipText);
    auto *edit = new QPushButton(QStringLiteral("Всё равно править"), this);
    edit->setObjectName(QStringLiteral("editAnyway"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->addWidget(label);
    layout->addStretch();
    layout->addWidget(edit);
    connect(edit, &QPushButton::clicked, this, &NonTextBar::allowEditing);
    // Each text that replaces the whole, a file's or a new one, decides again.
    connect(box->editorDocument(), &Document::textArriving, this, &NonTextBar::follow);
    // Without this the bar would appear together with its parent, before any text was judged.
    hide();
}

QRect NonTextBar::place(const QRect &area)
{
    if (isHidden())
        return area;
    const int height = sizeHint().height();
    setGeometry(area.left(), area.top(), area.width(), height);
    return area.adjusted(0, height, 0, 0);
}

void NonTextBar::follow()
{
    // Relies on format() already describing the new text when textArriving is emitted.
    const bool binary = box_->editorDocument()->format().binary;
    box_->setReadOnly(binary);
    setShown(binary);
}

void NonTextBar::allowEditing()
{
    box_->setReadOnly(false);
    setShown(false);
    box_->setFocus();
}

void NonTextBar::setShown(bool shown)
{
    // isVisible() would be false for as long as the window itself is not shown; isVisibleTo()
    // tells the bar's own state, so shownChanged is emitted only for a real change.
    if (shown == isVisibleTo(parentWidget()))
        return;
    setVisible(shown);
    emit shownChanged();
}
