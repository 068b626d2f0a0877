/*
 * Loops over modal boxes until there is a name to return or the user cancels. ask() gets a text
 * from typedName(), tests it against the library, which it only reads, and either returns it or
 * goes round with that text offered again, so a refused name can be corrected in place.
 */
#include "dialogs/templatename.h"

#include "core/templates/templatelibrary.h"

#include <QInputDialog>
#include <QMessageBox>

using namespace Qt::Literals::StringLiterals;

namespace {

std::optional<QString> typedName(QWidget *parent, const TemplateName::Words &words, const QString &offered)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(u"templateName"_s);
    dialog.setWindowTitle(words.title);
    dialog.setLabelText(u"Название шаблона:"_s);
    dialog.setTextValue(offered);
    dialog.setOkButtonText(words.confirm);
    dialog.setCancelButtonText(u"Отмена"_s);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Trimmed before any test, so the refusal, the comparison with current and the result all see
    // the same text.
    return dialog.textValue().trimmed();
}

} // namespace

namespace TemplateName {

std::optional<QString> ask(QWidget *parent, const Words &words, const QString &current,
                           const TemplateLibrary &library)
{
    QString offered = current;
    for (;;) {
        const std::optional<QString> name = typedName(parent, words, offered);
        if (!name)
            return std::nullopt;
        offered = *name;
        if (const QString refusal = library.refusal(*name); !refusal.isEmpty()) {
            QMessageBox message(QMessageBox::Warning, words.title, refusal, QMessageBox::Ok, parent);
            message.exec();
            continue;
        }
        // The template's own name passes without the question, though the library may hold it
        // already.
        if (*name == current || !library.hasOwn(*name))
            return name;
        QMessageBox question(QMessageBox::Question, words.title,
                             u"Шаблон «%1» уже есть. Заменить его?"_s.arg(*name),
                             QMessageBox::Yes | QMessageBox::No, parent);
        // Enter alone must not replace a template.
        question.setDefaultButton(QMessageBox::No);
        if (question.exec() == QMessageBox::Yes)
            return name;
    }
}

} // namespace TemplateName
