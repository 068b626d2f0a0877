/*
 * Finds and replaces text in one editor. Each search takes the pattern from field_, starts at the
 * editor's selection, stays within searchedRange() and selects what it finds. The selection is
 * therefore the state that passes from one command to the next, helped by lastFound_ for empty
 * matches and selectionOnly_ for a search limited to a fragment. Separately, markTimer_ leads to
 * markVisibleMatches(), which colours the matches in view whenever the pattern, text, scrolling or
 * size changes.
 */
#include "dialogs/replace.h"

#include "core/document/document.h"
#include "core/search/replaceall.h"
#include "core/settings/settings.h"
#include "dialogs/dialogparts.h"
#include "dialogs/historybox.h"
#include "dialogs/patternfield.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"
#include "editor/waitcursor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// The most matches marked at once; more do not fit on a screen.
constexpr std::size_t mostMarks = 2000;

QColor matchBackground()
{
    return QColor(0xFF, 0xE0, 0x66);
}

QColor selectionOnlyBackground()
{
    return QColor(0xE3, 0xEE, 0xFA);
}

} // namespace

// Connects the dialog to the editor for its whole life, not just while it is shown; the slots that
// draw marks check visibility themselves.
Replace::Replace(EditorHost &host, QWidget *owner)
    : QDialog(owner)
    , host_(host)
    , box_(host.richTextBox())
    , subject_(host.document())
    , selectionOnly_(host.document())
    , field_(new PatternField(this))
    , replaceText_(new HistoryBox(Settings::instance().replaceTexts, this))
    , inSelection_(new QCheckBox(QStringLiteral("Выделенный фрагмент"), this))
    , status_(new QLabel(this))
{
    setObjectName(QStringLiteral("Replace"));
    setWindowTitle(QStringLiteral("Заменить"));
    replaceText_->setObjectName(QStringLiteral("replaceText"));
    inSelection_->setObjectName(QStringLiteral("inSelection"));
    status_->setObjectName(QStringLiteral("statusLine"));
    layOut();

    connect(field_, &PatternField::changed, this, &Replace::onPatternChanged);
    connect(inSelection_, &QCheckBox::toggled, this, &Replace::onSelectionOnlyToggled);
    // Unchecking the box runs onSelectionOnlyToggled(false), so the search goes back to the whole
    // text and the box never claims a fragment that is gone.
    connect(&selectionOnly_, &TrackedRange::dropped, this, [this] { inSelection_->setChecked(false); });

    // The marks follow the text, the scrolling and the size of the editor.
    markTimer_.setSingleShot(true);
    // Zero means the next turn of the event loop. A burst of signals, say an edit that also
    // scrolls, restarts the one timer and costs a single pass over the visible text.
    markTimer_.setInterval(0);
    connect(&markTimer_, &QTimer::timeout, this, &Replace::markVisibleMatches);
    const auto markLater = [this] {
        if (isVisible())
            markTimer_.start();
    };
    connect(box_->verticalScrollBar(), &QScrollBar::valueChanged, this, markLater);
    connect(box_->horizontalScrollBar(), &QScrollBar::valueChanged, this, markLater);
    connect(host.document(), &Document::edited, this, markLater);
    connect(host.document(), &Document::replaced, this, markLater);
    box_->viewport()->installEventFilter(this);
    // Gives the buttons their first state, as changed is not expected before the user types.
    onPatternChanged();
}

