#pragma once
// Инструменты → "Проверить ссылки": the link audit of the window's site
// folder in its window, whose findings open in the main window that holds
// their page.

#include <QObject>
#include <QPointer>

#include <functional>

class EditorHost;
class LinkAuditWindow;
class QMenu;
class SiteFolder;

class LinkCheck : public QObject
{
    Q_OBJECT
public:
    // open shows a place of a page (its line, column and length) in the
    // window that holds it, or opens it.
    using OpenPlace = std::function<void(const QString &path, int line, qsizetype column, qsizetype length)>;
    LinkCheck(EditorHost &host, const SiteFolder &folder, OpenPlace open, QObject *parent);

    void attachTo(QMenu *toolsMenu);
    void run();

private:
    EditorHost &host_;
    const SiteFolder &folder_;
    OpenPlace open_;
    QPointer<LinkAuditWindow> window_;
};
