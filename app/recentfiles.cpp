#include "app/recentfiles.h"

#include "app/documentfiles.h"
#include "core/document/document.h"
#include "core/settings/settings.h"

#include <QFileInfo>
#include <QWidget>
#include <QMenu>
#include <QMessageBox>

RecentFiles::RecentFiles(Document *document, DocumentFiles *files, QMenu *fileMenu, QWidget *window)
    : QObject(window)
    , document_(document)
    , files_(files)
    , menu_(fileMenu->addMenu(QStringLiteral("Последние файлы")))
    , window_(window)
{
    menu_->menuAction()->setObjectName(QStringLiteral("mnuRecent"));
    menu_->setObjectName(QStringLiteral("mnuRecentFiles"));
    menu_->setToolTipsVisible(true);
    // Filled again when a window changes the list, and each time the file
    // menu opens: another run of the program may have changed it.
    connect(&Settings::instance().recentFiles, &StoredSetting::changed, this, &RecentFiles::fillMenu);
    connect(fileMenu, &QMenu::aboutToShow, this, &RecentFiles::fillMenu);
    // A file read or written gives the document a new path or identity, or
    // both; two files may well have the same identity.
    connect(document, &Document::pathChanged, this, &RecentFiles::remember);
    connect(document, &Document::diskIdentityChanged, this, &RecentFiles::remember);
    fillMenu();
}

QStringList RecentFiles::stored()
{
    return Settings::instance().recentFiles.value();
}

void RecentFiles::store(const QStringList &paths)
{
    Settings::instance().recentFiles.setValue(paths);
}

void RecentFiles::remember()
{
    // Only once the document is what its file holds: a path chosen for a
    // save that failed stays out.
    const QString path = document_->Pathik();
    const FileIdentity &identity = document_->diskIdentity();
    if (path.isEmpty() || identity == FileIdentity() || identity != FileIdentity::of(path))
        return;
    QStringList paths = stored();
    paths.removeAll(path);
    paths.prepend(path);
    store(paths.mid(0, maxCount));
}

void RecentFiles::fillMenu()
{
    menu_->clear();
    const QStringList paths = stored();
    for (qsizetype k = 0; k < paths.size(); ++k) {
        const QString &path = paths.at(k);
        const QString number = k + 1 < 10 ? QStringLiteral("&%1").arg(k + 1) : QStringLiteral("1&0");
        QAction *action = menu_->addAction(number + QLatin1Char(' ') + QFileInfo(path).fileName());
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path] { openRecent(path); });
    }
    menu_->menuAction()->setEnabled(!paths.isEmpty());
}

void RecentFiles::openRecent(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        QStringList paths = stored();
        paths.removeAll(path);
        store(paths);
        QMessageBox message(QMessageBox::Warning, QStringLiteral("Файл не найден"),
                            QStringLiteral("Файла «%1» больше нет. Он убран из списка последних файлов.")
                                .arg(path),
                            QMessageBox::Ok, window_);
        message.exec();
        return;
    }
    if (files_->mayDropDocument())
        files_->openFile(path);
}
