#pragma once
// Правка → "Исправить кодировку текста": finds the text of the selection,
// or of the whole page, that was decoded in the wrong code page, shows what
// it becomes, and puts the repairs the user keeps in as one undo step.

#include <QObject>

class EditorHost;
class QMenu;

class GarbleRepair : public QObject
{
    Q_OBJECT
public:
    GarbleRepair(EditorHost &host, QObject *parent);

    // Adds the entry at the end of the menu.
    void attachTo(QMenu *editMenu);

    void run();

private:
    EditorHost &host_;
};
