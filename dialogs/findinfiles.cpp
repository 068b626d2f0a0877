/*
 * A window that searches a folder, or replaces throughout it, and lists what was found. The fields
 * supply a pattern and a folder; search_ or replace_ does the work and reports back through
 * signals, which move the progress bar, add rows and write the closing summary. setRunning() keeps
 * the buttons in step with that cycle, and the start methods check for themselves as well. Each
 * match row carries its path and position as item data, and activating it emits them in
 * openRequested.
 */
#include "dialogs/findinfiles.h"

#include "core/settings/settings.h"
#include "dialogs/dialogparts.h"
#include "dialogs/filedialogsetup.h"
#include "dialogs/historybox.h"
#include "dialogs/patternfield.h"
#include "editor/surfacecolours.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The same order as the header labels in layOut().
enum Column { FileColumn, LineColumn, TextColumn };
// Where a listed match is kept in its row.
enum Role { PathRole = Qt::UserRole, LineRole, ColumnRole, LengthRole };

} // namespace

FindInFiles::FindInFiles(const QString &firstFolder, OpenPages openPages,
                         const QString &backupFolder, QWidget *owner)
    : QDialog(owner)
    , replace_(std::move(openPages), backupFolder, this)
    , field_(new PatternField(this))
    , replaceText_(new HistoryBox(Settings::instance().replaceTexts, this))
    , folder_(new QLineEdit(this))
    , start_(DialogParts::button(this, "start", QStringLiteral("Найти")))
    , replaceAll_(DialogParts::button(this, "replaceAll", QStringLiteral("Заменить во всех")))
    , stop_(DialogParts::button(this, "stop", QStringLiteral("Остановить")))
    , progress_(new QProgressBar(this))
    , results_(new QTreeWidget(this))
    , status_(new QLabel(this))
{
    setObjectName(QStringLiteral("FindInFiles"));
    setWindowTitle(QStringLiteral("Найти в файлах"));
    folder_->setObjectName(QStringLiteral("folder"));
    replaceText_->setObjectName(QStringLiteral("replaceText"));
    // The folder of the last accepted run wins; firstFolder serves only while none is stored.
    const QString lastFolder = Settings::instance().searchFolder.value();
    folder_->setText(lastFolder.isEmpty() ? firstFolder : lastFolder);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setAccessibleName(QStringLiteral("Ход поиска"));
    results_->setObjectName(QStringLiteral("results"));
    results_->setAccessibleName(QStringLiteral("Найденное"));
    status_->setObjectName(QStringLiteral("statusLine"));
    status_->setWordWrap(true);
    layOut();

    // Enter starts the search from the fields; in the list it opens a match.
    connect(field_->text()->lineEdit(), &QLineEdit::returnPressed, this, &FindInFiles::start);
    // Enter calls start() directly, even while the start button is disabled, which is why start()
    // checks the pattern and the running replacement itself.
    connect(folder_, &QLineEdit::returnPressed, this, &FindInFiles::start);
    connect(start_, &QPushButton::clicked, this, &FindInFiles::start);
    connect(stop_, &QPushButton::clicked, this, &FindInFiles::stop);
    connect(replaceAll_, &QPushButton::clicked, this, &FindInFiles::replaceAll);
    // Editing the pattern can make it usable or not, so the buttons are set again. The real
    // running state is passed on, or typing during a run would enable the start buttons.
    connect(field_, &PatternField::changed, this,
            [this] { setRunning(search_.isRunning() || replace_.isRunning()); });
    connect(&replace_, &ReplaceInFiles::progress, this, &FindInFiles::onProgress);
    connect(&replace_, &ReplaceInFiles::finished, this, &FindInFiles::onReplaced);
    connect(&search_, &FolderSearch::found, this, &FindInFiles::onFound);
    connect(&search_, &FolderSearch::progress, this, &FindInFiles::onProgress);
    connect(&search_, &FolderSearch::finished, this, &FindInFiles::onFinished);
    connect(results_, &QTreeWidget::itemActivated, this, &FindInFiles::onActivated);
    // Sets the buttons for the pattern the field holds at the start, before any change signal has
    // come.
    setRunning(false);
    resize(760, 520);
}

