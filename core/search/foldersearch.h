#pragma once
// Searches every .html and .htm file of a folder and its subfolders, each
// read in its own code page, on a thread of its own. What it finds comes in
// batches, as signals on the owner's thread; a search can be stopped.

#include "core/search/searchpattern.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class QThread;

struct FileMatch {
    QString path;      // full path
    int line = 0;      // 1-based
    qsizetype column = 0; // where the match starts in its line
    qsizetype length = 0;
    QString excerpt;   // the line, or the part of a long one around the match
};

struct FolderSearchSummary {
    int filesSearched = 0;
    int filesWithMatches = 0;
    qsizetype matches = 0;   // all of them, also those not listed
    QStringList failures;    // a file that could not be read, and why
    QStringList skipped;     // a file too large to be read, and its size
    bool stopped = false;
};

class FolderSearch : public QObject
{
    Q_OBJECT
public:
    // At most this many matches are listed; the rest are only counted.
    static constexpr qsizetype listedMatches = 10000;

    explicit FolderSearch(QObject *parent = nullptr);
    ~FolderSearch() override;

    // A search still running is stopped first.
    void start(const QString &folder, const SearchPattern &pattern);
    void stop();
    bool isRunning() const { return running_; }

signals:
    void progress(int searched, int total);
    void found(const QList<FileMatch> &matches);
    void finished(const FolderSearchSummary &summary);

private:
    struct Run;
    static QStringList searchedFiles(const QString &folder, const Run &run);
    void search(Run &run, const QString &folder, const SearchPattern &pattern);
    // Counts a file searched, what it found and any failure into the summary.
    static void searchFile(const QString &path, const SearchPattern &pattern, FolderSearchSummary &summary,
                           QList<FileMatch> &batch, qsizetype &listed);
    // Runs on the owner's thread, unless a newer search began meanwhile.
    template <typename Deliver>
    void post(const Run &run, Deliver deliver);

    std::unique_ptr<QThread> thread_;
    std::shared_ptr<Run> run_;
    int generation_ = 0;
    bool running_ = false;
};
