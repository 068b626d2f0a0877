#pragma once
// The pages open in the program's main windows, as the windows that work on
// many files see them.

#include <QString>

#include <functional>
#include <vector>

class EditorHost;

// The main windows open now.
using OpenPages = std::function<std::vector<EditorHost *>()>;

namespace OpenPage {

// The window whose document is the file at the path, whatever path names it.
EditorHost *holding(const QString &path, const std::vector<EditorHost *> &hosts);
// The file's path with every link followed, or its absolute path when it is not there.
QString canonical(const QString &path);

} // namespace OpenPage
