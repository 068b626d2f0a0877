/*
 * Checks the markup on a pool thread after typing has paused, and marks what it finds. An edit
 * restarts pause_, start hands a copy of the text to checkedInOrder, and finished takes the result
 * only if the text has not changed meanwhile. Until a new result comes, textEdited moves the old
 * findings along with the text. findings_ must stay sorted by position and longestFinding_ must be
 * no less than any finding's length, because marking, the pop-up menu and fixes all search through
 * firstReaching.
 */
#include "app/typingmarkupcheck.h"

#include "app/editcommands.h"
#include "core/checking/quickfixes.h"
#include "core/checking/tidyrunner.h"
#include "core/document/document.h"
#include "core/markup/documentmarkup.h"
#include "core/settings/settings.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"
#include "editor/textreplacements.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

const QColor warningColour(0xFF, 0x8C, 0x00);

QTextCharFormat findingFormat(const MarkupFinding &finding)
{
    return RichTextBox::faultFormat(
        finding.severity == MarkupFinding::Severity::Error ? QColor(Qt::red) : warningColour, finding.message);
}

// The findings of a text document's raw text by place; an error is drawn
// over a warning of the same place.
std::vector<MarkupFinding> checkedInOrder(const QString &rawText)
{
    std::vector<MarkupFinding> findings = TidyRunner::checkRawText(rawText);
    const auto order = [](const MarkupFinding &f) {
        return std::pair(f.position, f.severity == MarkupFinding::Severity::Error);
    };
    // false sorts before true, so at position 40 a warning comes before an error and is drawn
    // first. The order by position is also what the binary searches in findings_ rely on.
    std::stable_sort(findings.begin(), findings.end(),
                     [&order](const MarkupFinding &a, const MarkupFinding &b) { return order(a) < order(b); });
    return findings;
}

// A position past an edit; one inside replaced text goes to the end of what
// replaced it.
int moved(int position, const TextEdit &edit)
{
    // For an edit at 10 that removes 4 characters and adds 1: 8 stays 8, 12 becomes 11 and 20
    // becomes 17.
    if (position <= edit.documentPos)
        return position;
    if (position >= edit.documentPos + edit.documentRemoved)
        return position + edit.documentAdded - edit.documentRemoved;
    return edit.documentPos + edit.documentAdded;
}

} // namespace

TypingMarkupCheck::TypingMarkupCheck(EditorHost &host, QMenu *view, QStatusBar *status, EditCommands &editCommands,
                                     QObject *parent)
    : QObject(parent)
    , host_(host)
    , toggle_(view->addAction(QStringLiteral("Проверять разметку при наборе")))
    , status_(status)
{
    toggle_->setObjectName(QStringLiteral("mnuMarkupWhileTyping"));
    toggle_->setCheckable(true);
    Setting<bool> &setting = Settings::instance().markupWhileTyping;
    setting.follow(this, [this](bool on) {
        toggle_->setChecked(on);
        switchTo(on);
    });
    // The toggle only writes the setting; the setting then calls back the function above. This
    // ends there, as setChecked with an unchanged state emits nothing.
    connect(toggle_, &QAction::toggled, &setting, &Setting<bool>::setValue);

    pause_.setSingleShot(true);
    pause_.setInterval(pause);
    connect(&pause_, &QTimer::timeout, this, &TypingMarkupCheck::start);
    marking_.setSingleShot(true);
    marking_.setInterval(0);
    connect(&marking_, &QTimer::timeout, this, &TypingMarkupCheck::mark);
    connect(&watcher_, &QFutureWatcherBase::finished, this, &TypingMarkupCheck::finished);

    Document *document = host.document();
    connect(document, &Document::edited, this, &TypingMarkupCheck::textEdited);
    // Old findings go before the text is replaced, and a new check is scheduled only once the
    // replacement is done.
    connect(document, &Document::textAboutToBeReplaced, this, &TypingMarkupCheck::textReplaced);
    connect(document, &Document::replaced, this, [this] {
        if (toggle_->isChecked())
            pause_.start();
    });
    // Scrolls and new sizes end in an update of the whole surface.
    RichTextBox *box = host.richTextBox();
    connect(box, &QPlainTextEdit::updateRequest, this, [this, box](const QRect &area, int dy) {
        if (!findings_.empty() && (dy != 0 || area.contains(box->viewport()->rect())))
            marking_.start();
    });
    editCommands.addPopUpEntries([this](QPoint surfacePoint) { return popUpEntries(surfacePoint); });
}

