#include "app/recentfiles.h"

#include "app/documentfiles.h"
#include "core/document/document.h"

#include <QFileInfo>
#include <QWidget>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>

namespace {

const QString listKey = QStringLiteral("recentFiles");

} // namespace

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
    // Filled each time the file menu opens: another window may have changed the list.
    connect(fileMenu, &QMenu::aboutToShow, this, &RecentFiles::fillMenu);
    // The identity changes whenever the file has been read or written.
    connect(document, &Document::diskIdentityChanged, this, &RecentFiles::remember);
    fillMenu();
}

QStringList RecentFiles::stored()
{
    return QSettings().value(listKey).toStringList();
}

void RecentFiles::store(const QStringList &paths)
{
    QSettings().setValue(listKey, paths);
}

void RecentFiles::remember()
{
    const QString path = document_->Pathik();
    if (path.isEmpty() || document_->diskIdentity() == FileIdentity())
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
        fillMenu();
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
