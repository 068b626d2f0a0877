/*
 * Converts a site folder's files to a chosen code page in two steps: a dry run fills plans_, then
 * recode() writes what those plans say. A third command puts files back from the stored record.
 * The long work of each runs in job_, which reaches the widgets only through control.post and ends
 * in planned(), written() or restored(), where running_ is cleared. plans_, recordKept_ and
 * running_ together decide in updateButtons() which commands can start. Changing the target or
 * folder, or starting a conversion or restore, drops the plans, so a new dry run must come first.
 */
#include "dialogs/recodewindow.h"

#include "core/document/document.h"
#include "dialogs/dialogparts.h"
#include "editor/editorhost.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// These indexes must keep the order of the header labels and agree with the column count set in
// layOut().
enum Column { FileColumn, FromColumn, ToColumn, ChangesColumn };

// Writing waits on the disk far more than it computes.
constexpr int writers = 16;

using Plan = SiteRecode::Plan;

QString failureLine(const QString &folder, const QString &path, const QString &reason)
{
    // Both values go in through one arg() call, so a file name that itself contains "%2" is not
    // taken for a placeholder.
    return QStringLiteral("«%1»: %2").arg(QDir::toNativeSeparators(QDir(folder).relativeFilePath(path)), reason);
}

QColor refusedColour()
{
    return QColor(0xB0, 0x00, 0x20);
}

} // namespace

// Sets up the widgets but leaves the buttons' enabled state alone; showFor() supplies the folder
// and updates them, so the window is meant to be opened through it.
RecodeWindow::RecodeWindow(OpenPages openPages, const QString &backupFolder, const QString &recordsFolder,
                           QWidget *owner)
    : QDialog(owner)
    , openPages_(std::move(openPages))
    , backupFolder_(backupFolder)
    , recordsFolder_(recordsFolder)
    , folderLabel_(new QLabel(this))
    , target_(new QComboBox(this))
    , progress_(new QProgressBar(this))
    , files_(new QTreeWidget(this))
    , status_(new QLabel(this))
    , dryRun_(DialogParts::button(this, "dryRun", QStringLiteral("Показать изменения")))
    , recode_(DialogParts::button(this, "recode", QStringLiteral("Перекодировать")))
    , restore_(DialogParts::button(this, "restore", QStringLiteral("Вернуть из резервных копий")))
    , stop_(DialogParts::button(this, "stop", QStringLiteral("Остановить")))
{
    setObjectName(QStringLiteral("RecodeSite"));
    setWindowTitle(QStringLiteral("Перекодировать сайт"));
    folderLabel_->setObjectName(QStringLiteral("lblRecodeFolder"));
    // A folder name may contain characters that look like markup; plain text shows them as they
    // are.
    folderLabel_->setTextFormat(Qt::PlainText);
    target_->setObjectName(QStringLiteral("cmbRecodeTo"));
    // Each item carries its encoding as an int, which target() casts back, so the order of the
    // list and the displayed names can change freely.
    for (const TextEncoding encoding : DocumentCodec::encodings())
        target_->addItem(DocumentCodec::encodingName(encoding), int(encoding));
    // Chosen before currentIndexChanged is connected below, so this first choice does not run the
    // handler that clears the plans.
    target_->setCurrentIndex(target_->findData(int(TextEncoding::Utf8)));
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setAccessibleName(QStringLiteral("Ход перекодирования"));
    files_->setObjectName(QStringLiteral("recodedFiles"));
    files_->setAccessibleName(QStringLiteral("Файлы сайта и что в них изменится"));
    status_->setObjectName(QStringLiteral("statusLine"));
    status_->setWordWrap(true);
    recode_->setToolTip(QStringLiteral("Записать файлы, как показано; прежние останутся в резервных копиях"));
    layOut();
    connect(dryRun_, &QPushButton::clicked, this, &RecodeWindow::dryRun);
    connect(recode_, &QPushButton::clicked, this, &RecodeWindow::recode);
    connect(restore_, &QPushButton::clicked, this, &RecodeWindow::restore);
    connect(stop_, &QPushButton::clicked, &job_, &BackgroundJob::stop);
    // Another code page wants another dry run.
    connect(target_, &QComboBox::currentIndexChanged, this, [this] {
        plans_.clear();
        files_->clear();
        status_->clear();
        updateButtons();
    });
    resize(900, 560);
}

