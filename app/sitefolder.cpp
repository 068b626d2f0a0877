#include "app/sitefolder.h"

#include "core/document/document.h"

#include <QDir>
#include <QFileInfo>

SiteFolder::SiteFolder(const Document &document, QObject *parent)
    : QObject(parent)
    , document_(document)
{
    connect(&document, &Document::pathChanged, this, &SiteFolder::update);
    connect(&document, &Document::diskIdentityChanged, this, &SiteFolder::update);
    update();
}

void SiteFolder::choose(const QString &folder)
{
    chosen_ = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    update();
}

void SiteFolder::update()
{
    // A page whose file is not there yet (its save failed) has no folder.
    const QFileInfo page(document_.Pathik());
    const QString pageFolder = document_.Pathik().isEmpty() || !page.exists() ? QString() : page.absolutePath();
    const bool inChosen = pageFolder.isEmpty() || pageFolder == chosen_ || pageFolder.startsWith(chosen_ + u'/');
    // A page opened from elsewhere is a site of its own.
    if (!chosen_.isEmpty() && !inChosen)
        chosen_.clear();
    const QString folder = chosen_.isEmpty() ? pageFolder : chosen_;
    if (folder == path_)
        return;
    path_ = folder;
    emit changed(path_);
}
