/*
 * Audits the links of a site folder in a background job, lists what it finds by file, and applies
 * the fixes the user has ticked. A check clears the list, runs the audit on a snapshot of the open
 * pages, and ends in checked(), which fills the list and the status line. A fix changes open pages
 * in their windows at once and writes closed files in the same background job; fixed() then starts
 * a new check. The last audit's result is what a fix is tested against, and the running flag keeps
 * checks and fixes from overlapping.
 */
#include "dialogs/linkauditwindow.h"

#include "core/document/document.h"
#include "core/site/linkfindingsmodel.h"
#include "core/site/linkfixes.h"
#include "dialogs/dialogparts.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"
#include "editor/textreplacements.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTreeView>
#include <QVBoxLayout>

#include <map>

namespace {

// The files whose findings are shown open at first.
constexpr int expandedFiles = 200;

} // namespace

LinkAuditWindow::LinkAuditWindow(OpenPages openPages, const QString &backupFolder, QWidget *owner)
    : QDialog(owner)
    , openPages_(std::move(openPages))
    , backupFolder_(backupFolder)
    , folderLabel_(new QLabel(this))
    , progress_(new QProgressBar(this))
    , model_(new LinkFindingsModel(this))
    , findings_(new QTreeView(this))
    , status_(new QLabel(this))
    , check_(DialogParts::button(this, "checkAgain", QStringLiteral("Проверить снова")))
    , stop_(DialogParts::button(this, "stop", QStringLiteral("Остановить")))
    , fix_(DialogParts::button(this, "fix", QStringLiteral("Исправить")))
{
    setObjectName(QStringLiteral("LinkAudit"));
    setWindowTitle(QStringLiteral("Проверка ссылок"));
    folderLabel_->setObjectName(QStringLiteral("lblAuditFolder"));
    // A folder name with characters such as < or & is shown as it is and not read as markup.
    folderLabel_->setTextFormat(Qt::PlainText);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setAccessibleName(QStringLiteral("Ход проверки"));
    findings_->setObjectName(QStringLiteral("findings"));
    findings_->setAccessibleName(QStringLiteral("Найденные ошибки ссылок"));
    status_->setObjectName(QStringLiteral("statusLine"));
    status_->setWordWrap(true);
    fix_->setToolTip(QStringLiteral("Исправить отмеченные ссылки, чья верная цель известна наверняка"));
    layOut();
    // Repeats the check for the folder checked last.
    connect(check_, &QPushButton::clicked, this, [this] { check(folder_); });
    connect(stop_, &QPushButton::clicked, this, &LinkAuditWindow::stop);
    connect(fix_, &QPushButton::clicked, this, &LinkAuditWindow::fix);
    connect(findings_, &QTreeView::activated, this, &LinkAuditWindow::onActivated);
    // Ticking a row changes the model's data, and the button follows the ticks.
    connect(model_, &QAbstractItemModel::dataChanged, this, &LinkAuditWindow::updateFixButton);
    // No folder is known yet, so this leaves all three buttons off until a check is started.
    setRunning(false);
    resize(900, 560);
}

