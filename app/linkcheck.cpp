/*
 * Starts the link audit of the site folder, which is read anew at each run, so a folder chosen
 * later is picked up. Without a folder the user is told how to open one and no audit window is
 * made.
 */
#include "app/linkcheck.h"

#include "app/pagewindows.h"
#include "app/sitefolder.h"
#include "app/statefolders.h"
#include "dialogs/linkauditwindow.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>

LinkCheck::LinkCheck(EditorHost &host, const SiteFolder &folder, OpenPlace open, QObject *parent)
    : QObject(parent)
    , host_(host)
    , folder_(folder)
    , open_(std::move(open))
{
}

void LinkCheck::attachTo(QMenu *toolsMenu)
{
    QAction *action = toolsMenu->addAction(QStringLiteral("Проверить ссылки"));
    action->setObjectName(QStringLiteral("mnuCheckLinks"));
    connect(action, &QAction::triggered, this, &LinkCheck::run);
}

void LinkCheck::run()
{
    QWidget *window = host_.richTextBox()->window();
    if (folder_.path().isEmpty()) {
        QMessageBox::information(window, QStringLiteral("Проверить ссылки"),
                                 QStringLiteral("Откройте страницу сайта или выберите его папку: "
                                                "Файл → «Открыть папку сайта…»."));
        return;
    }
    // The QPointer turns null when the audit window is destroyed, so a new one is built then.
    // Connecting inside this branch keeps repeated runs from opening a place several times.
    if (!window_) {
        window_ = new LinkAuditWindow(&PageWindows::hosts, StateFolders::backups(), window);
        connect(window_, &LinkAuditWindow::openRequested, this, open_);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    window_->check(folder_.path());
}
