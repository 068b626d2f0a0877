#pragma once
// The "Правка" menu's commands on the elements of the page: to the tag that
// pairs with the one the caret stands in, and the selection of the element
// around the caret, then of the one around that on each repeat.

#include <QObject>

class EditorHost;
class QMenu;

class ElementCommands : public QObject
{
    Q_OBJECT
public:
    ElementCommands(EditorHost &host, QObject *parent);

    void attachTo(QMenu *menu);

    // From a tag to its partner; from an element's contents to its start tag.
    void toPartner();
    // The element around the selection, start tag to end.
    void selectElement();

private:
    // Selects the text document positions from..to, the caret at to.
    void select(int from, int to);

    EditorHost &host_;
};
