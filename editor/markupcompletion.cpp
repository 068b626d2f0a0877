/*
 * Offers markup words in a list by the caret and puts the chosen one into the text. eventFilter()
 * sees each key before the surface does: it arms the list or works it, and when the surface's own
 * edit then moves the caret, follow() asks MarkupHelp what stands there and opens, narrows or
 * closes the list. open() fills it, filter() narrows, sizes and shows it, and take() replaces the
 * range kept in place_. The focus stays in the surface throughout, so typing goes on while the
 * list is up.
 */
#include "editor/markupcompletion.h"

#include "core/document/document.h"
#include "core/html/htmlvocabulary.h"
#include "core/markup/documentmarkup.h"
#include "core/markup/endtags.h"
#include "core/settings/settings.h"
#include "editor/richtextbox.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>

namespace {

using Kind = MarkupHelp::Place::Kind;

// Characters after which the list may open by itself.
bool opensList(const QString &typed)
{
    // Keys that give no text, such as the arrows, fail the size test.
    return typed.size() == 1 && QStringView(u"< &\"'").contains(typed.front());
}

constexpr int rowsShown = 10;

bool isAskingKey(const QKeyEvent *key)
{
    // The modifiers must be exactly Ctrl; with Shift added the key is an ordinary one.
    return key->key() == Qt::Key_Space && key->modifiers() == Qt::ControlModifier;
}

// Must name the same keys as the switch in eventFilter(): one left out here could be taken by a
// window shortcut while the list is open.
bool isListKey(int key)
{
    constexpr int keys[] = {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab,
                            Qt::Key_Up,     Qt::Key_Down,   Qt::Key_PageUp, Qt::Key_PageDown};
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

} // namespace

// The list is a child of the viewport, which owns it, so place() can use cursorRect() without
// converting coordinates.
MarkupCompletion::MarkupCompletion(RichTextBox *box, DocumentMarkup &markup, QObject *parent)
    : QObject(parent)
    , box_(box)
    , markup_(markup)
    , list_(new QTreeWidget(box->viewport()))
{
    list_->setObjectName(QStringLiteral("completionList"));
    list_->setAccessibleName(QStringLiteral("Подсказки"));
    list_->setColumnCount(2);
    list_->setHeaderHidden(true);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    // A click must not take the focus from the surface: its FocusOut would close and clear the
    // list before the item could be taken.
    list_->setFocusPolicy(Qt::NoFocus);
    list_->viewport()->setFocusPolicy(Qt::NoFocus);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setTextElideMode(Qt::ElideRight);
    list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list_->header()->setStretchLastSection(true);
    list_->setCursor(Qt::ArrowCursor);
    list_->hide();
    connect(list_, &QTreeWidget::itemClicked, this, &MarkupCompletion::take);
    box_->installEventFilter(this);
    connect(box_, &RichTextBox::cursorPositionChanged, this, [this] { follow(); });
    // After a reset the positions in place_ may no longer fit the text.
    connect(&markup_, &DocumentMarkup::reset, this, &MarkupCompletion::close);
}

int MarkupCompletion::caret() const
{
    return box_->textCursor().position();
}

bool MarkupCompletion::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != box_)
        return false;
    if (event->type() == QEvent::FocusOut) {
        close();
        return false;
    }
    // A key that moved no caret leaves armed_ set; clearing it on release keeps a later click in
    // the text from opening the list.
    if (event->type() == QEvent::KeyRelease) {
        armed_ = false;
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // The list's keys and Ctrl+Space before any shortcut of the window.
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepting the override makes Qt send the key on as a plain KeyPress, which is handled
        // below.
        if (isAskingKey(key) || (!list_->isHidden() && isListKey(key->key())))
            key->accept();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (isAskingKey(key)) {
        follow(true);
        return true;
    }
    // Set before the surface handles the key, because follow() runs from the caret move which that
    // key causes. Any key not in the set disarms.
    armed_ = opensList(key->text()) && !box_->isReadOnly();
    if (list_->isHidden())
        return false;
    switch (key->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        take();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // A page is 9 rows, one less than the list shows, so one row stays in view as a landmark.
        const int step = key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown ? rowsShown - 1 : 1;
        const bool up = key->key() == Qt::Key_Up || key->key() == Qt::Key_PageUp;
        const int current = list_->indexOfTopLevelItem(list_->currentItem());
        int row = current;
        // Hidden rows are passed without being counted: with rows 4 and 5 filtered out, Down from
        // row 3 lands on row 6.
        for (int moved = 0; moved < step;) {
            const int next = row + (up ? -1 : 1);
            if (next < 0 || next >= list_->topLevelItemCount())
                break;
            row = next;
            if (!list_->topLevelItem(row)->isHidden())
                ++moved;
        }
        if (row != current)
            list_->setCurrentItem(list_->topLevelItem(row));
        return true;
    }
    default:
        return false;
    }
}

void MarkupCompletion::follow(bool asked)
{
    const bool shown = !list_->isHidden();
    // This runs at every caret move, so it leaves before the markup is looked at unless the list
    // is wanted or already up.
    if (!asked && !armed_ && !shown)
        return;
    armed_ = false;
    const MarkupHelp::Place place = MarkupHelp::placeAt(markup_.model(), markup_.text(), caret());
    // The same kind and start mean the caret is still in the same word: the list is narrowed, not
    // refilled, which keeps the current row. place_ is renewed because its end may have moved.
    if (shown && place.kind == place_.kind && place.from == place_.from) {
        place_ = place;
        filter();
        return;
    }
    // In plain text the elements are offered only on request; take() then adds the "<" itself.
    if (place.kind == Kind::Text && asked) {
        open(place, MarkupHelp::elementChoices());
        return;
    }
    std::vector<MarkupHelp::Choice> choices = MarkupHelp::choicesAt(place);
    if (choices.empty()) {
        close();
        return;
    }
    open(place, std::move(choices));
}

