#pragma once
// The non-modal window that searches the pages of a folder and its
// subfolders: the matches are listed by file, line and text as they are
// found, with the progress; the search can be stopped, and opening a match
// asks for that line to be shown.

#include "core/search/foldersearch.h"

#include <QDialog>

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
    // The folder searched first, unless one was searched before.
    FindInFiles(const QString &firstFolder, QWidget *owner);

    void showInFront();
    void start();
    void stop();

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
    void setRunning(bool running);

    FolderSearch search_;
    PatternField *field_;
    QLineEdit *folder_;
    QPushButton *start_;
    QPushButton *stop_;
    QProgressBar *progress_;
    QTreeWidget *results_;
    QLabel *status_;
    QString searchedFolder_;
};
