#include "app/editcommands.h"

#include "core/layout/twips.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

namespace {

struct MenuCommand {
    const char *name;
    const char *text;
    QKeyCombination keys;
    void (EditCommands::*run)();
};

const MenuCommand menuCommands[] = {
    {"mnucopy", "Копировать", Qt::CTRL | Qt::Key_C, &EditCommands::copy},
    {"mnucut", "Вырезать", Qt::CTRL | Qt::Key_X, &EditCommands::cut},
    {"mnupaste", "Вставить", Qt::CTRL | Qt::Key_P, &EditCommands::paste},
    {"mnuall", "Выделить всё", Qt::CTRL | Qt::Key_A, &EditCommands::selectAll},
};

} // namespace

EditCommands::EditCommands(EditorHost &host, std::unique_ptr<TextClipboard> clipboard,
                           QObject *parent)
    : QObject(parent)
    , host_(host)
    , clipboard_(std::move(clipboard))
{
}

void EditCommands::attachTo(QMenu *menu, QWidget *popUpArea)
{
    menu_ = menu;
    popUpArea_ = popUpArea;
    for (const MenuCommand &command : menuCommands) {
        QAction *action = menu->addAction(QString::fromUtf8(command.text));
        action->setObjectName(QLatin1String(command.name));
        action->setShortcut(command.keys);
        connect(action, &QAction::triggered, this, [this, run = command.run] { (this->*run)(); });
        menuActions_.append(action);
    }
    RichTextBox *box = host_.richTextBox();
    box->installEventFilter(this);
    // The right button opens the window's own menu, not the surface's.
    box->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(box, &RichTextBox::mouseReleased, this, &EditCommands::mouseReleased);
}

QString EditCommands::selectedText() const
{
    const RichTextBox *box = host_.richTextBox();
    return box->text().mid(box->selStart(), box->selLength());
}

void EditCommands::copy()
{
    clipboard_->putText(selectedText());
}

void EditCommands::cut()
{
    RichTextBox *box = host_.richTextBox();
    const qint32 start = box->selStart();
    const qint32 length = box->selLength();
    if (!clipboard_->putText(selectedText()))
        return;
    host_.RemoveText(start, length);
    host_.HighlightTags(box);
    box->setSelStart(start);
    box->setFocus();
}

void EditCommands::paste()
{
    host_.AddText(clipboard_->text());
}

void EditCommands::selectAll()
{
    RichTextBox *box = host_.richTextBox();
    box->setSelStart(0);
    box->setSelLength(box->textLength());
}

void EditCommands::addPopUpEntries(PopUpEntries entries)
{
    popUpEntries_.push_back(std::move(entries));
}

void EditCommands::mouseReleased(Qt::MouseButton button, QPoint surfaceTwips)
{
    if (button != Qt::RightButton || !menu_)
        return;
    QList<QAction *> added;
    for (const PopUpEntries &entries : popUpEntries_)
        added += entries(Twips::toPixels(surfaceTwips));
    if (!added.isEmpty()) {
        QAction *first = menu_->actions().value(0);
        for (QAction *action : std::as_const(added))
            action->setParent(menu_);
        menu_->insertActions(first, added);
        added << menu_->insertSeparator(first);
        // An entry's trigger comes after the menu hides, so they go later.
        connect(
            menu_, &QMenu::aboutToHide, this,
            [this, added] {
                QMetaObject::invokeMethod(
                    this, [this, added] {
                        for (QAction *action : added) {
                            menu_->removeAction(action);
                            delete action;
                        }
                    },
                    Qt::QueuedConnection);
            },
            Qt::SingleShotConnection);
    }
    const QPoint place = Twips::toPixels(popUpPlace(surfaceTwips));
    menu_->popup(popUpArea_->mapToGlobal(place));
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
