/*
 * Fills a window's menu with search entries from one table and runs each of them on that window's
 * editor. An entry's action calls the member function in its row. The replace and folder search
 * windows are made at first use. Matches of the folder search come back through openMatch(), which
 * finds or prepares the window for the page and has that window's own SearchCommands select the
 * text.
 */
#include "app/searchcommands.h"

#include "app/documentfiles.h"
#include "app/menukeys.h"
#include "app/pagewindows.h"
#include "app/statefolders.h"
#include "core/document/document.h"
#include "core/search/lineposition.h"
#include "dialogs/findinfiles.h"
#include "dialogs/frmsearch.h"
#include "dialogs/gotoline.h"
#include "dialogs/replace.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"
#include "editor/sourcejump.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

struct MenuCommand {
    const char *name;
    const char *text;
    QKeyCombination keys;
    void (SearchCommands::*run)();
};

// The rows' order is the order of the entries in the menu.
const MenuCommand menuCommands[] = {
    {"mnuFind", "Найти…", Qt::CTRL | Qt::Key_F, &SearchCommands::find},
    {"mnuFindNext", "Найти далее", QKeyCombination(Qt::Key_F3), &SearchCommands::findNext},
    {"mnuReplace", "Заменить…", Qt::CTRL | Qt::Key_H, &SearchCommands::replace},
    {"mnuFindInFiles", "Найти в файлах…", Qt::CTRL | Qt::SHIFT | Qt::Key_F, &SearchCommands::findInFiles},
    {"mnuGoToLine", "Перейти к строке…", Qt::CTRL | Qt::Key_G, &SearchCommands::goToLine},
};

} // namespace

SearchCommands::SearchCommands(EditorHost &host, DocumentFiles &files,
                               std::function<SearchCommands *()> openWindow, QObject *parent)
    : QObject(parent)
    , host_(host)
    , files_(files)
    , openWindow_(std::move(openWindow))
{
}

QWidget *SearchCommands::window() const
{
    return host_.richTextBox()->window();
}

void SearchCommands::attachTo(QMenu *menu)
{
    menu->addSeparator();
    QList<QAction *> actions;
    for (const MenuCommand &command : menuCommands) {
        QAction *action = menu->addAction(QString::fromUtf8(command.text));
        action->setObjectName(QLatin1String(command.name));
        action->setShortcut(command.keys);
        // The member pointer is copied into the lambda, and with this object as context the
        // connection ends when the object goes.
        connect(action, &QAction::triggered, this, [this, run = command.run] { (this->*run)(); });
        actions.append(action);
    }
    new MenuKeys(actions, host_.richTextBox());
}

void SearchCommands::find()
{
    frmSearch::showOnce(host_.richTextBox(), window());
}

void SearchCommands::findNext()
{
    if (!frmSearch::findNextOnce(window()))
        find();
}

void SearchCommands::replace()
{
    // The pointer turns null by itself when the window is destroyed, so a new one is made then;
    // until then the same window comes back.
    if (!replace_)
        replace_ = new Replace(host_, window());
    replace_->showInFront();
}

void SearchCommands::findInFiles()
{
    if (!findInFiles_) {
        const QString path = host_.document()->Pathik();
        // The folder is worked out only when the window is made: a page opened later does not
        // change it while that window lives.
        const QString folder = path.isEmpty() ? QDir::homePath() : QFileInfo(path).absolutePath();
        findInFiles_ = new FindInFiles(QDir::toNativeSeparators(folder), &PageWindows::hosts, StateFolders::backups(),
                                       window());
        // Connected only along with a new window; connecting at each call would run openMatch()
        // several times for one request.
        connect(findInFiles_, &FindInFiles::openRequested, this, &SearchCommands::openMatch);
    }
    findInFiles_->showInFront();
}

void SearchCommands::goToLine()
{
    RichTextBox *box = host_.richTextBox();
    const Document &document = *host_.document();
    GoToLine dialog(LinePosition::lineOf(document, box->selStart()), LinePosition::lineCount(document),
                    window());
    if (dialog.exec() == QDialog::Accepted)
        SourceJump::toLine(box, dialog.line());
}

SearchCommands *SearchCommands::windowHolding(const QString &path)
{
    QWidget *window = PageWindows::holding(path);
    // Found only as a direct child of the main window. With a deeper parent the result would be
    // null, and openMatch() would take the page for one not open.
    return window ? window->findChild<SearchCommands *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void SearchCommands::openMatch(const QString &path, int line, qsizetype column, qsizetype length)
{
    // A page already open is not read again, so its unsaved edits stay.
    SearchCommands *target = windowHolding(path);
    if (!target) {
        const Document *document = host_.document();
        const bool untouched = document->Pathik().isEmpty() && !document->isModified();
        target = untouched ? this : openWindow_();
        // Without the page loaded, the line and column would point into another text.
        if (!target->files_.openFile(path))
            return;
    }
    target->showMatch(line, column, length);
}

void SearchCommands::showMatch(int line, qsizetype column, qsizetype length)
{
    const Document &document = *host_.document();
    RichTextBox *box = host_.richTextBox();
    const qint32 lineLength = LinePosition::lineLength(document, line);
    // The line may be shorter now than when it was searched, so the match is cut to it. With 10
    // characters in the line, column 8 and length 5 select 2 characters; column 15 puts the caret
    // at the line's end with nothing selected.
    const auto start = qint32(std::min<qsizetype>(column, lineLength));
    box->setSelStart(LinePosition::lineStart(document, line) + start);
    box->setSelLength(qint32(std::min<qsizetype>(length, lineLength - start)));
    box->centerCursor();
    PageWindows::bringForward(window());
}
