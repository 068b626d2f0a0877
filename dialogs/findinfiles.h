#pragma once
// The non-modal window that searches the pages of a folder and its
// subfolders: the matches are listed by file, line and text as they are
// found, with the progress; the search can be stopped, and opening a match
// asks for that line to be shown. «Заменить во всех» replaces in every page
// of the folder, once the list of files is confirmed.

#include "core/search/foldersearch.h"
#include "dialogs/replaceinfiles.h"

#include <QDialog>

#include <optional>

class HistoryBox;
class PatternField;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class FindInFiles : public QDialog
{
    Q_OBJECT
public:
    // The folder searched first, unless one was searched before; the main
    // windows open, whose pages are replaced in there; where backups go for
    // files whose own folder takes none.
    FindInFiles(const QString &firstFolder, OpenPages openPages, const QString &backupFolder,
                QWidget *owner);

    void showInFront();
    void start();
    void stop();
    void replaceAll();

    // Stops a running search.
    void done(int result) override;

signals:
    void openRequested(const QString &path, int line, qsizetype column, qsizetype length);

private:
    void layOut();
    void chooseFolder();
    void onFound(const QList<FileMatch> &matches);
    void onProgress(int searched, int total);
    void onFinished(const FolderSearchSummary &summary);
    void onActivated(QTreeWidgetItem *item);
    void onReplaced(const QString &summary, const QStringList &failures);
    void setRunning(bool running);
    // The folder in the field, when it is one; else says so.
    std::optional<QString> chosenFolder();
    void listFailures(const QStringList &failures);

    FolderSearch search_;
    ReplaceInFiles replace_;
    PatternField *field_;
    HistoryBox *replaceText_;
    QLineEdit *folder_;
    QPushButton *start_;
    QPushButton *replaceAll_;
    QPushButton *stop_;
    QProgressBar *progress_;
    QTreeWidget *results_;
    QLabel *status_;
    QString searchedFolder_;
};