void RecodeWindow::layOut()
{
    QPushButton *close = DialogParts::button(this, "closeButton", QStringLiteral("Закрыть"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *targetLabel = new QLabel(QStringLiteral("Перекодировать в:"), this);
    DialogParts::labelField(targetLabel, target_);

    files_->setColumnCount(4);
    files_->setHeaderLabels({QStringLiteral("Файл"), QStringLiteral("Сейчас"), QStringLiteral("Станет"),
                             QStringLiteral("Что изменится")});
    files_->setRootIsDecorated(false);
    // Lets the view measure one row instead of all of them, which matters for a site with many
    // files. It holds as long as no row needs a different height.
    files_->setUniformRowHeights(true);
    files_->setAlternatingRowColors(true);
    files_->header()->setStretchLastSection(true);
    files_->setColumnWidth(FileColumn, 220);
    files_->setColumnWidth(FromColumn, 150);
    files_->setColumnWidth(ToColumn, 110);

    auto *targetRow = new QHBoxLayout;
    targetRow->addWidget(targetLabel);
    targetRow->addWidget(target_);
    targetRow->addStretch();
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {dryRun_, recode_, stop_, restore_})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(folderLabel_);
    layout->addLayout(targetRow);
    layout->addWidget(progress_);
    layout->addWidget(files_, 1);
    layout->addWidget(status_);
    layout->addLayout(buttons);
    DialogParts::setTabOrder({target_, dryRun_, recode_, stop_, restore_, close, files_});
}

// Showing the same folder again keeps its plans and list, so a dry run survives closing and
// reopening the window. Another folder drops them, since they name files of the old one.
void RecodeWindow::showFor(const QString &folder)
{
    if (folder != folder_) {
        plans_.clear();
        files_->clear();
        status_->clear();
    }
    folder_ = folder;
    // Looks on disk, so a conversion made in an earlier session can still be put back.
    recordKept_ = RecodeRecord::load(recordsFolder_, folder_).has_value();
    folderLabel_->setText(QStringLiteral("Папка сайта: %1").arg(QDir::toNativeSeparators(folder)));
    updateButtons();
    show();
    raise();
    activateWindow();
    target_->setFocus();
}

TextEncoding RecodeWindow::target() const
{
    return TextEncoding(target_->currentData().toInt());
}

// Closing the dialog also ends up here through reject(), so a running job is told to stop
// whichever way the window goes away.
void RecodeWindow::done(int result)
{
    job_.stop();
    QDialog::done(result);
}

// Marks the start and end of a job. The target is locked meanwhile, because changing it would
// clear plans_ and the list under the running work.
void RecodeWindow::setRunning(bool running)
{
    running_ = running;
    target_->setEnabled(!running);
    // A range of 0 to 0 makes the bar show a busy animation until the first progress report brings
    // a real total.
    if (running)
        progress_->setRange(0, 0);
    updateButtons();
}

// Has to be called after each change to running_, folder_, plans_ or recordKept_, as nothing else
// keeps the buttons in step with them.
void RecodeWindow::updateButtons()
{
    dryRun_->setEnabled(!running_ && !folder_.isEmpty());
    // One plan to convert is enough. With every file unchanged or refused there is nothing to
    // write and the button stays off.
    recode_->setEnabled(!running_ && std::any_of(plans_.begin(), plans_.end(), [](const Plan &plan) {
                            return plan.verdict == Plan::Verdict::Convert;
                        }));
    restore_->setEnabled(!running_ && recordKept_);
    stop_->setEnabled(running_);
}

// Plans every file twice at most: first each on its own, then again those whose code page was only
// assumed, once the rest of the site has shown which one is usual. Nothing is written to the files
// here.
void RecodeWindow::dryRun()
{
    if (running_ || folder_.isEmpty())
        return;
    plans_.clear();
    files_->clear();
    status_->setText(QStringLiteral("Просмотр изменений…"));
    setRunning(true);
    // The folder and the target are copied here, on the window's side, so the worker does not read
    // the combo box or folder_.
    job_.start([this, folder = folder_, to = target()](BackgroundJob::Control &control) {
        const QStringList paths = SiteRecode::filesOf(folder);
        // Sized in advance so that each task writes its own slot k; the threads never grow the
        // vector or share an element, and no lock is needed.
        std::vector<Plan> plans(std::size_t(paths.size()));
        const auto progress = [&](qsizetype done) {
            control.post([this, done, total = paths.size()] {
                // At least 1, because a folder without files would give the range 0 to 0, which is
                // the busy animation again.
                progress_->setRange(0, int(std::max<qsizetype>(total, 1)));
                progress_->setValue(int(done));
            });
        };
        BackgroundJob::forEach(
            control, paths.size(), QThread::idealThreadCount(),
            [&](qsizetype k) { plans[std::size_t(k)] = SiteRecode::plan(paths[k], to); }, progress);
        // A file its bytes leave open is taken to be in the code page of the site's pages.
        const std::optional<TextEncoding> site = SiteRecode::siteCodePage(plans);
        // Needs the first pass complete, as the site's code page is worked out from all the plans.
        // An unreadable file is left out, since knowing the code page would not make it readable.
        BackgroundJob::forEach(
            control, paths.size(), QThread::idealThreadCount(),
            [&](qsizetype k) {
                Plan &plan = plans[std::size_t(k)];
                if (plan.basis == CodePageBasis::Assumed && plan.verdict != Plan::Verdict::Unreadable)
                    plan = SiteRecode::plan(plan.path, to, site);
            },
            [](qsizetype) {});
        // After a stop some slots may never have been filled, so the whole result is dropped.
        // planned() takes an empty list as a stopped dry run.
        if (control.stopRequested())
            plans.clear();
        control.post([this, plans = std::move(plans)]() mutable { planned(std::move(plans)); });
    });
}

// Gives canonical paths, so a caller has to pass its own path through OpenPage::canonical before
// looking it up. Documents with an empty Pathik() are left out, having no path to compare.
QSet<QString> RecodeWindow::changedOpenPages() const
{
    QSet<QString> changed;
    for (EditorHost *host : openPages_()) {
        const Document *document = host->document();
        if (!document->Pathik().isEmpty() && document->isModified())
            changed.insert(OpenPage::canonical(document->Pathik()));
    }
    return changed;
}

// Returns the paths exactly as they were passed in, which lets the callers test membership with a
// plain contains() on the same strings.
QStringList RecodeWindow::unchangedOpenPages(const QStringList &paths) const
{
    QStringList open;
    const std::vector<EditorHost *> hosts = openPages_();
    for (const QString &path : paths) {
        if (EditorHost *host = OpenPage::holding(path, hosts); host && !host->document()->isModified())
            open << path;
    }
    return open;
}

// Takes over the dry run's result, withdraws the files that are open with unsaved changes, and
// lists each file with its outcome. The three counters add up to the number of plans.
void RecodeWindow::planned(std::vector<Plan> plans)
{
    plans_ = std::move(plans);
    setRunning(false);
    progress_->setRange(0, 1);
    progress_->setValue(1);
    if (plans_.empty()) {
        status_->setText(QStringLiteral("Просмотр остановлен."));
        updateButtons();
        return;
    }
    const QSet<QString> changed = changedOpenPages();
    const QDir base(folder_);
    int converted = 0;
    int unchanged = 0;
    int refused = 0;
    QList<QTreeWidgetItem *> items;
    for (Plan &plan : plans_) {
        // The check for an empty set comes first to spare working out a canonical path for each
        // file when no open page has changes.
        if (plan.verdict == Plan::Verdict::Convert && !changed.isEmpty()
            && changed.contains(OpenPage::canonical(plan.path))) {
            // Changes the plan kept in plans_, not just its row: recode() picks only Convert
            // plans, so the file is left out there too.
            plan.verdict = Plan::Verdict::Stopped;
            plan.reason = QStringLiteral("открыт в окне с несохранёнными изменениями; сохраните его или закройте");
        }
        auto *item = new QTreeWidgetItem;
        item->setText(FileColumn, QDir::toNativeSeparators(base.relativeFilePath(plan.path)));
        item->setToolTip(FileColumn, QDir::toNativeSeparators(plan.path));
        item->setText(FromColumn, DocumentCodec::encodingName(plan.from));
        switch (plan.verdict) {
        case Plan::Verdict::Convert:
            item->setText(ToColumn, DocumentCodec::encodingName(plan.to));
            item->setText(ChangesColumn, plan.changes.join(QStringLiteral("; ")));
            ++converted;
            break;
        case Plan::Verdict::Unchanged:
            item->setText(ChangesColumn, QStringLiteral("без изменений"));
            ++unchanged;
            break;
        case Plan::Verdict::Stopped:
        case Plan::Verdict::Unreadable:
            item->setText(ChangesColumn, QStringLiteral("останется как есть: ") + plan.reason);
            item->setForeground(ChangesColumn, refusedColour());
            ++refused;
            break;
        }
        // The last column is often cut off by the window's edge; the tooltip shows the whole text.
        item->setToolTip(ChangesColumn, item->text(ChangesColumn));
        items << item;
    }
    files_->addTopLevelItems(items);
    status_->setText(QStringLiteral("Файлов: %1; будут перекодированы: %2, без изменений: %3, останутся как есть: %4.")
                         .arg(plans_.size())
                         .arg(converted)
                         .arg(unchanged)
                         .arg(refused));
    // Needed although setRunning(false) has already updated the buttons: the loop may since have
    // turned the last Convert plan into Stopped, which must switch recode_ off.
    updateButtons();
}

// Writes the Convert plans in two groups. Files not held by an unmodified open page go to the
// worker threads. Those that are held wait for the posted function at the end, so that writing and
// reloading follow each other directly.
void RecodeWindow::recode()
{
    if (running_)
        return;
    std::vector<Plan> closed;
    std::vector<Plan> open;
    const QStringList openPaths = [this] {
        QStringList paths;
        for (const Plan &plan : plans_)
            paths << plan.path;
        return unchangedOpenPages(paths);
    }();
    for (const Plan &plan : plans_) {
        if (plan.verdict == Plan::Verdict::Convert)
            (openPaths.contains(plan.path) ? open : closed).push_back(plan);
    }
    if (closed.empty() && open.empty())
        return;
    // The plans describe the files before this conversion, so they are spent now; the button stays
    // off until the next dry run.
    plans_.clear();
    status_->setText(QStringLiteral("Перекодирование…"));
    setRunning(true);
    // What puts the files back is the record of this conversion only.
    RecodeRecord::remove(recordsFolder_, folder_);
    // The old record is gone, so restore_ must stay off until written() finds that the new one was
    // stored.
    recordKept_ = false;
    // backupFolder_ and recordsFolder_ are read from worker threads through this; they are set
    // only in the constructor, so no lock is needed.
    job_.start([this, closed = std::move(closed), open = std::move(open), folder = folder_](BackgroundJob::Control &control) {
        std::vector<SiteRecode::Written> outcomes(closed.size());
        BackgroundJob::forEach(
            control, qsizetype(closed.size()), writers,
            [&](qsizetype k) {
                outcomes[std::size_t(k)] = SiteRecode::write(closed[std::size_t(k)], folder, backupFolder_, recordsFolder_);
            },
            [&](qsizetype done) {
                control.post([this, done, total = closed.size()] {
                    progress_->setRange(0, int(std::max<std::size_t>(total, 1)));
                    progress_->setValue(int(done));
                });
            });
        // The stop flag is read once the loop has returned, so it also covers a stop that came
        // while files were being written.
        Conversion conversion{RecodeRecord{folder, {}}, {}, std::nullopt, control.stopRequested()};
        conversion.add(std::move(outcomes), folder);
        // Stored before any open page is touched, and also after a stop, so the closed files
        // already written can be put back whatever happens next. kept receives the reason for a
        // failure and is empty on success.
        if (!conversion.record.entries.empty())
            conversion.kept = conversion.record.store(recordsFolder_);
        control.post([this, conversion = std::move(conversion), open, folder]() mutable {
            // The open pages last, here, and read again at once.
            QStringList reloaded;
            // After a stop the open pages are left alone altogether. They have no entry and no
            // failure, so the final message does not list them.
            if (!conversion.stopped && !open.empty()) {
                std::vector<SiteRecode::Written> outcomes;
                for (const Plan &plan : open) {
                    outcomes.push_back(SiteRecode::write(plan, folder, backupFolder_, recordsFolder_));
                    if (outcomes.back().entry)
                        reloaded << plan.path;
                }
                conversion.add(std::move(outcomes), folder);
                // Stores the record anew, now covering both groups: with 40 closed and 2 open
                // files written it holds 42 entries. The result replaces that of the first store.
                conversion.kept = conversion.record.store(recordsFolder_);
            }
            if (!reloaded.isEmpty())
                emit reloadRequested(reloaded);
            written(conversion);
        });
    });
}

// Sorts outcomes into entries for the record and failure lines. A slot with neither, such as one a
// stop left unfilled, is skipped and counts as neither written nor failed.
void RecodeWindow::Conversion::add(std::vector<SiteRecode::Written> outcomes, const QString &folder)
{
    for (SiteRecode::Written &outcome : outcomes) {
        if (outcome.entry)
            record.entries.push_back(std::move(*outcome.entry));
        else if (!outcome.failure.isEmpty())
            failures << failureLine(folder, outcome.path, outcome.failure);
    }
}

void RecodeWindow::written(const Conversion &conversion)
{
    QStringList parts;
    if (conversion.stopped)
        parts << QStringLiteral("Перекодирование остановлено.");
    parts << QStringLiteral("Перекодировано файлов: %1.").arg(conversion.record.entries.size());
    // kept holds an error text, so the record can be used only when kept is empty and there is at
    // least one entry to put back.
    recordKept_ = !conversion.record.entries.empty() && !conversion.kept;
    if (!conversion.record.entries.empty() && conversion.kept)
        parts << QStringLiteral("Запись для возврата не сохранена: %1.").arg(*conversion.kept);
    if (!conversion.failures.isEmpty())
        parts << QStringLiteral("Не записаны: %1.").arg(conversion.failures.join(QStringLiteral("; ")));
    setRunning(false);
    progress_->setRange(0, 1);
    progress_->setValue(1);
    // The rows told what would change, which is no longer true once files have been written.
    files_->clear();
    status_->setText(parts.join(u' '));
    updateButtons();
}

// Puts back the files of the stored record, split as in recode(): closed files on the worker
// threads, unmodified open pages in the posted function. Pages with unsaved changes are refused
// before the job starts.
void RecodeWindow::restore()
{
    if (running_)
        return;
    const std::optional<RecodeRecord> record = RecodeRecord::load(recordsFolder_, folder_);
    if (!record)
        return;
    QMessageBox question(QMessageBox::Question, QStringLiteral("Вернуть из резервных копий"),
                         QStringLiteral("Вернуть файлов: %1 в тот вид, что был до перекодирования? Файлы, изменённые "
                                        "после него, останутся как есть.")
                             .arg(record->entries.size()),
                         QMessageBox::Yes | QMessageBox::No, this);
    // Pressing Enter by habit then leaves the files as they are.
    question.setDefaultButton(QMessageBox::No);
    if (question.exec() != QMessageBox::Yes)
        return;
    // Asked for after the question is answered, so the split rests on the pages as they are when
    // the work begins.
    const QSet<QString> changed = changedOpenPages();
    QStringList paths;
    for (const RecodeRecord::Entry &entry : record->entries)
        paths << entry.path;
    const QStringList openPaths = unchangedOpenPages(paths);
    std::vector<RecodeRecord::Entry> closed;
    std::vector<RecodeRecord::Entry> open;
    QStringList refused;
    // Unsaved changes are tested first, so such a page gets into neither group and its file is not
    // overwritten beneath the editor.
    for (const RecodeRecord::Entry &entry : record->entries) {
        if (changed.contains(OpenPage::canonical(entry.path)))
            refused << failureLine(folder_, entry.path, QStringLiteral("открыт с несохранёнными изменениями"));
        else
            (openPaths.contains(entry.path) ? open : closed).push_back(entry);
    }
    plans_.clear();
    files_->clear();
    status_->setText(QStringLiteral("Возврат из резервных копий…"));
    setRunning(true);
    job_.start([this, closed = std::move(closed), open = std::move(open), refused](BackgroundJob::Control &control) {
        // An outcome holds the reason for a failure; slot k belongs to closed[k], which is why
        // closed is handed on to the posted function as well.
        std::vector<std::optional<QString>> outcomes(closed.size());
        BackgroundJob::forEach(
            control, qsizetype(closed.size()), writers,
            [&](qsizetype k) { outcomes[std::size_t(k)] = SiteRecode::restore(closed[std::size_t(k)], backupFolder_); },
            [](qsizetype) {});
        const bool stopped = control.stopRequested();
        control.post([this, closed, outcomes = std::move(outcomes), open, refused, stopped] {
            QStringList failures = refused;
            int files = 0;
            for (std::size_t k = 0; k < closed.size(); ++k) {
                if (outcomes[k])
                    failures << failureLine(folder_, closed[k].path, *outcomes[k]);
                else
                    ++files;
            }
            // Only pages whose file was really put back are read again; a failed one keeps what
            // its window shows.
            QStringList reloaded;
            for (const RecodeRecord::Entry &entry : open) {
                if (const std::optional<QString> failure = SiteRecode::restore(entry, backupFolder_)) {
                    failures << failureLine(folder_, entry.path, *failure);
                } else {
                    reloaded << entry.path;
                    ++files;
                }
            }
            if (!reloaded.isEmpty())
                emit reloadRequested(reloaded);
            restored(failures, files, stopped);
        });
    });
}

// After a stop the record and recordKept_ stay as they are, so the restore button comes back on
// and the command can be given again.
void RecodeWindow::restored(const QStringList &failures, int files, bool stopped)
{
    // Once tried, the record has done its work; what failed is told.
    if (!stopped) {
        RecodeRecord::remove(recordsFolder_, folder_);
        recordKept_ = false;
    }
    setRunning(false);
    progress_->setRange(0, 1);
    progress_->setValue(1);
    QStringList parts;
    if (stopped)
        parts << QStringLiteral("Возврат остановлен.");
    parts << QStringLiteral("Возвращено файлов: %1.").arg(files);
    if (!failures.isEmpty())
        parts << QStringLiteral("Не возвращены: %1.").arg(failures.join(QStringLiteral("; ")));
    status_->setText(parts.join(u' '));
    updateButtons();
}
