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
    box->setKeyStep([this](const QKeyEvent *event) { return keyComing(event); });
    connect(box, &RichTextBox::keyTaken, this, &TagClosing::keyTaken);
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

bool TagClosing::keyComing(const QKeyEvent *event)
{
    if (host_.richTextBox()->textCursor().position() != twin_.at)
        twin_ = {};
    keyGoingIn_ = on_;
    keyEdits_ = 0;
    pair_.reset();
    const bool removes = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (!on_ || (event->text().isEmpty() && !removes))
        return false;
    const QTextCursor cursor = host_.richTextBox()->textCursor();
    const DocumentMarkup *markup = host_.markup();
    pair_ = EndTags::pairAt(markup->model(), markup->text(), cursor.selectionStart(), cursor.selectionEnd());
    // The end tag written after it goes with the key.
    const bool endTagKey = event->text() == QLatin1String(">") || event->text() == QLatin1String("/");
    return pair_ || endTagKey || !twin_.rest.isEmpty();
}

void TagClosing::keyTaken(const QKeyEvent *event)
{
    if (!std::exchange(keyGoingIn_, false))
        return;
    const int caret = host_.richTextBox()->textCursor().position();
    const bool typedOne = keyEdits_ == 1 && editRemoved_ == 0 && editAdded_ == 1 && editPos_ + 1 == caret
                          && event->text().size() == 1;
    // A key that neither typed nor moved the caret, such as Shift, keeps a twin going.
    if (keyEdits_ == 0 && caret == twin_.at)
        return;
    if (typedOne && typedTwin(event->text(), caret))
        return;
    twin_ = {};
    if (keyEdits_ != 1)
        return;
    const DocumentMarkup *markup = host_.markup();
    const MarkupModel &model = markup->model();
    const TextParts text = markup->text();
    if (typedOne && event->text() == QLatin1String(">")) {
        const QString end = EndTags::afterTagEnd(model, text, caret - 1);
        if (!end.isEmpty()) {
            writeInKeyStep(caret, 0, end);
            host_.richTextBox()->setSelStart(host_.document()->toTextPosition(caret));
            return;
        }
    }
    if (typedOne && event->text() == QLatin1String("/") && caret >= 2 && text.at(caret - 2) == u'<') {
        const QString rest = EndTags::afterEndTagOpen(model, text, caret - 2);
        if (rest.isEmpty())
            return;
        const QString same = QLatin1String("</") + rest;
        const bool sameFollows = caret + same.size() <= text.size()
                                 && text.mid(caret, int(same.size())).compare(same, Qt::CaseInsensitive) == 0;
        if (sameFollows) {
            twin_ = {rest, caret, 0, true};
            return;
        }
        writeInKeyStep(caret, 0, rest);
        twin_ = {rest, host_.richTextBox()->textCursor().position(), 0, false};
        return;
    }
    if (!pair_)
        return;
    if (const auto rename = EndTags::renameAfter(model, text, *pair_, editPos_, editRemoved_, editAdded_))
        writeInKeyStep(rename->position, rename->length, rename->name);
}

bool TagClosing::typedTwin(const QString &typed, int caret)
{
    if (twin_.rest.isEmpty() || editPos_ != twin_.at
        || typed.compare(twin_.rest.at(twin_.typed), Qt::CaseInsensitive) != 0)
        return false;
    twin_.at = caret;
    if (++twin_.typed < twin_.rest.size())
        return true;
    // Typed whole: the first copy goes, or what was typed again of it.
    const int length = int(twin_.rest.size());
    if (twin_.firstAfter)
        writeInKeyStep(caret, length + 2, {});
    else
        writeInKeyStep(caret - length, length, {});
    twin_ = {};
    return true;
}

void TagClosing::writeInKeyStep(int position, int length, const QString &text)
{
    RichTextBox *box = host_.richTextBox();
    const Document *document = host_.document();
    const qint32 start = document->toTextPosition(position);
    const UndoStep step(box, UndoStep::Join::Last);
    box->replaceText(start, document->toTextPosition(position + length) - start, text);
}