void LinkAuditWindow::layOut()
{
    QPushButton *close = DialogParts::button(this, "closeButton", QStringLiteral("Закрыть"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    findings_->setModel(model_);
    findings_->setUniformRowHeights(true);
    findings_->setAlternatingRowColors(true);
    // Double-clicking or pressing Enter opens the finding and edits no cell; tick boxes still
    // work, as they need no editor.
    findings_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    findings_->header()->setStretchLastSection(true);
    findings_->setColumnWidth(LinkFindingsModel::LineColumn, 130);
    findings_->setColumnWidth(LinkFindingsModel::AddressColumn, 220);
    findings_->setColumnWidth(LinkFindingsModel::MessageColumn, 360);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {check_, stop_, fix_})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(folderLabel_);
    layout->addWidget(progress_);
    layout->addWidget(findings_, 1);
    layout->addWidget(status_);
    layout->addLayout(buttons);
    // The order of the keys follows the window from top to bottom and the buttons from left to
    // right.
    DialogParts::setTabOrder({findings_, check_, stop_, fix_, close});
}

// A check the user asks for drops the report of the last fix. The one that follows a fix goes
// straight to startCheck() and so keeps it.
void LinkAuditWindow::check(const QString &folder)
{
    fixSummary_.clear();
    startCheck(folder);
}

void LinkAuditWindow::startCheck(const QString &folder)
{
    folder_ = folder;
    folderLabel_->setText(QStringLiteral("Папка сайта: %1").arg(QDir::toNativeSeparators(folder)));
    // The old findings go before the job starts, so none of them can be ticked while the new ones
    // are looked for.
    result_ = {};
    model_->setFindings(folder, {});
    status_->setText(QStringLiteral("Идёт проверка…"));
    // An empty range makes the bar show activity without an amount, until the first progress
    // arrives with a total.
    progress_->setRange(0, 0);
    setRunning(true);
    // The open pages as they are in their windows.
    LinkAudit::OpenTexts open;
    // Taken here, before the job starts, because the documents belong to the windows. A page
    // without a path is not a file of the folder yet and is left out.
    for (EditorHost *host : openPages_()) {
        const QString &path = host->document()->Pathik();
        if (!path.isEmpty())
            open.insert(OpenPage::canonical(path), host->document()->text());
    }
    // The folder and the texts are captured by value: this function returns while the job is still
    // using them.
    job_.start([this, folder, open](BackgroundJob::Control &control) {
        LinkAudit::Result result = LinkAudit::run(control, folder, open, [&](qsizetype done, qsizetype total) {
            // The job touches no widget itself; progress and result are posted for the window to
            // show.
            control.post([this, done, total] {
                // A total of 0 is raised to 1, since a range of 0 to 0 would turn the bar back to
                // showing activity only.
                progress_->setRange(0, int(std::max<qsizetype>(total, 1)));
                progress_->setValue(int(done));
            });
        });
        // Mutable, so that the result can be moved on to checked() and is not copied again.
        control.post([this, result = std::move(result)]() mutable { checked(std::move(result)); });
    });
}

void LinkAuditWindow::stop()
{
    job_.stop();
}

// Escape and closing the window come here too, so the job is told to stop however the window is
// left.
void LinkAuditWindow::done(int result)
{
    stop();
    QDialog::done(result);
}

// The one place where the running state changes, so the three buttons cannot disagree with it.
void LinkAuditWindow::setRunning(bool running)
{
    running_ = running;
    check_->setEnabled(!running && !folder_.isEmpty());
    stop_->setEnabled(running);
    updateFixButton();
}

void LinkAuditWindow::checked(LinkAudit::Result result)
{
    result_ = std::move(result);
    progress_->setRange(0, 1);
    // A full bar for a finished check, an empty one for a check that was stopped.
    progress_->setValue(result_.stopped ? 0 : 1);
    model_->setFindings(folder_, result_.findings);
    // A file's name across the row; the first files opened, the others as
    // the list is looked through.
    for (int row = 0; row < model_->rowCount(); ++row) {
        // Spans and expansion belong to the rows just set, so they are made anew after each check.
        findings_->setFirstColumnSpanned(row, {}, true);
        if (row < expandedFiles)
            findings_->expand(model_->index(row, 0));
    }
    // Counts what can be fixed, ticked or not; the button looks at the ticks alone.
    const qsizetype fixable = model_->fixableCount();
    QStringList parts;
    // After a fix its report comes first, followed by the figures of the new check.
    if (!fixSummary_.isEmpty())
        parts << fixSummary_;
    if (result_.stopped)
        parts << QStringLiteral("Проверка остановлена.");
    parts << QStringLiteral("Проверено файлов: %1, найдено: %2, можно исправить: %3.")
                 .arg(result_.files.size())
                 .arg(result_.findings.size())
                 .arg(fixable);
    // Files that could not be read are named with the reason, as a lack of findings in them says
    // nothing about their links.
    QStringList unread;
    for (const AuditedFile &file : result_.files) {
        if (!file.failure.isEmpty())
            unread << QStringLiteral("«%1»: %2").arg(QDir::toNativeSeparators(file.path), file.failure);
    }
    if (!unread.isEmpty())
        parts << QStringLiteral("Не прочитаны: %1.").arg(unread.join(QStringLiteral("; ")));
    status_->setText(parts.join(u' '));
    // Comes last, because the fix button is set by the ticks of the findings now in the model.
    setRunning(false);
}

void LinkAuditWindow::onActivated(const QModelIndex &index)
{
    // A row for which the model gives no finding opens nothing.
    if (const LinkFinding *finding = model_->findingAt(index))
        emit openRequested(finding->file, finding->link.line, finding->link.column, finding->link.length);
}

void LinkAuditWindow::updateFixButton()
{
    fix_->setEnabled(!running_ && !model_->tickedFixes().empty());
}

void LinkAuditWindow::fix()
{
    // Grouped by file, so each page or file is changed once with all its fixes together.
    std::map<QString, std::vector<LinkFinding>> files;
    for (LinkFinding &fix : model_->tickedFixes())
        files[fix.file].push_back(std::move(fix));
    // Tested again here, so a call with nothing ticked or with a job running does nothing.
    if (files.empty() || running_)
        return;
    // Only for the question: three fixes in one file and two in another ask about 5 links in 2
    // files.
    qsizetype links = 0;
    for (const auto &[file, fixes] : files)
        links += qsizetype(fixes.size());
    QMessageBox question(QMessageBox::Question, QStringLiteral("Исправить ссылки"),
                         QStringLiteral("Исправить ссылок: %1 в файлах: %2? Закрытые файлы будут записаны, их "
                                        "прежнее содержимое останется в резервных копиях; открытые страницы "
                                        "изменятся в своих окнах, одним шагом отмены.")
                             .arg(links)
                             .arg(files.size()),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setDefaultButton(QMessageBox::Yes);
    if (question.exec() != QMessageBox::Yes)
        return;
    QStringList failures;
    std::vector<std::pair<AuditedFile, std::vector<LinkFinding>>> closed;
    int fixedFiles = 0;
    qsizetype fixedLinks = 0;
    const std::vector<EditorHost *> hosts = openPages_();
    // Each file goes one of three ways. Closed at the audit and now, it is left for the job; open
    // at both times with the same text, it is changed in its window; otherwise it is reported and
    // left alone.
    for (auto &[path, fixes] : files) {
        const auto audited = std::find_if(result_.files.begin(), result_.files.end(),
                                          [&path](const AuditedFile &file) { return file.path == path; });
        EditorHost *host = OpenPage::holding(path, hosts);
        if (!host && !audited->open) {
            closed.emplace_back(*audited, std::move(fixes));
            continue;
        }
        // An open page, or one that was open: it is changed in its window, as it was audited.
        const QString text = host ? host->document()->text() : QString();
        // The fixes hold positions in the audited text, so a page typed in since would be changed
        // in the wrong places. A page opened or closed after the audit is refused as well.
        if (!host || !audited->open || qHash(text) != audited->textHash) {
            failures << QStringLiteral("«%1»: страница изменилась после проверки; проверьте ссылки ещё раз")
                            .arg(QDir::toNativeSeparators(QDir(folder_).relativeFilePath(path)));
            continue;
        }
        RichTextBox *box = host->richTextBox();
        // Changes the text in the window only; the file on disk is not written here.
        applyReplacements(box, LinkFixes::replacementsOf(fixes));
        host->HighlightTags(box);
        ++fixedFiles;
        fixedLinks += qsizetype(fixes.size());
    }
    status_->setText(QStringLiteral("Исправление ссылок…"));
    // Keeps a second fix or a new check from starting while files are being written.
    setRunning(true);
    // The counts and failures of the open pages go along by value, so the job can add its own to
    // them.
    job_.start([this, closed = std::move(closed), failures, fixedFiles, fixedLinks](BackgroundJob::Control &control) {
        // One place for each file, made beforehand: the calls running side by side each fill their
        // own and need no lock.
        std::vector<std::optional<QString>> outcomes(closed.size());
        BackgroundJob::forEach(
            control, qsizetype(closed.size()), QThread::idealThreadCount() * 2,
            [&](qsizetype k) {
                outcomes[std::size_t(k)] = LinkFixes::write(closed[std::size_t(k)].first, closed[std::size_t(k)].second,
                                                                 backupFolder_);
            },
            [](qsizetype) {});
        // The open pages' failures come first, then those of the closed files in the order of
        // their paths.
        QStringList all = failures;
        int files = fixedFiles;
        qsizetype links = fixedLinks;
        for (std::size_t k = 0; k < closed.size(); ++k) {
            // An outcome that holds a text is the reason the file was not written.
            if (outcomes[k]) {
                all << QStringLiteral("«%1»: %2")
                           .arg(QDir::toNativeSeparators(QDir(folder_).relativeFilePath(closed[k].first.path)),
                                *outcomes[k]);
            } else {
                ++files;
                links += qsizetype(closed[k].second.size());
            }
        }
        control.post([this, all, files, links] { fixed(all, files, links); });
    });
}

void LinkAuditWindow::fixed(const QStringList &failures, int files, qsizetype links)
{
    // Set before the new check starts, so that checked() can put it at the head of the status
    // line; 4 links in 2 files read «Исправлено ссылок: 4 в файлах: 2.»
    fixSummary_ = QStringLiteral("Исправлено ссылок: %1 в файлах: %2.").arg(links).arg(files);
    if (!failures.isEmpty())
        fixSummary_ += QStringLiteral(" Не исправлено: ") + failures.join(QStringLiteral("; ")) + u'.';
    // What is left, found afresh.
    startCheck(folder_);
}
