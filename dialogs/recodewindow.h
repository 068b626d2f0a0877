#pragma once
// "Перекодировать сайт…": converts every page, style sheet, script and
// server settings file of the site's folder into a chosen code page. The
// dry run lists every file with what will change; then the files are
// written through the normal save with their backups, on worker threads,
// the pages open in a window (without unsaved changes) written last and
// loaded again; one command puts every file back from its backup.

#include "core/site/backgroundjob.h"
#include "core/site/siterecode.h"
#include "dialogs/openpages.h"

#include <QDialog>
#include <QSet>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

class RecodeWindow : public QDialog
{
    Q_OBJECT
public:
    // Backups go to backupFolder for files whose own folder takes none; the
    // records of the conversions are kept in recordsFolder.
    RecodeWindow(OpenPages openPages, const QString &backupFolder, const QString &recordsFolder, QWidget *owner);

    void showFor(const QString &folder);
    // «Показать изменения»
    void dryRun();
    // «Перекодировать», once the dry run has listed the files.
    void recode();
    // «Вернуть из резервных копий»
    void restore();

    void done(int result) override;

signals:
    // The files of these open pages were written: their windows read them again.
    void reloadRequested(const QStringList &paths);

private:
    void layOut();
    void planned(std::vector<SiteRecode::Plan> plans);
    // What a conversion wrote: the record to put it back from, the files not
    // written, why the record could not be kept.
    struct Conversion {
        RecodeRecord record;
        QStringList failures;
        std::optional<QString> kept;
        bool stopped = false;
        void add(std::vector<SiteRecode::Written> outcomes, const QString &folder);
    };
    void written(const Conversion &conversion);
    void restored(const QStringList &failures, int files, bool stopped);
    void setRunning(bool running);
    void updateButtons();
    TextEncoding target() const;
    // The open pages that are not to be written: they have unsaved changes.
    QSet<QString> changedOpenPages() const;
    QStringList unchangedOpenPages(const QStringList &paths) const;

    OpenPages openPages_;
    QString backupFolder_;
    QString recordsFolder_;
    BackgroundJob job_;
    QString folder_;
    std::vector<SiteRecode::Plan> plans_;
    bool running_ = false;
    bool recordKept_ = false; // of the folder's last conversion, to put it back from
    QLabel *folderLabel_;
    QComboBox *target_;
    QProgressBar *progress_;
    QTreeWidget *files_;
    QLabel *status_;
    QPushButton *dryRun_;
    QPushButton *recode_;
    QPushButton *restore_;
    QPushButton *stop_;
};
