#pragma once
// The site panel of a main window: Вид → "Панель сайта" (a setting every
// window follows), Файл → "Открыть папку сайта…", the panel's place beside
// the source, opening the pages chosen in it, and the pictures dragged from
// it (or from anywhere) into the source as picture elements.

#include <QObject>
#include <QRect>

#include <functional>

class DocumentFiles;
class EditorHost;
class QAction;
class QMenu;
class QUrl;
class SiteFolder;
class SitePanel;

class SiteView : public QObject
{
    Q_OBJECT
public:
    // openWindow opens a file in a new main window.
    SiteView(EditorHost &host, DocumentFiles &files, SiteFolder &folder,
             std::function<void(const QString &path)> openWindow, QObject *parent);

    // The folder's entry goes at the end of the file menu, the switch at the end of the view menu.
    void attachToFileMenu(QMenu *fileMenu);
    void attachToViewMenu(QMenu *viewMenu);
    // Places the panel at the left of the area while it is shown; returns
    // what is left of the area for the source.
    QRect placePanel(const QRect &area);
    SitePanel *panel() const { return panel_; }

    // Opens a file chosen in the panel: shows the window that holds it, or
    // opens it here when the document has no changes, else in a new window.
    void open(const QString &path);
    // Файл → "Открыть папку сайта…"
    void chooseFolder();

signals:
    // The panel was shown or hidden: the window lays itself out again.
    void panelShownChanged();

private:
    void setShown(bool shown);
    bool takesDrop(const QList<QUrl> &files) const;
    QString pictureElements(const QList<QUrl> &files) const;

    EditorHost &host_;
    DocumentFiles &files_;
    SiteFolder &folder_;
    std::function<void(const QString &)> openWindow_;
    SitePanel *panel_;
    QAction *toggle_ = nullptr;
    bool shown_ = false;
};
