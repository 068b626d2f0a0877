/*
 * Runs a replacement over the pages of a folder in stages, each started by the one before: start()
 * counts matches in a background job, counted() asks for confirmation, changes the open pages and
 * starts a second job for the closed ones, and written() sums up. The jobs hand progress and
 * results back through control.post(). The list closed_ ties the stages together: counted() fills
 * it and cuts it down to the chosen files, and written() matches the outcomes to it by index. Each
 * way out shown here ends with one finished signal.
 */
#include "dialogs/replaceinfiles.h"

#include "core/document/document.h"
#include "core/search/replaceall.h"
#include "core/search/replacementtemplate.h"
#include "core/site/sitefiles.h"
#include "dialogs/openpages.h"
#include "dialogs/replaceconfirmation.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QThread>

namespace {

// Writing waits on the disk far more than it computes.
constexpr int writers = 16;

// Both values go in with one arg() call, so a path that contains %2 is not taken for a
// placeholder. The template adds the full stop after the reason.
QString failureLine(const QString &path, const QString &reason)
{
    return QStringLiteral("Файл «%1» не изменён: %2.").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

ReplaceInFiles::ReplaceInFiles(OpenPages openPages, QString backupFolder, QWidget *window)
    : QObject(window)
    , openPages_(std::move(openPages))
    , backupFolder_(std::move(backupFolder))
    , window_(window)
{
}

// Asks only the job to stop. A stopped count ends with nothing replaced; a stopped writing still
// goes to written(), which reports what was done until then. An open confirmation is not closed by
// it.
void ReplaceInFiles::stop()
{
    job_.stop();
}

void ReplaceInFiles::start(const QString &folder, const SearchPattern &pattern, const QString &replacement)
{
    folder_ = folder;
    pattern_ = pattern;
    replacement_ = replacement;
    failures_.clear();
    const SearchOptions options = pattern.options();
    // The folder and the options are captured by value, because the job may outlive the references
    // given to start(). Each file gets a SearchPattern of its own, built from the options, so the
    // threads share none.
    job_.start([this, folder, options](BackgroundJob::Control &control) {
        const QStringList files = SiteFiles::list(folder, {SiteFileKind::Page});
        // Sized in full beforehand: each call writes only its own element, so the vector needs no
        // lock and is never reallocated meanwhile. The lambdas hold it by reference, which relies
        // on forEach() returning only when all of them have finished.
        std::vector<FileReplace::Count> counts(std::size_t(files.size()));
        const qsizetype total = files.size();
        BackgroundJob::forEach(
            control, total, QThread::idealThreadCount(),
            [&](qsizetype k) { counts[std::size_t(k)] = FileReplace::count(files[k], SearchPattern(options)); },
            [&](qsizetype done) { control.post([this, done, total] { emit progress(int(done), int(total)); }); });
        // A stopped count is incomplete, so it is dropped rather than offered for confirmation.
        if (control.stopRequested()) {
            control.post([this] { emit finished(QStringLiteral("Подсчёт остановлен, ничего не заменено."), {}); });
            return;
        }
        control.post([this, counts = std::move(counts)]() mutable { counted(std::move(counts)); });
    });
}

void ReplaceInFiles::counted(std::vector<FileReplace::Count> counts)
{
    std::vector<ReplaceConfirmation::File> listed;
    closed_.clear();
    const std::vector<EditorHost *> hosts = openPages_();
    for (FileReplace::Count &count : counts) {
        // An open page is counted in its window, as it is there now.
        if (EditorHost *host = OpenPage::holding(count.path, hosts)) {
            // The text in the editor counts here, with its unsaved edits; the count taken from
            // disk, and any failure to read the file, are passed over by the continue below.
            const qsizetype matches = FileReplace::matches(host->document()->text(), pattern_);
            if (matches > 0)
                listed.push_back({count.path, matches, true});
            continue;
        }
        // A file that could not be counted is left out of the list and reported at the end; one
        // without matches is dropped silently.
        if (!count.failure.isEmpty())
            failures_ << failureLine(count.path, count.failure);
        else if (count.count > 0) {
            // The path is copied into the list before the record is moved from on the next line,
            // so these two must keep their order.
            listed.push_back({count.path, count.count, false});
            closed_.push_back(std::move(count));
        }
    }
    if (listed.empty()) {
        emit finished(QStringLiteral("Совпадений нет, заменять нечего."), failures_);
        return;
    }
    // The counting job may be over by now, while exec() runs an event loop of its own. The flag
    // keeps isRunning() true during that time, so a caller that checks it does not start a second
    // run.
    confirming_ = true;
    ReplaceConfirmation confirmation(folder_, listed, window_);
    const bool confirmed = confirmation.exec() == QDialog::Accepted;
    confirming_ = false;
    if (!confirmed) {
        emit finished(QStringLiteral("Замена отменена, ничего не изменено."), failures_);
        return;
    }
    const QStringList chosen = confirmation.chosen();
    qsizetype inOpen = 0;
    int openFiles = 0;
    // Open pages are changed first and directly, through their documents. The two totals travel
    // with the second job to written(), which needs them for the summary.
    replaceInOpenPages(chosen, inOpen, openFiles);
    const QSet<QString> kept(chosen.begin(), chosen.end());
    // The job gets a copy of the trimmed list, so outcome k belongs to closed_[k]. The member must
    // stay unchanged until written() has run. The job is started even when the list is empty,
    // since the summary comes from written().
    std::erase_if(closed_, [&kept](const FileReplace::Count &count) { return !kept.contains(count.path); });
    const SearchOptions options = pattern_.options();
    job_.start([this, files = closed_, options, replacement = replacement_, inOpen,
                openFiles](BackgroundJob::Control &control) {
        std::vector<FileReplace::Outcome> outcomes(files.size());
        const auto total = qsizetype(files.size());
        BackgroundJob::forEach(
            control, total, writers,
            [&](qsizetype k) {
                outcomes[std::size_t(k)] = FileReplace::replace(files[std::size_t(k)], SearchPattern(options),
                                                                replacement, backupFolder_);
            },
            [&](qsizetype done) { control.post([this, done, total] { emit progress(int(done), int(total)); }); });
        control.post([this, outcomes = std::move(outcomes), inOpen, openFiles, stopped = control.stopRequested()] {
            written(outcomes, inOpen, openFiles, stopped);
        });
    });
}

void ReplaceInFiles::replaceInOpenPages(const QStringList &paths, qsizetype &replaced, int &files) const
{
    // The windows are asked for again, since the confirmation has been shown in between. A chosen
    // path that no window holds is skipped here; closed files are among them.
    const std::vector<EditorHost *> hosts = openPages_();
    for (const QString &path : paths) {
        EditorHost *host = OpenPage::holding(path, hosts);
        if (!host)
            continue;
        Document *document = host->document();
        RichTextBox *box = host->richTextBox();
        const QString text = document->text();
        // Made anew for each document, because it takes that document's own line break.
        const ReplacementTemplate replacement(replacement_, pattern_, document->lineBreakText());
        ReplaceAll::Result result;
        {
            // Undoing it puts the caret back where it stands.
            const UndoStep step(box);
            result = ReplaceAll::run(*document, text, pattern_, replacement, {0, text.size()});
        }
        if (result.count == 0)
            continue;
        host->HighlightTags(box);
        replaced += result.count;
        ++files;
    }
}

// Outcomes with counts 4 and 2 and one failure with count 0 give 6 replacements in 2 files
// written, plus a line for the failure. Replacements in open windows are told apart, as those
// pages are not saved yet.
void ReplaceInFiles::written(const std::vector<FileReplace::Outcome> &outcomes, qsizetype inOpen, int openFiles,
                             bool stopped)
{
    qsizetype replaced = 0;
    int files = 0;
    for (std::size_t k = 0; k < outcomes.size(); ++k) {
        if (!outcomes[k].failure.isEmpty())
            failures_ << failureLine(closed_[k].path, outcomes[k].failure);
        if (outcomes[k].count > 0) {
            replaced += outcomes[k].count;
            ++files;
        }
    }
    QStringList parts;
    if (stopped)
        parts << QStringLiteral("Замена остановлена.");
    parts << QStringLiteral("Заменено: %1, записано файлов: %2.").arg(replaced).arg(files);
    if (openFiles > 0)
        parts << QStringLiteral("В открытых окнах заменено: %1, в файлах: %2 (не сохранены).").arg(inOpen).arg(openFiles);
    // The failures from counting are in here too: one file that could not be counted and one that
    // could not be written make 2.
    if (!failures_.isEmpty())
        parts << QStringLiteral("Не изменено файлов: %1.").arg(failures_.size());
    emit finished(parts.join(u' '), failures_);
}
