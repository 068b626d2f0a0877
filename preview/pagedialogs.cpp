/*
 * Shows a page's dialogs modally and counts them in a row through countDialog(), which may set
 * forbidden_. From then on alert() returns at once and the two questions answer false, until
 * pageShown() brings a different path.
 */
#include "preview/pagedialogs.h"

#include <QInputDialog>
#include <QMessageBox>

namespace {

using namespace Qt::StringLiterals;

const QString alertTitle = u"Сообщение страницы"_s;
const QString questionTitle = u"Вопрос страницы"_s;
// A page may hand over any amount of text; a dialog shows the start of it.
constexpr qsizetype shownLength = 2000;

// Text of 2000 characters passes whole; of 2001, the first 2000 and an ellipsis are shown.
QString shown(const QString &text)
{
    return text.size() <= shownLength ? text : text.left(shownLength) + u'…';
}

} // namespace

void PageDialogs::pageShown(const QString &path)
{
    // The same page loaded again keeps its count and its ban, so reloading does not win it new
    // dialogs.
    if (path == page_)
        return;
    page_ = path;
    inRow_ = 0;
    forbidden_ = false;
}

void PageDialogs::alert(const QString &text)
{
    if (forbidden_)
        return;
    QMessageBox box(QMessageBox::Information, alertTitle, shown(text), QMessageBox::Ok, parent_);
    box.exec();
    countDialog();
}

bool PageDialogs::confirm(const QString &text)
{
    if (forbidden_)
        return false;
    QMessageBox box(QMessageBox::Question, questionTitle, shown(text),
                    QMessageBox::Ok | QMessageBox::Cancel, parent_);
    const bool accepted = box.exec() == QMessageBox::Ok;
    countDialog();
    return accepted;
}

bool PageDialogs::prompt(const QString &text, QString *value)
{
    if (forbidden_)
        return false;
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(questionTitle);
    dialog.setLabelText(shown(text));
    // The value comes in as the suggested answer and changes only when the user accepts.
    dialog.setTextValue(*value);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted)
        *value = dialog.textValue();
    countDialog();
    return accepted;
}

void PageDialogs::countDialog()
{
    // The first two dialogs of a row return here; the third makes the offer.
    if (++inRow_ < rowToOffer)
        return;
    QMessageBox offer(QMessageBox::Warning, u"Окна страницы"_s,
                      u"Страница показала %1 окна подряд.\nЗапретить ей показывать окна?"_s.arg(inRow_),
                      QMessageBox::Yes | QMessageBox::No, parent_);
    offer.setDefaultButton(QMessageBox::Yes);
    forbidden_ = offer.exec() == QMessageBox::Yes;
    // After a No the count starts over, so the next offer comes after three more dialogs.
    inRow_ = 0;
}
