#include "app/editcommands.h"

#include "app/form1.h"
#include "app/richtextbox.h"
#include "app/twips.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

namespace {

struct MenuCommand {
    const char *action;
    void (EditCommands::*run)();
};

constexpr MenuCommand menuCommands[] = {
    {"mnucopy", &EditCommands::copy},
    {"mnucut", &EditCommands::cut},
    {"mnupaste", &EditCommands::paste},
    {"mnuall", &EditCommands::selectAll},
};

} // namespace

EditCommands::EditCommands(Form1 *form, std::unique_ptr<TextClipboard> clipboard)
    : QObject(form)
    , form_(form)
    , clipboard_(std::move(clipboard))
{
}

EditCommands *EditCommands::attach(Form1 *form)
{
    auto *commands = new EditCommands(form, std::make_unique<SystemClipboard>());
    commands->connectMenu();
    return commands;
}

void EditCommands::connectMenu()
{
    for (const MenuCommand &command : menuCommands) {
        auto *action = form_->findChild<QAction *>(QLatin1String(command.action));
        connect(action, &QAction::triggered, this, [this, run = command.run] { (this->*run)(); });
        menuActions_.append(action);
    }
    RichTextBox *box = form_->richTextBox();
    box->installEventFilter(this);
    // The right button opens the window's own menu, not the surface's.
    box->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(box, &RichTextBox::mouseReleased, this, &EditCommands::mouseReleased);
}

QString EditCommands::selectedText() const
{
    const RichTextBox *box = form_->richTextBox();
    return box->text().mid(box->selStart(), box->selLength());
}

void EditCommands::copy()
{
    clipboard_->putText(selectedText());
}

void EditCommands::cut()
{
    RichTextBox *box = form_->richTextBox();
    const qint32 start = box->selStart();
    const qint32 length = box->selLength();
    QString text = box->text();
    if (!clipboard_->putText(text.mid(start, length)))
        return;
    form_->startik = start;
    form_->a = text.remove(start, length);
    box->removeText(start, length);
    box->clearColours();
    form_->HighlightTags(box);
    box->setSelStart(form_->startik);
    box->setFocus();
}

void EditCommands::paste()
{
    form_->AddText(clipboard_->text());
}

void EditCommands::selectAll()
{
    RichTextBox *box = form_->richTextBox();
    box->setSelStart(0);
    box->setSelLength(box->textLength());
}

void EditCommands::mouseReleased(Qt::MouseButton button, QPoint surfaceTwips)
{
    if (button != Qt::RightButton)
        return;
    const QPoint place = Twips::toPixels(popUpPlace(surfaceTwips));
    form_->findChild<QMenu *>(QStringLiteral("mnuprav"))
        ->popup(form_->centralWidget()->mapToGlobal(place));
}

bool EditCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence keys(static_cast<QKeyEvent *>(event)->keyCombination());
        for (const QAction *action : std::as_const(menuActions_)) {
            // Left unaccepted, the key triggers the menu entry.
            if (action->shortcut() == keys)
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
