/*
 * Every key on the editing surface goes through two stages. takesKey comes first and may use the
 * key up, editing a start tag's name and its end tag together; otherwise it arms keyGoingIn_, and
 * the handler of Document::edited records what the surface then changes. keyTaken disarms the flag
 * and reads from that record whether exactly one character was typed, which decides whether an end
 * tag is added, completed or followed as a twin. Positions are text document positions, converted
 * just before each replacement.
 */
#include "app/tagclosing.h"

#include "core/document/document.h"
#include "core/markup/documentmarkup.h"
#include "core/settings/settings.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

TagClosing::TagClosing(EditorHost &host, QObject *parent) : QObject(parent), host_(host)
{
    RichTextBox *box = host.richTextBox();
    box->setKeyTaker([this](const QKeyEvent *event) { return takesKey(event); });
    connect(box, &RichTextBox::keyTaken, this, &TagClosing::keyTaken);
    // Edits made while no key is going in are ignored. Only the last edit's numbers are kept, so
    // they describe the key's whole effect only when keyEdits_ is 1.
    connect(host.document(), &Document::edited, this, [this](const TextEdit &edit) {
        if (!keyGoingIn_)
            return;
        ++keyEdits_;
        editPos_ = edit.documentPos;
        editRemoved_ = edit.documentRemoved;
        editAdded_ = edit.documentAdded;
    });
}

void TagClosing::attachTo(QMenu *menu)
{
    QAction *toggle = menu->addAction(QStringLiteral("Закрывать тэги"));
    toggle->setObjectName(QStringLiteral("mnuCloseTags"));
    toggle->setCheckable(true);
    Setting<bool> &setting = Settings::instance().closeTags;
    setting.follow(this, [this, toggle](bool on) {
        toggle->setChecked(on);
        on_ = on;
    });
    connect(toggle, &QAction::toggled, &setting, &Setting<bool>::setValue);
}

bool TagClosing::takesKey(const QKeyEvent *event)
{
    // The caret was moved since the twin's last character, so the twin is given up. An idle twin
    // has at == -1, which no caret equals, so resetting it again changes nothing.
    if (host_.richTextBox()->textCursor().position() != twin_.at)
        twin_ = {};
    keyGoingIn_ = on_;
    keyEdits_ = 0;
    if (!on_ || !renameWith(event))
        return false;
    // renameWith's own edits were recorded as if the surface had made them; disarming here makes
    // keyTaken pass over this key.
    keyGoingIn_ = false;
    twin_ = {};
    return true;
}

bool TagClosing::renameWith(const QKeyEvent *event)
{
    RichTextBox *box = host_.richTextBox();
    // Shift and the keypad flag come with plain typing too; a key with Ctrl or Alt is left to the
    // surface.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const QString typed = event->text();
    const bool typesOne = typed.size() == 1 && typed.front().isPrint() && modifiers == Qt::NoModifier;
    const bool backspace = event->key() == Qt::Key_Backspace && modifiers == Qt::NoModifier;
    const bool erase = event->key() == Qt::Key_Delete && modifiers == Qt::NoModifier;
    if ((!typesOne && !backspace && !erase) || box->isReadOnly() || box->overwriteMode())
        return false;
    const QTextCursor cursor = box->textCursor();
    const DocumentMarkup *markup = host_.markup();
    const auto pair = EndTags::pairAt(markup->model(), markup->text(), cursor.selectionStart(), cursor.selectionEnd());
    if (!pair)
        return false;
    // What the key edits, which must lie in the name.
    int from = cursor.selectionStart();
    int to = cursor.selectionEnd();
    // With no selection the key reaches one character beyond the caret: at 5, Backspace edits 4 to
    // 5 and Delete 5 to 6. At the edge of the name that character lies outside it, and the check
    // below leaves the key to the surface.
    if (from == to && backspace)
        --from;
    else if (from == to && erase)
        ++to;
    const Markup::Tag tag = markup->model().tag(markup->model().tagAt(pair->startTag));
    if (from < tag.nameStart() || to > tag.nameEnd)
        return false;
    const QString added = typesOne ? typed : QString();
    const Document *document = host_.document();
    // Lives until the return, so the start tag's edit and the end tag's share one undo step.
    const UndoStep step(box);
    const qint32 start = document->toTextPosition(from);
    const qint32 caret = box->replaceText(start, document->toTextPosition(to) - start, added);
    if (const auto rename = EndTags::renameAfter(markup->model(), markup->text(), *pair, from, to - from, int(added.size())))
        write(rename->position, rename->length, rename->name);
    box->setSelStart(caret);
    return true;
}

