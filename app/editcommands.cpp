/*
 * Builds the edit menu from a table and runs its commands on the host's text box. attachTo creates
 * one action per table row that is not a separator, and updateEnabled later walks the same table
 * beside those actions, so both must keep one order. The same menu also opens on a right click,
 * with extra entries from registered callables put on top for that one showing. The commands that
 * change text directly highlight the tags again afterwards.
 */
#include "app/editcommands.h"

#include "app/menukeys.h"
#include "core/document/document.h"
#include "core/layout/twips.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"

#include <QAction>
#include <QMenu>

namespace {

struct MenuCommand {
    const char *name;
    const char *text;
    // The entry answers to all of these; redo has two.
    QList<QKeySequence> keys;
    void (EditCommands::*run)();
    // The document's signal that enables the entry; none: always enabled.
    void (Document::*enabledBy)(bool) = nullptr;
    // Reads the present state, while enabledBy only tells when to look again. A row gives both or
    // neither.
    bool (Document::*enabledNow)() const = nullptr;
};

// A null name stands for a separator.
const MenuCommand menuCommands[] = {
    {"mnucopy", "Копировать", {Qt::CTRL | Qt::Key_C}, &EditCommands::copy},
    {"mnucut", "Вырезать", {Qt::CTRL | Qt::Key_X}, &EditCommands::cut},
    {"mnupaste", "Вставить", {Qt::CTRL | Qt::Key_P}, &EditCommands::paste},
    {"mnuall", "Выделить всё", {Qt::CTRL | Qt::Key_A}, &EditCommands::selectAll},
    {nullptr, nullptr, {}, nullptr},
    {"mnuUndo", "Отменить", {Qt::CTRL | Qt::Key_Z}, &EditCommands::undo,
     &Document::undoAvailable, &Document::isUndoAvailable},
    {"mnuRedo", "Повторить", {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z},
     &EditCommands::redo, &Document::redoAvailable, &Document::isRedoAvailable},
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
    // Meant to be called once: a second call would append actions that updateEnabled never
    // reaches.
    menu_ = menu;
    popUpArea_ = popUpArea;
    RichTextBox *box = host_.richTextBox();
    const Document *text = host_.document();
    for (const MenuCommand &command : menuCommands) {
        if (!command.name) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(QString::fromUtf8(command.text));
        action->setObjectName(QLatin1String(command.name));
        action->setShortcuts(command.keys);
        // The row's method pointer is copied into the lambda, which also drops the checked flag
        // that triggered carries.
        connect(action, &QAction::triggered, this, [this, run = command.run] { (this->*run)(); });
        if (command.enabledBy)
            connect(text, command.enabledBy, this, &EditCommands::updateEnabled);
        menuActions_.append(action);
    }
    // Needs the complete action list, so it follows the loop, as does MenuKeys.
    updateEnabled();
    new MenuKeys(menuActions_, box);
    // Lets eventFilter see when the box is enabled or disabled, which greys the entries.
    box->installEventFilter(this);
    // The right button opens the window's own menu, not the surface's.
    box->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(box, &RichTextBox::mouseReleased, this, &EditCommands::mouseReleased);
}

void EditCommands::updateEnabled()
{
    const RichTextBox *box = host_.richTextBox();
    const Document *text = host_.document();
    // The actions are the commands' own, in their order.
    auto action = menuActions_.cbegin();
    // Separators have no action here, so they must not advance the iterator. Undo is the sixth row
    // but the fifth action.
    for (const MenuCommand &command : menuCommands) {
        if (!command.name)
            continue;
        const bool available = !command.enabledNow || (text->*command.enabledNow)();
        (*action++)->setEnabled(box->isEnabled() && available);
    }
}

void EditCommands::copy()
{
    clipboard_->putText(host_.richTextBox()->selectedText());
}

void EditCommands::cut()
{
    RichTextBox *box = host_.richTextBox();
    const qint32 start = box->selStart();
    const qint32 length = box->selLength();
    // The text is removed only once the clipboard has taken it, so a refused copy loses nothing.
    if (!clipboard_->putText(box->selectedText()))
        return;
    host_.RemoveText(start, length);
    host_.HighlightTags(box);
    // Puts the caret where the cut text began, after the highlighting is done.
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

void EditCommands::undo()
{
    RichTextBox *box = host_.richTextBox();
    box->undo();
    host_.HighlightTags(box);
}

void EditCommands::redo()
{
    RichTextBox *box = host_.richTextBox();
    box->redo();
    host_.HighlightTags(box);
}

void EditCommands::addPopUpEntries(PopUpEntries entries)
{
    // Kept for good and called again at each right click, in the order added.
    popUpEntries_.push_back(std::move(entries));
}

void EditCommands::mouseReleased(Qt::MouseButton button, QPoint surfaceTwips)
{
    // There is no menu to open until attachTo has run.
    if (button != Qt::RightButton || !menu_)
        return;
    // Each callable gets the click in pixels and must return newly made actions, because they are
    // deleted after the menu closes.
    QList<QAction *> added;
    for (const PopUpEntries &entries : popUpEntries_)
        added += entries(Twips::toPixels(surfaceTwips));
    if (!added.isEmpty()) {
        QAction *first = menu_->actions().value(0);
        // Owned by the menu, they go with it if it is destroyed first.
        for (QAction *action : std::as_const(added))
            action->setParent(menu_);
        menu_->insertActions(first, added);
        // The separator joins the list so that it is removed together with the entries it sets
        // apart.
        added << menu_->insertSeparator(first);
        // An entry's trigger comes after the menu hides, so they go later.
        connect(
            menu_, &QMenu::aboutToHide, this,
            [this, added] {
                // Each showing has its own list and its own single-shot connection. A lasting
                // connection would delete the same actions again at the next hide.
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
    // popup() returns while the menu is still open, which is why the clean-up waits for
    // aboutToHide instead of following here.
    menu_->popup(popUpArea_->mapToGlobal(place));
}

bool EditCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        updateEnabled();
    // The event is only observed and still reaches the box.
    return QObject::eventFilter(watched, event);
}
