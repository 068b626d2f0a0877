/*
 * Runs one repair from start to finish: take the selection or the whole text, search it, let the
 * user choose, then replace and colour the tags again. Finding nothing or cancelling the dialog
 * leaves the text untouched.
 */
#include "app/garblerepair.h"

#include "core/document/document.h"
#include "core/document/garbledtext.h"
#include "dialogs/garbledialog.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"
#include "editor/textreplacements.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>

namespace {

const QString title = QStringLiteral("Исправить кодировку текста");

} // namespace

GarbleRepair::GarbleRepair(EditorHost &host, QObject *parent)
    : QObject(parent)
    , host_(host)
{
}

void GarbleRepair::attachTo(QMenu *editMenu)
{
    editMenu->addSeparator();
    QAction *action = editMenu->addAction(title);
    action->setObjectName(QStringLiteral("mnuRepairGarble"));
    connect(action, &QAction::triggered, this, &GarbleRepair::run);
}

void GarbleRepair::run()
{
    RichTextBox *box = host_.richTextBox();
    // Kept in a named variable because the QStringView below owns nothing and needs the string
    // alive during the search.
    const QString text = host_.document()->text();
    const bool inSelection = box->selLength() > 0;
    const qint32 from = inSelection ? box->selStart() : 0;
    const qint32 length = inSelection ? box->selLength() : qint32(text.size());
    std::vector<GarbledText::Repair> repairs = GarbledText::find(QStringView(text).sliced(from, length));
    if (repairs.empty()) {
        QMessageBox::information(box->window(), title,
                                 inSelection ? QStringLiteral("В выделенном тексте не найдено текста в неверной кодировке.")
                                             : QStringLiteral("На странице не найдено текста в неверной кодировке."));
        return;
    }
    GarbleDialog dialog(repairs, box->window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The search saw only the slice, so its start goes along: a place 5 characters into a
    // selection that starts at 100 is at 105 in the text.
    applyReplacements(box, GarbledText::replacementsOf(dialog.chosen(), from));
    host_.HighlightTags(box);
    box->setFocus();
}