void TagClosing::keyTaken(const QKeyEvent *event)
{
    // Disarmed before anything is written below, so that the end tags put in here are not counted
    // as the key's edits.
    if (!std::exchange(keyGoingIn_, false))
        return;
    const int caret = host_.richTextBox()->textCursor().position();
    // One character put in right before the caret, with nothing removed: a ">" typed at 10 gives
    // editPos_ 10 and caret 11.
    const bool typedOne = keyEdits_ == 1 && editRemoved_ == 0 && editAdded_ == 1 && editPos_ + 1 == caret
                          && event->text().size() == 1;
    // A key that neither typed nor moved the caret, such as Shift, keeps a twin going.
    if (keyEdits_ == 0 && caret == twin_.at)
        return;
    if (typedOne && typedTwin(event->text(), caret))
        return;
    // A key that gets here did not carry the twin on, so the twin ends.
    twin_ = {};
    if (keyEdits_ != 1)
        return;
    const DocumentMarkup *markup = host_.markup();
    const MarkupModel &model = markup->model();
    const TextParts text = markup->text();
    if (typedOne && event->text() == QLatin1String(">")) {
        const QString end = EndTags::afterTagEnd(model, text, caret - 1);
        if (!end.isEmpty()) {
            write(caret, 0, end);
            // write leaves the caret behind the new end tag; it goes back between the two, as in
            // <b>|</b>.
            host_.richTextBox()->setSelStart(host_.document()->toTextPosition(caret));
            return;
        }
    }
    if (typedOne && event->text() == QLatin1String("/") && caret >= 2 && text.at(caret - 2) == u'<') {
        const QString rest = EndTags::afterEndTagOpen(model, text, caret - 2);
        if (rest.isEmpty())
            return;
        const QString same = QLatin1String("</") + rest;
        // With "</" typed in front of "</b>", rest is "b>" and the whole "</b>" already follows
        // the caret. Nothing is inserted then; the twin waits for "b>" to be typed.
        const bool sameFollows = caret + same.size() <= text.size()
                                 && text.mid(caret, int(same.size())).compare(same, Qt::CaseInsensitive) == 0;
        if (sameFollows) {
            twin_ = {rest, caret, 0, true};
            return;
        }
        write(caret, 0, rest);
        // The caret now stands behind the completion, and that is where someone typing the name
        // out by habit would go on.
        twin_ = {rest, host_.richTextBox()->textCursor().position(), 0, false};
        return;
    }
}

bool TagClosing::typedTwin(const QString &typed, int caret)
{
    // The empty rest is tested first, as at() needs a character to read. twin_.typed stays below
    // the rest's size because a finished twin is reset.
    if (twin_.rest.isEmpty() || editPos_ != twin_.at
        || typed.compare(twin_.rest.at(twin_.typed), Qt::CaseInsensitive) != 0)
        return false;
    twin_.at = caret;
    if (++twin_.typed < twin_.rest.size())
        return true;
    // Typed whole: the first copy goes, or what was typed again of it.
    const int length = int(twin_.rest.size());
    // For the rest "b>", length is 2. A first copy after the caret is the whole "</b>", so 4
    // characters go; after a completion the text reads "</b>b>" and the 2 just typed go.
    if (twin_.firstAfter)
        write(caret, length + 2, {});
    else
        write(caret - length, length, {});
    twin_ = {};
    return true;
}

void TagClosing::write(int position, int length, const QString &text)
{
    RichTextBox *box = host_.richTextBox();
    const Document *document = host_.document();
    // Both ends are converted, not the length, since a stretch may differ in length between the
    // two kinds of position.
    const qint32 start = document->toTextPosition(position);
    box->replaceText(start, document->toTextPosition(position + length) - start, text);
}
