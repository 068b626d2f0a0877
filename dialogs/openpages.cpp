#include "dialogs/openpages.h"

#include "core/document/document.h"
#include "editor/editorhost.h"

#include <QFileInfo>

namespace OpenPage {

QString canonical(const QString &path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QFileInfo(path).absoluteFilePath() : resolved;
}

EditorHost *holding(const QString &path, const std::vector<EditorHost *> &hosts)
{
    // Only a file of the same name can be a page open under another path.
    const QString name = QFileInfo(path).fileName();
    QString wanted;
    for (EditorHost *host : hosts) {
        const QString &own = host->document()->Pathik();
        if (own.isEmpty() || QFileInfo(own).fileName() != name)
            continue;
        if (wanted.isEmpty())
            wanted = canonical(path);
        if (canonical(own) == wanted)
            return host;
    }
    return nullptr;
}

} // namespace OpenPage