void FindInFiles::layOut()
{
    // These two are needed only for wiring and layout, so they are locals; the window owns them as
    // their parent.
    QPushButton *browse = DialogParts::button(this, "browse", QStringLiteral("Обзор…"));
    QPushButton *close = DialogParts::button(this, "closeButton", QStringLiteral("Закрыть"));
    connect(browse, &QPushButton::clicked, this, &FindInFiles::chooseFolder);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    results_->setColumnCount(3);
    results_->setHeaderLabels({QStringLiteral("Файл"), QStringLiteral("Строка"), QStringLiteral("Текст")});
    results_->setRootIsDecorated(false);
    // Lets the tree measure one row instead of each, which matters with long lists; it requires
    // all rows to be equally high.
    results_->setUniformRowHeights(true);
    results_->setAlternatingRowColors(true);
    results_->header()->setStretchLastSection(true);
    results_->setColumnWidth(FileColumn, 220);
    results_->setColumnWidth(LineColumn, 60);

    auto *replaceLabel = new QLabel(QStringLiteral("Заменить на:"), this);
    DialogParts::labelField(replaceLabel, replaceText_);
    auto *folderLabel = new QLabel(QStringLiteral("Папка:"), this);
    DialogParts::labelField(folderLabel, folder_);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse);
    auto *options = new QHBoxLayout;
    for (QCheckBox *option : {field_->matchCase(), field_->wholeWord(), field_->regularExpression()})
        options->addWidget(option);
    options->addStretch();
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {start_, replaceAll_, stop_, close})
        buttons->addWidget(button);
    buttons->addStretch();

    auto *grid = new QGridLayout(this);
    // The pattern field places its own widgets from row 0; the rows added here begin at 2 and so
    // leave it rows 0 and 1.
    field_->placeIn(grid, 0);
    grid->addWidget(replaceLabel, 2, 0);
    grid->addWidget(replaceText_, 2, 1);
    grid->addWidget(folderLabel, 3, 0);
    grid->addLayout(folderRow, 3, 1);
    grid->addLayout(options, 4, 1);
    // The button column stands beside rows 0 to 4, while the bar, the list and the status line
    // below span all three columns.
    grid->addLayout(buttons, 0, 2, 5, 1);
    grid->addWidget(progress_, 5, 0, 1, 3);
    grid->addWidget(results_, 6, 0, 1, 3);
    grid->addWidget(status_, 7, 0, 1, 3);
    // Extra height goes to the list alone, and extra width to the fields.
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 1);

    // Listed in full because widgets are otherwise visited in the order they were created, which
    // differs from the layout.
    DialogParts::setTabOrder({field_->text(), replaceText_, folder_, browse, field_->matchCase(),
                              field_->wholeWord(), field_->regularExpression(), start_, replaceAll_, stop_, close,
                              results_});
}

// Also serves a window that is already open but covered: show() alone would not bring it forward.
void FindInFiles::showInFront()
{
    show();
    raise();
    activateWindow();
    field_->takeFocus();
}