void TypingMarkupCheck::switchTo(bool on)
{
    if (on) {
        pause_.start();
        return;
    }
    // A check already running is not stopped; finished drops its result because the toggle is off
    // by then.
    pause_.stop();
    findings_.clear();
    mark();
}

void TypingMarkupCheck::start()
{
    if (!toggle_->isChecked())
        return;
    Document *document = host_.document();
    // Only one check runs at a time. A wish during a run is remembered for finished to carry out;
    // while the document is taking text, another pause is waited instead.
    if (running_ || document->isTakingText()) {
        wantedWhileRunning_ = running_;
        if (!running_)
            pause_.start();
        return;
    }
    if (document->textLength() > checkedUpTo) {
        // The message is shown once, not at each pause in typing; textReplaced allows it again.
        if (!std::exchange(toldTooLarge_, true))
            status_->showMessage(QStringLiteral("Страница больше 5 МБ: разметка при наборе не проверяется, "
                                                "проверьте её клавишей F7"));
        return;
    }
    running_ = true;
    changedWhileRunning_ = false;
    wantedWhileRunning_ = false;
    // The text is passed by value, so the worker never touches the document, which goes on being
    // edited on the window's thread.
    watcher_.setFuture(QtConcurrent::run(checkedInOrder, document->rawText()));
}

void TypingMarkupCheck::finished()
{
    running_ = false;
    // The findings of a text that changed since are dropped; the next
    // pause checks it again.
    if (changedWhileRunning_ || !toggle_->isChecked()) {
        // The pause has already run out during the check, so the new one starts at once. Without a
        // wish, the pause begun by the last edit is still to end and will call start.
        if (wantedWhileRunning_)
            start();
        return;
    }
    auto old = std::make_shared<Findings>(std::exchange(findings_, Findings()));
    std::vector<MarkupFinding> fresh = watcher_.future().takeResult();
    // Reset here so that the bound can shrink again; between checks textEdited only lets it grow.
    longestFinding_ = 1;
    for (const MarkupFinding &finding : fresh)
        longestFinding_ = std::max(longestFinding_, finding.length);
    findings_.assign(std::move(fresh));
    // Freeing thousands of findings takes the window's thread milliseconds.
    QThreadPool::globalInstance()->start([old]() mutable { old.reset(); });
    mark();
}

void TypingMarkupCheck::textEdited(const TextEdit &edit)
{
    // An edit during a run makes its result stale. Outside a run this stores false, and start
    // clears the flag anyway.
    changedWhileRunning_ = running_;
    if (toggle_->isChecked())
        pause_.start();
    // Those past the edit's end keep their length and move by its difference.
    const int editEnd = edit.documentPos + edit.documentRemoved;
    // Found before anything is moved, as the search compares old positions. Findings from here on
    // lie wholly past the edit and are shifted in one step below.
    const std::size_t after =
        findings_.partitionPoint([editEnd](const MarkupFinding &finding) { return finding.position <= editEnd; });
    for (std::size_t i = firstReaching(edit.documentPos); i < after; ++i) {
        MarkupFinding finding = findings_.at(i);
        // With 4 characters at 10 replaced by 1, a finding from 12 to 18 becomes 11 to 15. The end
        // is worked out first because it needs the old position.
        const int end = moved(finding.position + finding.length, edit);
        finding.position = moved(finding.position, edit);
        // A finding whose text was all deleted keeps a length of 1, so there is still something to
        // mark.
        finding.length = std::max(end - finding.position, 1);
        longestFinding_ = std::max(longestFinding_, finding.length);
        findings_.set(i, std::move(finding));
    }
    findings_.shiftFrom(after, edit.documentAdded - edit.documentRemoved);
}

// The findings are sorted by start, not by end, so the longest length stands in for each one's
// own. With longestFinding_ 30 and pos 100 the answer is the first that starts at 70 or later.
// Those before it end short of pos; those after it may too, so callers that need an overlap must
// test each one.
std::size_t TypingMarkupCheck::firstReaching(int pos) const
{
    return findings_.partitionPoint(
        [this, pos](const MarkupFinding &finding) { return finding.position + longestFinding_ < pos; });
}

