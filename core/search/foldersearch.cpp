/*
 * Searches a folder on a worker thread and hands the results to the owner's thread as queued
 * calls. Each start makes a new run with its own generation number and stop flag; the worker lists
 * the files, searches them in turn and posts matches, progress and at last the summary. A queued
 * call does nothing once a newer start has raised the generation, so a replaced search delivers
 * nothing late. The stop flag is looked at between files, not within one.
 */
#include "core/search/foldersearch.h"

#include "core/document/documentcodec.h"
#include "core/document/filefailure.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <new>

// Shared by the owner and the worker's function, which holds a pointer of its own. The generation
// is set before the thread starts; only the flag changes while both use it, so only the flag is
// atomic.
struct FolderSearch::Run {
    int generation = 0;
    std::atomic<bool> stopRequested{false};
};

namespace {

// How often a running search reports.
constexpr qint64 reportEveryMs = 50;
// A longer line is shown as the part around its match.
constexpr qsizetype longestExcerpt = 300;
constexpr qsizetype excerptBefore = 80;

struct FileResult {
    QList<FileMatch> listed;
    qsizetype matches = 0;
};

// In a line of 1000 units, a match at column 500 shows units 420 to 720 with an ellipsis at both
// ends; the ellipses come on top of the longest length.
QString excerptOf(QStringView line, qsizetype column)
{
    if (line.size() <= longestExcerpt)
        return line.toString();
    const qsizetype from = std::max<qsizetype>(0, column - excerptBefore);
    const qsizetype length = std::min(longestExcerpt, line.size() - from);
    QString excerpt = line.sliced(from, length).toString();
    if (from > 0)
        excerpt.prepend(u'…');
    if (from + length < line.size())
        excerpt.append(u'…');
    return excerpt;
}

// Where the next line break at or after from starts, and how long it is; a
// line ends at CR LF, LF or a lone CR, as in the editor. None: the text's end.
std::pair<qsizetype, qsizetype> nextBreak(QStringView text, qsizetype from)
{
    for (qsizetype at = from; at < text.size(); ++at) {
        if (text[at] == u'\n')
            return {at, 1};
        if (text[at] == u'\r')
            return {at, at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1};
    }
    return {text.size(), 0};
}

// Every match of the text, with the line it starts on.
FileResult searchText(const QString &path, QStringView text, const SearchPattern &pattern,
                      qsizetype mayList)
{
    FileResult result;
    int line = 1;
    qsizetype lineStart = 0;
    auto lineBreak = nextBreak(text, 0);
    for (auto match = pattern.find(text, 0, text.size()); match;
         match = pattern.find(text, SearchPattern::continueAfter(text, *match), text.size())) {
        ++result.matches;
        // Once the list is full it stays full for this text, so the line need not be followed any
        // further while the rest is counted.
        if (result.listed.size() >= mayList)
            continue;
        while (lineBreak.second > 0 && lineBreak.first < match->start) {
            ++line;
            lineStart = lineBreak.first + lineBreak.second;
            lineBreak = nextBreak(text, lineStart);
        }
        const qsizetype lineEnd = std::max(lineBreak.first, match->start);
        const qsizetype column = match->start - lineStart;
        result.listed.append({path, line, column, match->length,
                              excerptOf(text.sliced(lineStart, lineEnd - lineStart), column)});
    }
    return result;
}

QString skippedFile(const QString &path, const QString &reason)
{
    return QStringLiteral("Файл «%1» пропущен: %2.").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

FolderSearch::FolderSearch(QObject *parent)
    : QObject(parent)
{
}

FolderSearch::~FolderSearch()
{
    // The worker uses this object, so it must have ended before the members go.
    stop();
    if (thread_)
        thread_->wait();
}

void FolderSearch::stop()
{
    // Only asks and returns at once; the summary still arrives, marked as stopped, unless a new
    // start comes first.
    if (run_)
        run_->stopRequested = true;
}

void FolderSearch::start(const QString &folder, const SearchPattern &pattern)
{
    stop();
    // Blocks until the worker is done with its current file. It cannot deadlock, since the
    // worker's posts are queued and never wait for this thread; the old thread object must have
    // finished before it is replaced below.
    if (thread_)
        thread_->wait();
    run_ = std::make_shared<Run>();
    run_->generation = ++generation_;
    running_ = true;
    thread_.reset(QThread::create([this, run = run_, folder, pattern] { search(*run, folder, pattern); }));
    thread_->start();
}

template <typename Deliver>
void FolderSearch::post(const Run &run, Deliver deliver)
{
    // The generation is copied because the run may be gone when the call is delivered. It is
    // compared on the owner's thread, where start changes it, so it needs no lock.
    QMetaObject::invokeMethod(
        this,
        [this, generation = run.generation, deliver = std::move(deliver)] {
            if (generation == generation_)
                deliver();
        },
        Qt::QueuedConnection);
}

QStringList FolderSearch::searchedFiles(const QString &folder, const Run &run)
{
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.html"), QStringLiteral("*.htm")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext() && !run.stopRequested)
        files.append(it.next());
    // Directory order varies between file systems; sorting makes the order of results repeatable.
    files.sort();
    return files;
}

void FolderSearch::searchFile(const QString &path, const SearchPattern &pattern, FolderSearchSummary &summary,
                              QList<FileMatch> &batch, qsizetype &listed)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // Tested after both opening and reading, so a read that breaks off midway is a failure too and
    // its partial bytes are not searched.
    if (file.error() != QFileDevice::NoError) {
        summary.failures.append(FileFailure::message(
            FileFailure::Action::Read, path, FileFailure::reason(FileFailure::Action::Read, path, file.error())));
        // A normal return, so the caller still counts the file as searched and the progress can
        // reach the total.
        return;
    }
    QString text = DocumentCodec::decode(bytes).text;
    // The raw bytes are let go before the search, so that a large file is not held twice during
    // it.
    bytes.clear();
    // The expression reads valid UTF-16 only.
    if (!QStringView(text).isValidUtf16())
        text = QString::fromUtf8(text.toUtf8());
    // Only the room left is offered: with 9990 matches listed so far, this file may add 10.
    FileResult result = searchText(path, text, pattern, listedMatches - listed);
    listed += result.listed.size();
    summary.matches += result.matches;
    summary.filesWithMatches += result.matches > 0 ? 1 : 0;
    batch += std::move(result.listed);
}

void FolderSearch::search(Run &run, const QString &folder, const SearchPattern &pattern)
{
    const QStringList files = searchedFiles(folder, run);
    const auto total = int(files.size());
    FolderSearchSummary summary;
    QList<FileMatch> batch;
    qsizetype listed = 0;
    QElapsedTimer sinceReport;
    sinceReport.start();
    const auto report = [&] {
        const int done = summary.filesSearched + int(summary.skipped.size());
        post(run, [this, batch = std::move(batch), done, total] {
            if (!batch.isEmpty())
                emit found(batch);
            emit progress(done, total);
        });
        // The batch was moved into the queued call; the worker goes on with a fresh one and shares
        // nothing with the owner.
        batch = {};
        sinceReport.restart();
    };
    // Gives the owner the total before the first file is read.
    report();
    for (const QString &path : files) {
        if (run.stopRequested)
            break;
        // What the file's size decides is neither read nor allowed to end the search.
        const qint64 size = QFileInfo(path).size();
        if (const std::optional<QString> tooLarge = FileFailure::sizeRefusal(size)) {
            summary.skipped.append(skippedFile(path, *tooLarge));
        } else {
            // Running out of memory costs this file only. The searched count is raised after the
            // call returns, so a file skipped here is not counted twice in the progress.
            try {
                searchFile(path, pattern, summary, batch, listed);
                ++summary.filesSearched;
            } catch (const std::bad_alloc &) {
                summary.skipped.append(skippedFile(path, FileFailure::noMemory(size)));
            }
        }
        // Quick files are gathered into one batch, which keeps the owner's event queue short.
        if (sinceReport.elapsed() >= reportEveryMs)
            report();
    }
    summary.stopped = run.stopRequested;
    // Sends the matches gathered since the last report; queued calls keep their order, so these
    // arrive before the end of the search.
    report();
    post(run, [this, summary] {
        // Cleared on the owner's thread, so the search counts as running until its end is
        // delivered, also after a stop.
        running_ = false;
        emit finished(summary);
    });
}
