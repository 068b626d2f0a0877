#pragma once
// At start, offers each recovery copy that no running program holds:
// "Восстановить несохранённый текст?" with its file's name and the time;
// Восстановить puts the text into a window, unsaved, Удалить removes the
// copy, Позже leaves it for the next start.

#include <QString>

#include <functional>

class DocumentFiles;
class QWidget;
class RecoveryCopy;

namespace RecoveryOffer {

// Where a restored document goes: the window's file commands and its copy.
struct Window {
    DocumentFiles *files;
    RecoveryCopy *copy;
};

// Asks about each copy in the folder, oldest first, over the parent;
// windowFor gives the window for each text restored.
void offer(const QString &folder, QWidget *parent, const std::function<Window()> &windowFor);

} // namespace RecoveryOffer