void TypingMarkupCheck::textReplaced()
{
    changedWhileRunning_ = running_;
    toldTooLarge_ = false;
    findings_.clear();
    mark();
}

void TypingMarkupCheck::mark()
{
    RichTextBox *box = host_.richTextBox();
    QList<QTextEdit::ExtraSelection> marks;
    if (!findings_.empty()) {
        const auto [top, bottom] = box->positionsInSight();
        for (std::size_t i = firstReaching(top); i < findings_.size(); ++i) {
            const MarkupFinding finding = findings_.at(i);
            if (finding.position > bottom)
                break;
            // Started early enough to reach the top, but too short to do so.
            if (finding.position + finding.length < top)
                continue;
            marks << box->markBetween(finding.position, finding.position + finding.length, findingFormat(finding));
        }
    }
    // New marks draw the surface anew; the old ones have followed the edits.
    const QList<QTextEdit::ExtraSelection> &shown = box->marks(RichTextBox::MarkKind::MarkupFindings);
    const auto same = [](const QTextEdit::ExtraSelection &a, const QTextEdit::ExtraSelection &b) {
        return a.cursor.selectionStart() == b.cursor.selectionStart() && a.cursor.selectionEnd() == b.cursor.selectionEnd()
               && a.format == b.format;
    };
    // An empty list differs from marks still shown, so this also clears them once there are no
    // findings.
    if (!std::equal(marks.begin(), marks.end(), shown.begin(), shown.end(), same))
        box->setMarks(RichTextBox::MarkKind::MarkupFindings, marks);
}

// Lists, for each finding at the point, its message as a disabled entry and then its fixes. The
// actions are made without a parent, so this object does not own them.
QList<QAction *> TypingMarkupCheck::popUpEntries(QPoint surfacePoint)
{
    RichTextBox *box = host_.richTextBox();
    // The point is in the surface's coordinates, while cursorForPosition expects the viewport's.
    const int position = box->cursorForPosition(box->viewport()->mapFrom(box, surfacePoint)).position();
    QList<QAction *> entries;
    QStringList titles;
    const Document *document = host_.document();
    const DocumentMarkup *markup = host_.markup();
    for (std::size_t i = firstReaching(position); i < findings_.size(); ++i) {
        const MarkupFinding finding = findings_.at(i);
        if (finding.position > position)
            break;
        // Both ends count: a finding at 10 of length 3 answers from 10 to 13.
        if (position > finding.position + finding.length)
            continue;
        auto *message = new QAction(finding.message);
        message->setEnabled(false);
        entries << message;
        for (QuickFixes::Fix &quickFix : QuickFixes::of(markup->model(), markup->text(), finding, finding.position)) {
            // Findings at the same place may offer a fix of the same title; the first one is
            // listed.
            if (titles.contains(quickFix.title))
                continue;
            titles << quickFix.title;
            // The edits in text() positions.
            for (TextReplacement &edit : quickFix.edits) {
                const qint32 start = document->toTextPosition(int(edit.position));
                // Needs the position as it was, so edit.position may be overwritten only
                // afterwards.
                edit.length = document->toTextPosition(int(edit.position + edit.length)) - start;
                edit.position = start;
            }
            auto *entry = new QAction(quickFix.title);
            // The finding and its edits are captured by value, because findings_ may be replaced
            // while the menu is open.
            connect(entry, &QAction::triggered, this, [this, finding, edits = std::move(quickFix.edits)] { fix(finding, edits); });
            entries << entry;
        }
    }
    return entries;
}

void TypingMarkupCheck::fix(const MarkupFinding &finding, const std::vector<TextReplacement> &edits)
{
    // The finding must be looked up before the edits go in, since they move positions in findings_
    // and the remembered one would no longer match. If it is gone already, nothing is removed but
    // the edits are still applied.
    for (std::size_t i = firstReaching(finding.position); i < findings_.size(); ++i) {
        const MarkupFinding f = findings_.at(i);
        if (f.position > finding.position)
            break;
        if (f.position == finding.position && f.key == finding.key) {
            const std::vector<MarkupFinding> none;
            // Replacing with an empty range removes the finding.
            findings_.replace(i, i + 1, none.begin(), none.end());
            break;
        }
    }
    RichTextBox *box = host_.richTextBox();
    applyReplacements(box, edits);
    // Takes the fixed finding's mark away now, without waiting for the next check.
    mark();
}