void Replace::layOut()
{
    QPushButton *next = DialogParts::button(this, "findNext", QStringLiteral("Найти далее"));
    QPushButton *previous = DialogParts::button(this, "findPrevious", QStringLiteral("Найти ранее"));
    QPushButton *one = DialogParts::button(this, "replaceOne", QStringLiteral("Заменить"));
    QPushButton *all = DialogParts::button(this, "replaceAll", QStringLiteral("Заменить все"));
    QPushButton *close = DialogParts::button(this, "closeButton", QStringLiteral("Закрыть"));
    next->setDefault(true);
    // onPatternChanged() switches these off for an unusable pattern; the close button is left out
    // so that it always works.
    searchButtons_ = {next, previous, one, all};
    connect(next, &QPushButton::clicked, this, &Replace::findNext);
    connect(previous, &QPushButton::clicked, this, &Replace::findPrevious);
    connect(one, &QPushButton::clicked, this, &Replace::replaceOne);
    connect(all, &QPushButton::clicked, this, &Replace::replaceAll);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto *replaceLabel = new QLabel(QStringLiteral("Заменить на:"), this);
    DialogParts::labelField(replaceLabel, replaceText_);

    auto *options = new QVBoxLayout;
    for (QCheckBox *option : {field_->matchCase(), field_->wholeWord(), field_->regularExpression(), inSelection_})
        options->addWidget(option);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {next, previous, one, all, close})
        buttons->addWidget(button);
    buttons->addStretch();

    auto *grid = new QGridLayout(this);
    field_->placeIn(grid, 0);
    grid->addWidget(replaceLabel, 2, 0);
    grid->addWidget(replaceText_, 2, 1);
    grid->addLayout(options, 3, 1);
    // Spans rows 0 to 4, beside the fields and options. Row 4 is empty and takes the spare height,
    // which leaves row 5 to the status line.
    grid->addLayout(buttons, 0, 2, 5, 1);
    grid->addWidget(status_, 5, 0, 1, 3);
    grid->setRowStretch(4, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    DialogParts::setTabOrder({field_->text(), replaceText_, field_->matchCase(), field_->wholeWord(),
                              field_->regularExpression(), inSelection_, next, previous, one, all, close});
}

// A dialog already on screen is only brought forward, so what the user typed is not replaced by
// the current selection.
void Replace::showInFront()
{
    if (!isVisible()) {
        // A selection within one line is what the user wants to find.
        const QString selected = box_->textCursor().selectedText();
        // Qt returns paragraph breaks in selected text as U+2029, not as a newline, so that is the
        // character to look for. A selection over several lines more likely marks a fragment to
        // search in.
        if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
            field_->text()->setEditText(selected);
        // Done for the first showing only; later the dialog reappears where the user left it.
        if (!placed_) {
            // At the top right of the editor, clear of the text's start.
            adjustSize();
            // With the editor's right edge at x = 1000 and a dialog 400 wide, the left side lands
            // at 1000 - 400 - 24 = 576. adjustSize() has to come first, because the width is not
            // settled before the layout has run.
            const QPoint corner = box_->mapToGlobal(QPoint(box_->width(), 0));
            move(corner.x() - frameGeometry().width() - 24, corner.y() + 8);
            placed_ = true;
        }
        show();
    }
    raise();
    activateWindow();
    field_->takeFocus();
}

void Replace::done(int result)
{
    QDialog::done(result);
    // Cleared after QDialog::done() has hidden the dialog: a timer still pending then finds it
    // invisible and sets no marks again.
    box_->setMarks(RichTextBox::MarkKind::SearchMatches, {});
    box_->activateWindow();
    box_->setFocus();
}

void Replace::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    markTimer_.start();
}

// Only watches: the event is passed on in any case, so the editor still handles its own resize.
bool Replace::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == box_->viewport() && event->type() == QEvent::Resize)
        markTimer_.start();
    return QDialog::eventFilter(watched, event);
}

// Forgets the last match because it belonged to the old pattern; an empty match of the new one at
// the same place must not be skipped.
void Replace::onPatternChanged()
{
    const bool usable = field_->pattern().isUsable();
    for (QPushButton *button : std::as_const(searchButtons_))
        button->setEnabled(usable);
    lastFound_.reset();
    showStatus(QString());
    markTimer_.start();
}

// Fixes the fragment at the moment the box is checked. Later selections, including those made by
// the search itself, do not move it.
void Replace::onSelectionOnlyToggled(bool on)
{
    if (on) {
        const qint32 start = box_->selStart();
        if (box_->selLength() == 0) {
            // Without the blocker, unchecking the box here would call this same slot again for a
            // choice that never took effect.
            const QSignalBlocker quiet(inSelection_);
            inSelection_->setChecked(false);
            showStatus(QStringLiteral("Нет выделенного фрагмента"));
            return;
        }
        selectionOnly_.set({start, start + box_->selLength()});
    } else {
        selectionOnly_.clear();
    }
    lastFound_.reset();
    markTimer_.start();
}

// The range is half open, and an unset fragment means the whole text. It has to be asked for anew
// on each command, since edits change both the text's length and the tracked fragment.
TextRange Replace::searchedRange(QStringView text) const
{
    return selectionOnly_.isSet() ? selectionOnly_.range() : TextRange{0, text.size()};
}

void Replace::rememberTexts()
{
    field_->text()->remember();
    replaceText_->remember();
}

