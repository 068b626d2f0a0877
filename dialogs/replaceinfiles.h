#pragma once
// «Заменить во всех» of Find in files: counts the matches of every page of
// the folder on a thread of its own, asks the user to confirm the list of
// files with their counts, then changes the pages open in a window through
// their own undo and writes the others through the normal save, a backup
// of each kept, several at a time.

#include "core/search/filereplace.h"
#include "core/site/backgroundjob.h"
#include "dialogs/openpages.h"

#include <QObject>
#include <QStringList>

#include <vector>

class EditorHost;
class QWidget;

class ReplaceInFiles : public QObject
{
    Q_OBJECT
public:
    // Where backups go for files whose own folder takes none.
    ReplaceInFiles(OpenPages openPages, QString backupFolder, QWidget *window);

    void start(const QString &folder, const SearchPattern &pattern, const QString &replacement);
    void stop();
    bool isRunning() const { return job_.isRunning() || confirming_; }

signals:
    void progress(int done, int total);
    // What was done, and the files left as they were, each with why.
    void finished(const QString &summary, const QStringList &failures);

private:
    void counted(std::vector<FileReplace::Count> counts);
    void replaceInOpenPages(const QStringList &paths, qsizetype &replaced, int &files) const;
    void written(const std::vector<FileReplace::Outcome> &outcomes, qsizetype inOpen, int openFiles, bool stopped);

    OpenPages openPages_;
    QString backupFolder_;
    QWidget *window_;
    BackgroundJob job_;
    QString folder_;
    SearchPattern pattern_;
    QString replacement_;
    std::vector<FileReplace::Count> closed_; // the files to write
    QStringList failures_;
    bool confirming_ = false;
};
