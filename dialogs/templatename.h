#pragma once
// Asks for the name of one of the user's templates until the library can
// take it or the user cancels: a name refused is told why and asked again,
// and another template's name is taken only once the user agrees to replace
// that template.

#include <QString>

#include <optional>

class QWidget;
class TemplateLibrary;

namespace TemplateName {

// The dialog's words: its title and its confirming button.
struct Words {
    QString title;
    QString confirm;
};

// current is the name the template has now (empty for a new one); it is
// offered first and may be kept.
std::optional<QString> ask(QWidget *parent, const Words &words, const QString &current,
                           const TemplateLibrary &library);

} // namespace TemplateName
