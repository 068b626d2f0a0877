#pragma once
// The program's main windows as holders of pages: which one has a file
// open, and bringing it to the front.

#include <QString>

#include <vector>

class EditorHost;
class QWidget;

namespace PageWindows {

// The main windows open now.
std::vector<EditorHost *> hosts();
// The main window whose document is the file at the path; none when none is.
QWidget *holding(const QString &path);
void bringForward(QWidget *window);

} // namespace PageWindows