void Replace::findNext()
{
    find(Direction::Forward);
}

void Replace::findPrevious()
{
    find(Direction::Back);
}

// Searches on from the selection and selects the match. Forward starts at the selection's end and
// back at its start, so a match already selected is not found again. The outcome also tells
// whether the search had to go round, which replaceOne() uses for its message.
Replace::Outcome Replace::find(Direction direction)
{
    const SearchPattern &pattern = field_->pattern();
    if (!pattern.isUsable())
        return Outcome::NotFound;
    field_->text()->remember();
    const QStringView text = subject_.text();
    const TextRange range = searchedRange(text);
    const TextFinder finder(pattern, text, range);
    const qint32 start = box_->selStart();
    const qint32 length = box_->selLength();
    // An empty match leaves the caret where it was, so searching forward from it would find it
    // forever. With lastFound_ at 5 to 5 and the caret at 5, the flag tells the finder to go past
    // it; a caret moved elsewhere clears the condition.
    const bool atLastEmptyMatch = length == 0 && lastFound_ && lastFound_->begin == start
                                  && lastFound_->end == start;
    const std::optional<FoundMatch> found = direction == Direction::Forward
                                                ? finder.next(start + length, atLastEmptyMatch)
                                                : finder.previous(start);
    if (!found) {
        showStatus(QStringLiteral("Текст не найден"));
        return Outcome::NotFound;
    }
    select(found->match.start, found->match.length);
    // Where the search went on from: by direction, then by what is searched.
    static const char *const wentOnFrom[2][2] = {
        {"Поиск продолжен с начала документа", "Поиск продолжен с начала фрагмента"},
        {"Поиск продолжен с конца документа", "Поиск продолжен с конца фрагмента"},
    };
    // Both comparisons serve as indexes 0 or 1: going back within a fragment picks row 1, column
    // 1, the message about the fragment's end.
    const char *wrapped = wentOnFrom[direction == Direction::Back][selectionOnly_.isSet()];
    showStatus(found->wrapped ? QString::fromUtf8(wrapped) : QString());
    return found->wrapped ? Outcome::FoundAfterGoingRound : Outcome::Found;
}

// Every match is selected through here, which keeps lastFound_ equal to the selection that find()
// compares it with.
void Replace::select(qsizetype start, qsizetype length)
{
    box_->setSelStart(qint32(start));
    box_->setSelLength(qint32(length));
    box_->ensureCursorVisible();
    lastFound_ = TextRange{start, start + length};
}

// Reports the reason itself, so a caller only has to return.
bool Replace::textIsEditable()
{
    if (!box_->isReadOnly())
        return true;
    showStatus(QStringLiteral("Текст открыт только для чтения"));
    return false;
}

// Replaces only when the selection is exactly a match, and otherwise just finds the next one. The
// first press thus usually shows the match and the second replaces it and moves on.
void Replace::replaceOne()
{
    const SearchPattern &pattern = field_->pattern();
    if (!pattern.isUsable() || !textIsEditable())
        return;
    const QStringView text = subject_.text();
    const TextRange range = searchedRange(text);
    const qint32 start = box_->selStart();
    const qint32 length = box_->selLength();
    // The pattern is run again from the selection's start, which also yields the match that the
    // replacement text is expanded from. With 10 to 13 selected, only a match at 10 of length 3
    // will do; a selection before the fragment is not tried.
    const std::optional<TextMatch> match = start >= range.begin ? pattern.find(text, start, range.end)
                                                                : std::nullopt;
    if (!match || match->start != start || match->length != length) {
        findNext();
        return;
    }
    rememberTexts();
    // Expanded before the editor is changed, because text and match describe the document as it is
    // now.
    const QString replacement = ReplacementTemplate(replaceText_->currentText(), pattern,
                                                    host_.document()->lineBreakText())
                                    .expand(text, *match);
    const qint32 end = box_->replaceText(start, length, replacement);
    host_.HighlightTags(box_);
    // The next search starts at the caret, so placing it here keeps the search from beginning
    // inside the text just inserted.
    box_->setSelStart(end);
    lastFound_.reset();
    // find() has already set a status of its own, which the first two cases overwrite with the
    // count. After going round, its message stays, as the jump is what the user needs to know.
    switch (find(Direction::Forward)) {
    case Outcome::Found:
        showStatus(QStringLiteral("Заменено: 1"));
        break;
    case Outcome::NotFound:
        showStatus(QStringLiteral("Заменено: 1. Других совпадений нет"));
        break;
    case Outcome::FoundAfterGoingRound:
        break;
    }
}

