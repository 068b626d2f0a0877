#pragma once
// The Инструменты menu's commands on the window's whole site folder: the
// link audit ("Проверить ссылки"), whose findings open in the main window
// that holds their page, and the conversion of the site into another code
// page ("Перекодировать сайт…"), after which the open pages are read again.

#include <QObject>
#include <QPointer>

#include <functional>

class EditorHost;
class LinkAuditWindow;
class QMenu;
class RecodeWindow;
class SiteFolder;

class SiteTools : public QObject
{
    Q_OBJECT
public:
    // open shows a place of a page (its line, column and length) in the
    // window that holds it, or opens it.
    using OpenPlace = std::function<void(const QString &path, int line, qsizetype column, qsizetype length)>;
    SiteTools(EditorHost &host, const SiteFolder &folder, OpenPlace open, QObject *parent);

    void attachTo(QMenu *toolsMenu);
    void checkLinks();
    void recode();

private:
    // The site's folder; none, told to the user, before the window has one.
    QString folder() const;

    EditorHost &host_;
    const SiteFolder &folder_;
    OpenPlace open_;
    QPointer<LinkAuditWindow> audit_;
    QPointer<RecodeWindow> recode_;
};
