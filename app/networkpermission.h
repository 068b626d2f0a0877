#pragma once
// The Вид entry that lets the pages of the document's folder load from the
// network, or no longer; the line above a page that asks for it allows the
// same.

#include <QObject>

class Document;
class QAction;
class QMenu;

class NetworkPermission : public QObject
{
    Q_OBJECT
public:
    NetworkPermission(const Document &document, QMenu *viewMenu, QObject *parent);

private:
    void update();

    const Document &document_;
    QAction *action_;
};
