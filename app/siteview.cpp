/*
 * Ties the site panel to its main window, with the stored setting deciding whether it is shown.
 * The menu switch, the panel's closing and the choice of a folder write that setting, and its
 * follower calls setShown(), which changes the panel and has the window lay itself out. SiteFolder
 * feeds the panel its folder, files chosen in the panel go to open(), and pictures dropped on the
 * source become text through pictureElements().
 */
#include "app/siteview.h"

#include "app/documentfiles.h"
#include "app/pagewindows.h"
#include "app/sitefolder.h"
#include "core/document/document.h"
#include "core/settings/settings.h"
#include "core/site/linkaddress.h"
#include "core/site/sitefiles.h"
#include "dialogs/filedialogsetup.h"
#include "dialogs/sitepanel.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QUrl>

#include <algorithm>

namespace {

// The panel's share of the source's width, and its least and largest width in pixels.
constexpr int panelShare = 4;
constexpr int leastPanelWidth = 170;
constexpr int widestPanel = 320;

} // namespace

SiteView::SiteView(EditorHost &host, DocumentFiles &files, SiteFolder &folder,
                   std::function<void(const QString &)> openWindow, QObject *parent)
    : QObject(parent)
    , host_(host)
    , files_(files)
    , folder_(folder)
    , openWindow_(std::move(openWindow))
    , panel_(new SitePanel(host.richTextBox()->parentWidget()))
{
    setObjectName(QStringLiteral("siteView"));
    panel_->hide();
    // The signal tells only of later changes, so the present folder is handed over once here.
    panel_->setFolder(folder.path());
    connect(&folder, &SiteFolder::changed, panel_, &SitePanel::setFolder);
    connect(panel_, &SitePanel::fileChosen, this, &SiteView::open);
    // Only the setting is written; the menu switch and the other windows follow from it.
    connect(panel_, &SitePanel::closed, this, [] { Settings::instance().sitePanel.setValue(false); });
    host.richTextBox()->setFileDrop({[this](const QList<QUrl> &urls) { return takesDrop(urls); },
                                     [this](const QList<QUrl> &urls) { return pictureElements(urls); }});
}

void SiteView::attachToFileMenu(QMenu *fileMenu)
{
    QAction *chooser = fileMenu->addAction(QStringLiteral("Открыть папку сайта…"));
    chooser->setObjectName(QStringLiteral("mnuOpenSiteFolder"));
    connect(chooser, &QAction::triggered, this, &SiteView::chooseFolder);
}

void SiteView::attachToViewMenu(QMenu *viewMenu)
{
    viewMenu->addSeparator();
    toggle_ = viewMenu->addAction(QStringLiteral("Панель сайта"));
    toggle_->setObjectName(QStringLiteral("mnuSitePanel"));
    toggle_->setCheckable(true);
    Setting<bool> &setting = Settings::instance().sitePanel;
    setting.follow(this, [this](bool shown) { setShown(shown); });
    connect(toggle_, &QAction::toggled, &setting, &Setting<bool>::setValue);
}

void SiteView::setShown(bool shown)
{
    // This can emit toggled, which writes the same value back to the setting. The circle ends
    // there, as setChecked() emits nothing when the state stays the same.
    if (toggle_)
        toggle_->setChecked(shown);
    if (shown == shown_)
        return;
    shown_ = shown;
    panel_->setVisible(shown);
    emit panelShownChanged();
}

QRect SiteView::placePanel(const QRect &area)
{
    // isHidden() is false for a shown panel even while the main window is not up yet, so a layout
    // made that early already leaves room for it.
    if (panel_->isHidden())
        return area;
    // A quarter of the area, at least 170 and at most 320 pixels, but never over half: 1000 gives
    // 250, 600 gives 170, 2000 gives 320, and 300 gives 150, where the half wins over the least
    // width.
    const int width = std::min({area.width() / 2, widestPanel, std::max(area.width() / panelShare, leastPanelWidth)});
    panel_->setGeometry(area.left(), area.top(), width, area.height());
    return area.adjusted(width, 0, 0, 0);
}

void SiteView::chooseFolder()
{
    const QString start = folder_.path().isEmpty() ? QDir::homePath() : folder_.path();
    QFileDialog dialog(host_.richTextBox()->window(), QStringLiteral("Папка сайта"), start);
    FileDialogSetup::prepare(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The folder is set before the panel is switched on, so the panel appears with the new folder.
    folder_.choose(dialog.selectedFiles().constFirst());
    Settings::instance().sitePanel.setValue(true);
}

void SiteView::open(const QString &path)
{
    // A page already open is only brought forward, not read again, which keeps its unsaved edits.
    if (QWidget *window = PageWindows::holding(path)) {
        PageWindows::bringForward(window);
        return;
    }
    if (host_.document()->isModified())
        openWindow_(path);
    else
        files_.openFile(path);
}

bool SiteView::takesDrop(const QList<QUrl> &files) const
{
    // all_of() is true for an empty list, hence the separate test. One file that is not a local
    // picture refuses the whole drop.
    return !files.isEmpty() && std::all_of(files.begin(), files.end(), [](const QUrl &url) {
        return url.isLocalFile() && SiteFiles::kindOf(url.fileName()) == SiteFileKind::Picture;
    });
}

// Each picture named from the page's folder; for a page with no file yet,
// from the site's folder; with neither, by its full address.
QString SiteView::pictureElements(const QList<QUrl> &files) const
{
    const QString &page = host_.document()->Pathik();
    const QString from = page.isEmpty() ? folder_.path() : QFileInfo(page).absolutePath();
    QStringList elements;
    for (const QUrl &url : files) {
        const QString path = url.toLocalFile();
        const QString address = from.isEmpty() ? url.toString(QUrl::FullyEncoded) : LinkAddress::from(from, path);
        // The size is asked of the reader without decoding the whole picture; it is an invalid
        // QSize when the file cannot be read.
        elements << LinkAddress::pictureElement(address, QImageReader(path).size());
    }
    return elements.join(u'\n');
}
