/*
 * Edits a list of snippets in a copy held by the dialog, and lets it be accepted only when each
 * has a name and an acceptable key. Row n of the list widget stands for snippets_[n], so adding
 * and removing must change both in step. The fields show the current row and write each edit
 * straight back into it. While code fills the fields, showing_ is true and keeps the text and key
 * handlers from taking that for typing. accept() checks all the snippets and leads the user to the
 * first one refused.
 */
#include "dialogs/snippetsdialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString title = u"Мои заготовки"_s;

// Keys are stored as portable text, which reads the same on each platform and in each language;
// keyText() gives the native form, used only in messages.
QKeySequence keyOf(const UserSnippet &snippet)
{
    return QKeySequence(snippet.key, QKeySequence::PortableText);
}

QString keyText(const QKeySequence &key)
{
    return key.toString(QKeySequence::NativeText);
}

// Without Ctrl or Alt a key types, unless it is a function key.
bool typesText(const QKeyCombination &key)
{
    // Shift alone does not help: Shift+A counts as typing, while F5 and Ctrl+Shift+A do not. Other
    // bare keys, such as Delete, count as typing too.
    const bool functionKey = key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F35;
    return !functionKey && !(key.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

// The function takenBy gets a key and returns what already uses it, or an empty string when it is
// free; the text it returns goes into the message to the user.
SnippetsDialog::SnippetsDialog(QList<UserSnippet> snippets,
                               std::function<QString(const QKeySequence &)> takenBy, QWidget *parent)
    : QDialog(parent)
    , snippets_(std::move(snippets))
    , takenBy_(std::move(takenBy))
    , list_(new QListWidget(this))
    , name_(new QLineEdit(this))
    , text_(new QPlainTextEdit(this))
    , key_(new QKeySequenceEdit(this))
    , remove_(new QPushButton(u"Удалить"_s, this))
{
    setObjectName(u"snippetsDialog"_s);
    setWindowTitle(title);
    list_->setObjectName(u"snippetList"_s);
    list_->setAccessibleName(u"Заготовки"_s);
    name_->setObjectName(u"snippetName"_s);
    name_->setToolTip(u"Так заготовка называется на своей кнопке"_s);
    text_->setObjectName(u"snippetText"_s);
    text_->setToolTip(u"Текст, который вставляет заготовка; знак | отмечает место курсора"_s);
    // Tab moves on to the next field instead of putting a tab character into the text.
    text_->setTabChangesFocus(true);
    key_->setObjectName(u"snippetKey"_s);
    key_->setClearButtonEnabled(true);
    key_->setToolTip(u"Сочетание клавиш, которое вставляет заготовку; можно оставить пустым"_s);
    auto *add = new QPushButton(u"Добавить"_s, this);
    add->setObjectName(u"addSnippet"_s);
    add->setToolTip(u"Новая заготовка"_s);
    remove_->setObjectName(u"removeSnippet"_s);
    remove_->setToolTip(u"Удалить выбранную заготовку"_s);

    auto *fields = new QFormLayout;
    fields->addRow(u"&Название:"_s, name_);
    fields->addRow(u"&Текст:"_s, text_);
    fields->addRow(u"&Клавиши:"_s, key_);
    for (QWidget *field : {static_cast<QWidget *>(name_), static_cast<QWidget *>(text_), static_cast<QWidget *>(key_)}) {
        auto *label = qobject_cast<QLabel *>(fields->labelForField(field));
        // The accessible name is taken from the label without the mnemonic sign and the final
        // colon, so "&Текст:" gives "Текст". A label that does not end in a colon would lose its
        // last letter.
        field->setAccessibleName(label->text().remove(u'&').chopped(1));
    }
    // The key field types into a line of its own.
    if (auto *typed = key_->findChild<QLineEdit *>())
        typed->setAccessibleName(key_->accessibleName());
    auto *hint = new QLabel(u"Знак | в тексте отмечает, где встанет курсор; выделенный текст встанет на его место."_s, this);
    hint->setWordWrap(true);
    fields->addRow(hint);

    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(add);
    listButtons->addWidget(remove_);
    auto *left = new QVBoxLayout;
    left->addWidget(list_);
    left->addLayout(listButtons);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(fields, 2);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(u"ОК"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"okButton"_s);
    ok->setDefault(true);
    buttons->addButton(u"Отмена"_s, QDialogButtonBox::RejectRole)->setObjectName(u"cancelButton"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    resize(640, 360);

    for (const UserSnippet &snippet : std::as_const(snippets_))
        list_->addItem(snippet.name);
    connect(list_, &QListWidget::currentRowChanged, this, &SnippetsDialog::showSnippet);
    connect(add, &QPushButton::clicked, this, &SnippetsDialog::addSnippet);
    connect(remove_, &QPushButton::clicked, this, &SnippetsDialog::removeSnippet);
    connect(name_, &QLineEdit::textEdited, this, &SnippetsDialog::nameEdited);
    // Unlike textEdited of the name field, textChanged also fires when showSnippet() sets the
    // text, hence the check of showing_.
    connect(text_, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_ && list_->currentRow() >= 0)
            snippets_[list_->currentRow()].text = text_->toPlainText();
    });
    connect(key_, &QKeySequenceEdit::keySequenceChanged, this, &SnippetsDialog::keyEdited);
    list_->setCurrentRow(snippets_.isEmpty() ? -1 : 0);
    // With an empty list the row was -1 already and no signal comes, so this call is what clears
    // and disables the fields.
    showSnippet(list_->currentRow());
}

// A row of -1 means no snippet: the fields are emptied and disabled together with the Remove
// button.
void SnippetsDialog::showSnippet(int row)
{
    const bool any = row >= 0;
    for (QWidget *field : {static_cast<QWidget *>(name_), static_cast<QWidget *>(text_),
                           static_cast<QWidget *>(key_), static_cast<QWidget *>(remove_)})
        field->setEnabled(any);
    showing_ = true;
    const UserSnippet shown = any ? snippets_.at(row) : UserSnippet{};
    name_->setText(shown.name);
    text_->setPlainText(shown.text);
    key_->setKeySequence(keyOf(shown));
    showing_ = false;
}

void SnippetsDialog::addSnippet()
{
    // The number is the new size of the list: with two snippets there, the next is "Заготовка 3".
    // Names need not be unique; refusal() only wants them not empty.
    snippets_.append({u"Заготовка %1"_s.arg(snippets_.size() + 1), {}, {}});
    list_->addItem(snippets_.constLast().name);
    // The snippet must be in snippets_ by now, because the change of row calls showSnippet(),
    // which reads it. That also fills the name field, so its text can be selected next.
    list_->setCurrentRow(int(snippets_.size()) - 1);
    name_->selectAll();
    name_->setFocus();
}

void SnippetsDialog::removeSnippet()
{
    const int row = list_->currentRow();
    if (row < 0)
        return;
    {
        // Taking the item can move the current row while snippets_ still has the removed entry,
        // and showSnippet() would then read by a row that does not match. The signal is held back
        // until both lists agree again, and the fields are refreshed once at the end.
        const QSignalBlocker quiet(list_);
        delete list_->takeItem(row);
    }
    snippets_.removeAt(row);
    showSnippet(list_->currentRow());
}

void SnippetsDialog::nameEdited(const QString &name)
{
    const int row = list_->currentRow();
    if (row < 0)
        return;
    // Only the stored name is trimmed, not the field, so a space typed between two words is not
    // taken away under the cursor. A name of spaces alone becomes empty and is refused on
    // accepting.
    snippets_[row].name = name.trimmed();
    list_->item(row)->setText(snippets_.at(row).name);
}

void SnippetsDialog::keyEdited()
{
    const int row = list_->currentRow();
    if (showing_ || row < 0)
        return;
    // One combination, as a menu entry has.
    const QKeySequence typed = key_->keySequence();
    // A key sequence can hold several combinations; typing Ctrl+K, Ctrl+B keeps Ctrl+K alone.
    const QKeySequence key = typed.isEmpty() ? QKeySequence() : QKeySequence(typed[0]);
    snippets_[row].key = key.toString(QKeySequence::PortableText);
    if (key != typed) {
        // Putting the shortened key back changes the field and would call this handler again; the
        // flag makes that call return at once.
        showing_ = true;
        key_->setKeySequence(key);
        showing_ = false;
    }
}

// Returns why the key of this row cannot be used, or an empty string. Having no key is allowed.
QString SnippetsDialog::keyRefusal(int row) const
{
    const QKeySequence key = keyOf(snippets_.at(row));
    if (key.isEmpty())
        return {};
    const QString shown = keyText(key);
    if (typesText(key[0]))
        return u"Клавиша «%1» печатает текст. Выберите сочетание с Ctrl или Alt."_s.arg(shown);
    // Only the rows above are compared. As refusal() goes from the top, a key shared by rows 1 and
    // 3 is reported once, at row 3, naming the snippet in row 1.
    for (int other = 0; other < row; ++other) {
        if (keyOf(snippets_.at(other)) == key)
            return u"Сочетание «%1» уже у заготовки «%2»."_s.arg(shown, snippets_.at(other).name);
    }
    if (const QString owner = takenBy_(key); !owner.isEmpty())
        return u"Сочетание «%1» уже занято: %2. Выберите другое."_s.arg(shown, owner);
    return {};
}

// Stops at the first snippet refused and leaves its row in *row. When none is refused, *row equals
// the number of snippets and is not a valid index.
QString SnippetsDialog::refusal(int *row) const
{
    for (*row = 0; *row < snippets_.size(); ++*row) {
        if (snippets_.at(*row).name.isEmpty())
            return u"У заготовки должно быть название."_s;
        if (const QString refused = keyRefusal(*row); !refused.isEmpty())
            return refused;
    }
    return {};
}

// The OK button is connected to QDialog::accept, which is virtual, so its click arrives here.
void SnippetsDialog::accept()
{
    int row = 0;
    const QString refused = refusal(&row);
    if (refused.isEmpty()) {
        QDialog::accept();
        return;
    }
    // The refused snippet is made current before the message, so the fields already show it when
    // the focus goes to the name, if that is empty, or else to the key. The dialog stays open.
    list_->setCurrentRow(row);
    QMessageBox message(QMessageBox::Warning, title, refused, QMessageBox::Ok, this);
    message.exec();
    (snippets_.at(row).name.isEmpty() ? static_cast<QWidget *>(name_) : static_cast<QWidget *>(key_))->setFocus();
}
