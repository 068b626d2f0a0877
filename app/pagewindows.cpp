#include "app/pagewindows.h"

#include "core/document/document.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

namespace PageWindows {

bool holds(const EditorHost &host, const QString &path)
{
    const QString own = host.document()->Pathik();
    return !own.isEmpty() && QFileInfo(own).canonicalFilePath() == QFileInfo(path).canonicalFilePath();
}

std::vector<EditorHost *> hosts()
{
    std::vector<EditorHost *> found;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *host = dynamic_cast<EditorHost *>(window))
            found.push_back(host);
    }
    return found;
}

QWidget *holding(const QString &path)
{
    for (EditorHost *host : hosts()) {
        if (holds(*host, path))
            return host->richTextBox()->window();
    }
    return nullptr;
}

void bringForward(QWidget *window)
{
    window->raise();
    window->activateWindow();
    if (auto *host = dynamic_cast<EditorHost *>(window))
        host->richTextBox()->setFocus();
}

} // namespace PageWindows
