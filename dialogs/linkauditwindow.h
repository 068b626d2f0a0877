#pragma once
// The window of the link audit: checks the site's folder on a thread of
// its own with its progress, lists what it finds by file with the line,
// opens a finding's place, and puts in the fixes that are certain, the
// user agreeing: in an open page as one undo step, in the others through
// the normal save with a backup.

#include "core/site/linkaudit.h"
#include "dialogs/openpages.h"

#include <QDialog>

class LinkFindingsModel;
class QLabel;
class QModelIndex;
class QProgressBar;
class QPushButton;
class QTreeView;

class LinkAuditWindow : public QDialog
{
    Q_OBJECT
public:
    // Where backups go for files whose own folder takes none.
    LinkAuditWindow(OpenPages openPages, const QString &backupFolder, QWidget *owner);

    // Checks the folder, a check still running stopped first.
    void check(const QString &folder);
    void stop();
    // «Исправить»: the fixes left ticked.
    void fix();
    const QString &folder() const { return folder_; }

    void done(int result) override;

signals:
    void openRequested(const QString &path, int line, qsizetype column, qsizetype length);

private:
    void layOut();
    void startCheck(const QString &folder);
    void checked(LinkAudit::Result result);
    void fixed(const QStringList &failures, int files, qsizetype links);
    void setRunning(bool running);
    void onActivated(const QModelIndex &index);
    void updateFixButton();

    OpenPages openPages_;
    QString backupFolder_;
    BackgroundJob job_;
    QString folder_;
    LinkAudit::Result result_;
    QString fixSummary_; // of the fixes just put in, shown with the check after them
    bool running_ = false; // a check or the writing of fixes, until its end is shown
    QLabel *folderLabel_;
    QProgressBar *progress_;
    LinkFindingsModel *model_;
    QTreeView *findings_;
    QLabel *status_;
    QPushButton *check_;
    QPushButton *stop_;
    QPushButton *fix_;
};
