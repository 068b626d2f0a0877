/*
 * Runs the link audit and the recoding on the folder the window's SiteFolder names at the moment
 * of the click. Both commands ask folder() first and stop on an empty answer, then make their
 * window or take the one still there. Places picked in the audit go to the open_ callback, and
 * pages the recoding window reports go to reload().
 */
#include "app/sitetools.h"

#include "app/documentfiles.h"
#include "app/pagewindows.h"
#include "app/sitefolder.h"
#include "app/statefolders.h"
#include "dialogs/linkauditwindow.h"
#include "dialogs/recodewindow.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>

namespace {

// The pages converted or put back: their windows read their files again.
void reload(const QStringList &paths)
{
    // Paths that no window holds are passed over. DocumentFiles is found only as a direct child of
    // the main window.
    for (const QString &path : paths) {
        if (QWidget *window = PageWindows::holding(path)) {
            if (auto *files = window->findChild<DocumentFiles *>(QString(), Qt::FindDirectChildrenOnly))
                files->openFile(path);
        }
    }
}

} // namespace

SiteTools::SiteTools(EditorHost &host, const SiteFolder &folder, OpenPlace open, QObject *parent)
    : QObject(parent)
    , host_(host)
    , folder_(folder)
    , open_(std::move(open))
{
}

void SiteTools::attachTo(QMenu *toolsMenu)
{
    QAction *check = toolsMenu->addAction(QStringLiteral("Проверить ссылки"));
    check->setObjectName(QStringLiteral("mnuCheckLinks"));
    connect(check, &QAction::triggered, this, &SiteTools::checkLinks);
    QAction *recode = toolsMenu->addAction(QStringLiteral("Перекодировать сайт…"));
    recode->setObjectName(QStringLiteral("mnuRecodeSite"));
    connect(recode, &QAction::triggered, this, &SiteTools::recode);
}

QString SiteTools::folder() const
{
    if (folder_.path().isEmpty()) {
        QMessageBox::information(host_.richTextBox()->window(), QStringLiteral("Сайт"),
                                 QStringLiteral("Откройте страницу сайта или выберите его папку: "
                                                "Файл → «Открыть папку сайта…»."));
    }
    return folder_.path();
}

void SiteTools::checkLinks()
{
    const QString site = folder();
    if (site.isEmpty())
        return;
    // The connection is made with the window, so repeated commands do not open a place twice.
    if (!audit_) {
        audit_ = new LinkAuditWindow(&PageWindows::hosts, StateFolders::backups(), host_.richTextBox()->window());
        connect(audit_, &LinkAuditWindow::openRequested, this, open_);
    }
    // The window may already be open behind others, so it is raised and activated too; the check
    // runs anew each time, as the site may have changed.
    audit_->show();
    audit_->raise();
    audit_->activateWindow();
    audit_->check(site);
}

void SiteTools::recode()
{
    const QString site = folder();
    if (site.isEmpty())
        return;
    if (!recode_) {
        recode_ = new RecodeWindow(&PageWindows::hosts, StateFolders::backups(), StateFolders::recodings(),
                                   host_.richTextBox()->window());
        connect(recode_, &RecodeWindow::reloadRequested, this, &reload);
    }
    recode_->showFor(site);
}
