/*
 * Searches the editing surface and selects what it finds there while the dialog stays open. Both
 * search buttons lead to findFrom() and differ in where they start and which icon the failure
 * message has. Closing only hides the dialog, so the static methods find it again among the
 * owner's direct children instead of keeping a pointer to it. The search text lasts until done()
 * clears it.
 */
#include "dialogs/frmsearch.h"

#include "editor/richtextbox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

QPushButton *addButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

// The dialog stays bound to this surface and its document for life; showOnce() uses its surface
// argument only when it has to create the dialog.
frmSearch::frmSearch(RichTextBox *surface, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , surface_(surface)
    , search_(surface->editorDocument())
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Найти"));

    auto *label1 = new QLabel(QStringLiteral("Искать:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setMinimumWidth(260);
    label1->setBuddy(text1_);

    QPushButton *command1 = addButton(this, "Command1", QStringLiteral("Найти"));
    QPushButton *command2 = addButton(this, "Command2", QStringLiteral("Следующий"));
    QPushButton *command3 = addButton(this, "Command3", QStringLiteral("Выход"));
    connect(command1, &QPushButton::clicked, this, [this] { findFrom(0, QMessageBox::NoIcon); });
    connect(command2, &QPushButton::clicked, this, &frmSearch::findNext);
    connect(command3, &QPushButton::clicked, this, &QWidget::close);

    auto *grid = new QGridLayout(this);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(text1_, 0, 1, 1, 3);
    grid->addWidget(command1, 1, 1);
    grid->addWidget(command2, 1, 2);
    grid->addWidget(command3, 1, 3);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void frmSearch::showOnce(RichTextBox *surface, QWidget *owner)
{
    // The empty name matches a child of this type whatever it is called. Looking at direct
    // children only keeps out a dialog that belongs to another window below the owner.
    auto *dialog = owner->findChild<frmSearch *>(QString(), Qt::FindDirectChildrenOnly);
    if (!dialog)
        dialog = new frmSearch(surface, owner);
    if (!dialog->isVisible()) {
        dialog->adjustSize();
        const QRect screen = owner->screen()->availableGeometry();
        // A 400 by 100 dialog on a free area of 1920 by 1040 goes to (959, 519) - (199, 49) =
        // (760, 470). The size must be settled first, hence adjustSize() before this.
        dialog->move(screen.center() - dialog->rect().center());
        dialog->show();
    }
    dialog->raise();
    dialog->activateWindow();
}

bool frmSearch::findNextOnce(QWidget *owner)
{
    auto *dialog = owner->findChild<frmSearch *>(QString(), Qt::FindDirectChildrenOnly);
    if (!dialog || !dialog->isVisible() || dialog->text1_->text().isEmpty())
        return false;
    dialog->findNext();
    return true;
}

void frmSearch::findNext()
{
    // One past the start of the selection, not past its end, so that overlapping matches are not
    // skipped: with "aa" selected at 0 in "aaa", the search goes on from 1.
    findFrom(surface_->selStart() + 1, QMessageBox::Warning);
}

void frmSearch::done(int result)
{
    // The close button and Escape both arrive here by way of reject(). The dialog is hidden first,
    // and only then is the focus handed to the surface.
    QDialog::done(result);
    text1_->clear();
    surface_->activateWindow();
    surface_->setFocus();
}

void frmSearch::findFrom(qint32 from, QMessageBox::Icon notFoundIcon)
{
    const QString text = text1_->text();
    const std::optional<qint32> found = search_.find(text, from);
    if (!found) {
        QMessageBox message(notFoundIcon, QStringLiteral("Tessarin"),
                            QStringLiteral("Искомый текст не найден"), QMessageBox::Ok, this);
        message.exec();
        return;
    }
    // The start goes first, because the length counts from it. The match is taken to be as long as
    // the typed text.
    surface_->setSelStart(*found);
    surface_->setSelLength(qint32(text.size()));
    surface_->activateWindow();
    surface_->setFocus();
}