void FindInFiles::chooseFolder()
{
    QFileDialog dialog(this, QStringLiteral("Папка для поиска"), folder_->text());
    FileDialogSetup::prepare(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // A cancelled dialog leaves the typed folder as it was. The path is put in the system's
    // notation for display, and chosenFolder() turns it back.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        folder_->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

// The check shared by search and replace. On success it also has side effects: the search text
// goes into its history and the folder into the settings. A missing folder is reported in the
// status line and nothing is remembered.
std::optional<QString> FindInFiles::chosenFolder()
{
    const QString folder = QDir::fromNativeSeparators(folder_->text().trimmed());
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        status_->setText(QStringLiteral("Папка не найдена: %1").arg(folder_->text()));
        return std::nullopt;
    }
    field_->text()->remember();
    Settings::instance().searchFolder.setValue(folder_->text().trimmed());
    return folder;
}

void FindInFiles::start()
{
    // Only a running replacement holds a search back. With a search already under way, Enter still
    // clears the list and hands search_ the new folder and pattern.
    const SearchPattern &pattern = field_->pattern();
    if (!pattern.isUsable() || replace_.isRunning())
        return;
    const std::optional<QString> folder = chosenFolder();
    if (!folder)
        return;
    // Kept apart from the field, which the user may edit during the run, because onFound() shows
    // paths relative to it.
    searchedFolder_ = *folder;
    results_->clear();
    status_->setText(QStringLiteral("Идёт поиск…"));
    // An empty range makes the bar show plain activity until the first progress report brings a
    // total.
    progress_->setRange(0, 0);
    // Set before the start, so that a finish reported from within start() would not be
    // overwritten.
    setRunning(true);
    search_.start(*folder, pattern);
}

void FindInFiles::replaceAll()
{
    const SearchPattern &pattern = field_->pattern();
    // Stricter than start(): a replacement waits for a running search too.
    if (!pattern.isUsable() || search_.isRunning() || replace_.isRunning())
        return;
    const std::optional<QString> folder = chosenFolder();
    if (!folder)
        return;
    // Remembered only once the folder has passed, so a refused attempt leaves no entry in the
    // history.
    replaceText_->remember();
    searchedFolder_ = *folder;
    results_->clear();
    status_->setText(QStringLiteral("Подсчёт совпадений…"));
    progress_->setRange(0, 0);
    setRunning(true);
    replace_.start(*folder, pattern, replaceText_->currentText());
}

void FindInFiles::stop()
{
    // Both are told to stop, without asking which one is running.
    search_.stop();
    replace_.stop();
}

// Closing the window and pressing Escape both end up here through QDialog's reject(), so a hidden
// window leaves no run going unasked.
void FindInFiles::done(int result)
{
    stop();
    QDialog::done(result);
}

void FindInFiles::setRunning(bool running)
{
    const bool usable = field_->pattern().isUsable();
    start_->setEnabled(!running && usable);
    replaceAll_->setEnabled(!running && usable);
    stop_->setEnabled(running);
}

void FindInFiles::onReplaced(const QString &summary, const QStringList &failures)
{
    setRunning(false);
    // Shows a full bar and also ends the activity display if no progress was ever reported.
    progress_->setRange(0, 1);
    progress_->setValue(1);
    status_->setText(summary);
    listFailures(failures);
}

// These rows carry no path, so onActivated() passes over them.
void FindInFiles::listFailures(const QStringList &failures)
{
    for (const QString &failure : failures) {
        auto *item = new QTreeWidgetItem(results_);
        item->setText(TextColumn, failure);
        item->setForeground(TextColumn, QColor(0xB0, 0x00, 0x20));
    }
}

// The rows are built without a parent and added in one call, so the tree updates once for the
// batch; it then owns them.
void FindInFiles::onFound(const QList<FileMatch> &matches)
{
    const QDir folder(searchedFolder_);
    QList<QTreeWidgetItem *> items;
    items.reserve(matches.size());
    for (const FileMatch &match : matches) {
        auto *item = new QTreeWidgetItem;
        // With the folder /src, the match /src/a/b.txt is listed as a/b.txt, and the tooltip gives
        // the whole path.
        item->setText(FileColumn, QDir::toNativeSeparators(folder.relativeFilePath(match.path)));
        item->setToolTip(FileColumn, QDir::toNativeSeparators(match.path));
        item->setText(LineColumn, QString::number(match.line));
        item->setTextAlignment(LineColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(TextColumn, match.excerpt);
        // The visible text has a shortened path and lacks the column and length, so the exact
        // values are kept as data for onActivated().
        item->setData(FileColumn, PathRole, match.path);
        item->setData(FileColumn, LineRole, match.line);
        item->setData(FileColumn, ColumnRole, match.column);
        item->setData(FileColumn, LengthRole, match.length);
        items.append(item);
    }
    results_->addTopLevelItems(items);
}

void FindInFiles::onProgress(int searched, int total)
{
    // With a total of 0 the range becomes 0 to 1 and the value 1, a full bar; a range of 0 to 0
    // would show endless activity. For 3 of 10 files the bar stands at 3 in a range of 10.
    progress_->setRange(0, std::max(total, 1));
    progress_->setValue(total == 0 ? 1 : searched);
}

void FindInFiles::onFinished(const FolderSearchSummary &summary)
{
    setRunning(false);
    progress_->setRange(0, 1);
    // A stopped search leaves the bar empty, a completed one fills it.
    progress_->setValue(summary.stopped ? 0 : 1);
    QStringList parts;
    if (summary.stopped)
        parts << QStringLiteral("Поиск остановлен.");
    parts << QStringLiteral("Совпадений: %1, в файлах: %2, просмотрено файлов: %3.")
                 .arg(summary.matches)
                 .arg(summary.filesWithMatches)
                 .arg(summary.filesSearched);
    // The count can exceed the number of rows, so the summary says when only the first matches are
    // shown.
    if (summary.matches > FolderSearch::listedMatches)
        parts << QStringLiteral("Показаны первые %1.").arg(FolderSearch::listedMatches);
    // The files not searched, each kind counted and listed after the matches.
    const struct {
        // References into summary, which outlives this table, so no list is copied.
        const QStringList &files;
        const char *count; // %1: how many
    } unsearched[] = {
        {summary.failures, "Не удалось прочитать файлов: %1."},
        {summary.skipped, "Пропущено файлов: %1."},
    };
    for (const auto &[files, count] : unsearched) {
        if (!files.isEmpty())
            parts << QString::fromUtf8(count).arg(files.size());
    }
    status_->setText(parts.join(u' '));
    // A second pass, since the counts belong in the status line and the names in rows below the
    // matches already listed.
    for (const auto &[files, count] : unsearched) {
        for (const QString &file : files) {
            auto *item = new QTreeWidgetItem(results_);
            item->setText(TextColumn, file);
            // The colour is picked for the list's own background, so it follows the palette in
            // use.
            item->setForeground(TextColumn, SurfaceColours::errorText(results_->palette().color(QPalette::Base)));
        }
    }
}

void FindInFiles::onActivated(QTreeWidgetItem *item)
{
    const QString path = item->data(FileColumn, PathRole).toString();
    // Rows for failed or skipped files have no path stored and open nothing.
    if (path.isEmpty())
        return;
    emit openRequested(path, item->data(FileColumn, LineRole).toInt(),
                       item->data(FileColumn, ColumnRole).toLongLong(),
                       item->data(FileColumn, LengthRole).toLongLong());
}
