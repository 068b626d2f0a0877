/*
 * Works out positions in the markup model and makes them the selection of the rich text box. The
 * command table feeds attachTo, whose actions run toPartner or selectElement; what these find goes
 * to select, which converts it to the box's own positions. Nothing is kept between calls, as each
 * starts from the current cursor.
 */
#include "app/elementcommands.h"

#include "app/menukeys.h"
#include "core/document/document.h"
#include "core/markup/documentmarkup.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"

#include <QAction>
#include <QMenu>

namespace {

struct MenuCommand {
    const char *name;
    const char *text;
    QKeyCombination key;
    void (ElementCommands::*run)();
};

const MenuCommand menuCommands[] = {
    {"mnuPairTag", "К парному тэгу", Qt::CTRL | Qt::Key_M, &ElementCommands::toPartner},
    {"mnuSelectElement", "Выделить элемент", Qt::CTRL | Qt::SHIFT | Qt::Key_M, &ElementCommands::selectElement},
};

} // namespace

ElementCommands::ElementCommands(EditorHost &host, QObject *parent) : QObject(parent), host_(host) {}

void ElementCommands::attachTo(QMenu *menu)
{
    QList<QAction *> actions;
    for (const MenuCommand &command : menuCommands) {
        QAction *action = menu->addAction(QString::fromUtf8(command.text));
        action->setObjectName(QLatin1String(command.name));
        action->setShortcut(command.key);
        connect(action, &QAction::triggered, this, [this, run = command.run] { (this->*run)(); });
        actions.append(action);
    }
    new MenuKeys(actions, host_.richTextBox());
}

void ElementCommands::toPartner()
{
    const MarkupModel &model = host_.markup()->model();
    const int caret = host_.richTextBox()->textCursor().position();
    // With no tag at the caret's own position the one before it is tried, so a caret just behind a
    // tag still counts as in it.
    const int tag = model.tagAt(caret) >= 0 ? model.tagAt(caret) : model.tagAt(caret - 1);
    const int target = tag >= 0 ? model.partner(tag) : model.elementAt(caret);
    if (target < 0)
        return;
    const int at = model.tag(target).start;
    select(at, at);
}

void ElementCommands::selectElement()
{
    const MarkupModel &model = host_.markup()->model();
    const QTextCursor cursor = host_.richTextBox()->textCursor();
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    for (int element = model.elementAt(from); element >= 0; element = model.parentOf(element)) {
        const int start = model.tag(element).start;
        const int end = model.element(element).end;
        // The element must hold the whole selection and reach further on at least one side. With
        // 10 to 20 selected, an element from 10 to 20 is passed over and its parent from 5 to 30
        // is taken, so a repeat widens the selection.
        if (start <= from && to <= end && (start < from || to < end)) {
            select(start, end);
            return;
        }
    }
}

void ElementCommands::select(int from, int to)
{
    RichTextBox *box = host_.richTextBox();
    const Document *document = host_.document();
    const qint32 start = document->toTextPosition(from);
    box->setSelStart(start);
    // Both ends are converted before subtracting, since to minus from would count document
    // positions.
    box->setSelLength(document->toTextPosition(to) - start);
    box->ensureCursorVisible();
}
