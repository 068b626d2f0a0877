/*
 * Keeps a checkable menu entry in step with the stored network folders and the document's path; a
 * click only writes the permission, and the setting's change signal brings the mark up to date.
 */
#include "app/networkpermission.h"

#include "core/document/document.h"
#include "core/preview/networkfolders.h"
#include "core/settings/settings.h"

#include <QAction>
#include <QMenu>

NetworkPermission::NetworkPermission(const Document &document, QMenu *viewMenu, QObject *parent)
    : QObject(parent)
    , document_(document)
    , action_(viewMenu->addAction(QStringLiteral("Данные из сети для этой папки")))
{
    action_->setObjectName(QStringLiteral("mnuPageNetwork"));
    action_->setCheckable(true);
    connect(action_, &QAction::triggered, this, [this](bool allowed) {
        NetworkFolders::setAllowedForPage(document_.Pathik(), allowed);
    });
    connect(&document_, &Document::pathChanged, this, &NetworkPermission::update);
    connect(&Settings::instance().networkFolders, &StoredSetting::changed, this,
            &NetworkPermission::update);
    // The signals tell only of later changes, so the first state is set here.
    update();
}

void NetworkPermission::update()
{
    // A document without a file has no folder of its own.
    const bool hasFolder = !document_.Pathik().isEmpty();
    action_->setEnabled(hasFolder);
    // The path is looked up only when there is one; without a file the entry is unchecked as well
    // as disabled.
    action_->setChecked(hasFolder && NetworkFolders::allowsPage(document_.Pathik()));
}
