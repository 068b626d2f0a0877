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

QWidget *holding(const QString &path)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const auto *host = dynamic_cast<const EditorHost *>(window);
        if (host && holds(*host, path))
            return window;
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