// Makes all replacements in one run over the range, as a single undo step, then puts the selection
// or caret where the work ended.
void Replace::replaceAll()
{
    const SearchPattern &pattern = field_->pattern();
    if (!pattern.isUsable() || !textIsEditable())
        return;
    rememberTexts();
    Document *document = host_.document();
    const QStringView text = subject_.text();
    const TextRange range = searchedRange(text);
    ReplaceAll::Result result;
    {
        const WaitCursor hourglass;
        const ReplacementTemplate replacement(replaceText_->currentText(), pattern,
                                              document->lineBreakText());
        // Undoing it puts the caret back where it stands.
        const UndoStep step(box_);
        result = ReplaceAll::run(*document, text, pattern, replacement, range);
    }
    showStatus(QStringLiteral("Заменено: %1").arg(result.count));
    // Without a replacement the user's selection and caret stay untouched.
    if (result.count == 0)
        return;
    host_.HighlightTags(box_);
    lastFound_.reset();
    if (selectionOnly_.isSet()) {
        // The lines rewritten around the ends would widen the range.
        const TextRange changed{range.begin, range.end + result.lengthChange};
        selectionOnly_.set(changed);
        box_->setSelStart(qint32(changed.begin));
        box_->setSelLength(qint32(changed.end - changed.begin));
    } else {
        box_->setSelStart(qint32(result.endOfLast));
    }
    box_->ensureCursorVisible();
}

void Replace::showStatus(const QString &text)
{
    status_->setText(text);
}

// Works in three coordinates: indexes into visibleText, positions in the searched text (index plus
// offset) and positions in the document. Searching just the blocks in view keeps the cost bound to
// the screen, however long the text is.
void Replace::markVisibleMatches()
{
    QList<QTextEdit::ExtraSelection> marks;
    const SearchPattern &pattern = field_->pattern();
    if (isVisible() && pattern.isUsable()) {
        const Document *document = host_.document();
        const QRect area = box_->viewport()->rect();
        // The blocks in view: whole lines, or the pieces of a long line.
        const QTextBlock first = box_->cursorForPosition(area.topLeft()).block();
        const QTextBlock last = box_->cursorForPosition(area.bottomRight()).block();
        const int from = first.position();
        // A block's length counts its closing separator, which is left out: a last block at 40
        // with length 11 gives 50.
        const int to = last.position() + last.length() - 1;
        const QString visibleText = SearchSubject::searchable(document->textBetween(from, to));
        const qsizetype offset = document->toTextPosition(from);
        TextRange range{0, visibleText.size()};
        if (selectionOnly_.isSet()) {
            // Moves the fragment into visibleText's indexes and cuts it to what is shown. With
            // offset 3000 and 200 visible characters, a fragment from 2900 to 3050 becomes 0 to
            // 50; one wholly out of view becomes empty.
            const TextRange kept = selectionOnly_.range();
            range = {std::clamp<qsizetype>(kept.begin - offset, 0, range.end),
                     std::clamp<qsizetype>(kept.end - offset, 0, range.end)};
        }
        // Index 12 at offset 3000 is text position 3012, which is then converted to a document
        // position; the two can differ, so the offset must be added before converting.
        const auto markOf = [&](qsizetype start, qsizetype end, const QColor &colour) {
            QTextCharFormat format;
            format.setBackground(colour);
            return box_->markBetween(document->toDocumentPosition(qint32(offset + start)),
                                     document->toDocumentPosition(qint32(offset + end)), format);
        };
        // Put into the list ahead of the matches, which lie inside this area. An empty range gets
        // no mark.
        if (selectionOnly_.isSet() && range.end > range.begin)
            marks.append(markOf(range.begin, range.end, selectionOnlyBackground()));
        const TextFinder finder(pattern, visibleText, range);
        for (const TextMatch &match : finder.all(range.begin, range.end + 1, mostMarks)) {
            // An empty match has no character to colour.
            if (match.length > 0)
                marks.append(markOf(match.start, match.end(), matchBackground()));
        }
    }
    // Runs in every case: when the dialog is hidden or the pattern unusable, the empty list
    // removes the old marks.
    box_->setMarks(RichTextBox::MarkKind::SearchMatches, marks);
}
