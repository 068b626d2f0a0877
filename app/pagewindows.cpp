/*
 * Finds the main windows by asking Qt for the top-level widgets each time, so there is no list to
 * keep up to date.
 */
#include "app/pagewindows.h"

#include "dialogs/openpages.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"

#include <QApplication>
#include <QWidget>

namespace PageWindows {

std::vector<EditorHost *> hosts()
{
    std::vector<EditorHost *> found;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Dialogs and other top-level widgets that are no EditorHost give null here and are passed
        // over.
        if (auto *host = dynamic_cast<EditorHost *>(window))
            found.push_back(host);
    }
    return found;
}

QWidget *holding(const QString &path)
{
    EditorHost *host = OpenPage::holding(path, hosts());
    return host ? host->richTextBox()->window() : nullptr;
}

void bringForward(QWidget *window)
{
    window->raise();
    window->activateWindow();
    if (auto *host = dynamic_cast<EditorHost *>(window))
        host->richTextBox()->setFocus();
}

} // namespace PageWindows