void MarkupCompletion::open(const MarkupHelp::Place &place, std::vector<MarkupHelp::Choice> choices)
{
    // Set before filter(), which measures the typed part from place_.from.
    place_ = place;
    list_->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(choices.size()));
    const QColor hintColour = list_->palette().color(QPalette::PlaceholderText);
    for (const MarkupHelp::Choice &choice : choices) {
        auto *item = new QTreeWidgetItem({choice.word, choice.hint});
        item->setToolTip(1, choice.hint);
        item->setForeground(1, hintColour);
        if (choice.obsolete) {
            QFont font = list_->font();
            font.setStrikeOut(true);
            item->setFont(0, font);
        }
        items << item;
    }
    list_->addTopLevelItems(items);
    filter();
}

void MarkupCompletion::filter()
{
    // Only the characters between the word's start and the caret count. With the caret at the
    // start this is empty and every row fits.
    const QString typed = markup_.text().mid(place_.from, caret() - place_.from);
    QTreeWidgetItem *first = nullptr;
    int count = 0;
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = list_->topLevelItem(row);
        const bool fits = item->text(0).startsWith(typed, Qt::CaseInsensitive);
        item->setHidden(!fits);
        if (fits && !first)
            first = item;
        count += fits;
    }
    if (!first) {
        close();
        return;
    }
    // A row chosen with the arrows stays current for as long as it fits.
    if (!list_->currentItem() || list_->currentItem()->isHidden())
        list_->setCurrentItem(first);
    list_->scrollToItem(list_->currentItem());
    // Measured on a row that fits, since a hidden row gives no useful height. Three fitting rows
    // make a list three rows high, forty make it ten.
    const int rowHeight = list_->sizeHintForRow(list_->indexOfTopLevelItem(first));
    const int frame = 2 * list_->frameWidth();
    list_->resize(std::min(560, box_->viewport()->width()), std::min(count, rowsShown) * rowHeight + frame);
    place();
    list_->show();
    list_->raise();
}

void MarkupCompletion::place()
{
    const QWidget *viewport = box_->viewport();
    const QRect caretRect = box_->cursorRect();
    int y = caretRect.bottom() + 2;
    // The list goes above only when it does not fit below and does fit above. In a viewport 300
    // high, with the caret from 250 to 266 and a list of 200, y becomes 48.
    if (y + list_->height() > viewport->height() && caretRect.top() - list_->height() - 2 >= 0)
        y = caretRect.top() - list_->height() - 2;
    // The inner max keeps the upper limit from falling below 0, as std::clamp needs its limits in
    // order.
    const int x = std::clamp(caretRect.left(), 0, std::max(0, viewport->width() - list_->width()));
    list_->move(x, y);
}

void MarkupCompletion::close()
{
    if (list_->isHidden())
        return;
    list_->hide();
    list_->clear();
}

void MarkupCompletion::take()
{
    const QTreeWidgetItem *item = list_->currentItem();
    if (!item || item->isHidden()) {
        close();
        return;
    }
    // Copied before close(), which deletes the items. The list is closed before the edit so that
    // the caret moves of the edit do not filter it halfway.
    const QString word = item->text(0);
    const MarkupHelp::Place place = place_;
    close();
    const bool closesTags = Settings::instance().closeTags.value();
    QString text = word;
    int caretAfter = int(word.size()); // in text, from its start
    bool valueNext = false;
    switch (place.kind) {
    case Kind::Text:
    case Kind::ElementName: {
        if (place.kind == Kind::Text) {
            text.prepend(QLatin1Char('<'));
            ++caretAfter;
        }
        // With keepsRest only the word goes in, with no ">" and no end tag.
        if (place.keepsRest)
            break;
        text += QLatin1Char('>');
        // Measured before the end tag is added, so the caret stays between the tags: "div" chosen
        // in plain text gives "<div>" and 5.
        caretAfter = int(text.size());
        if (closesTags)
            text += EndTags::closing(word);
        break;
    }
    case Kind::AttributeName: {
        // An attribute the vocabulary does not know comes back null and is given quotes like one
        // that takes a value.
        const HtmlVocabulary::Attribute *attribute = HtmlVocabulary::instance().attribute(place.element, word);
        if (place.keepsRest || (attribute && attribute->isBoolean))
            break;
        text += QStringLiteral("=\"\"");
        // Between the quotes: href="" has 8 characters less the name's own difference, so the
        // caret is simply one before the end.
        caretAfter = int(text.size()) - 1;
        valueNext = true;
        break;
    }
    // The quote is in the document already, so the caret steps over it; an unquoted value leaves
    // the caret at its end.
    case Kind::AttributeValue:
        // Past the closing quote.
        if (markup_.text().peek(place.to) == u'"' || markup_.text().peek(place.to) == u'\'')
            ++caretAfter;
        break;
    case Kind::Reference:
    case Kind::None:
        break;
    }
    Document *document = box_->editorDocument();
    // place_ counts in the markup's text and the surface in its own, so both ends are converted,
    // and before the edit shifts anything.
    const qint32 from = document->toTextPosition(place.from);
    const qint32 length = document->toTextPosition(place.to) - from;
    {
        UndoStep step(box_);
        box_->replaceText(from, length, text);
    }
    box_->setSelStart(from + caretAfter);
    box_->ensureCursorVisible();
    // An attribute put in with its quotes offers its values.
    if (valueNext)
        follow(true);
}
