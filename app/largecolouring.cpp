/*
 * Shows a modal Yes/No box and returns true for Yes alone. No is the default button, so Enter
 * leaves the tags uncoloured; the size shown comes from asksFrom, 20 << 20 shifted back to 20.
 */
#include "app/largecolouring.h"

#include <QMessageBox>

namespace LargeColouring {

bool mayColour(QWidget *window)
{
    QMessageBox question(QMessageBox::Question, QStringLiteral("Подсветка тэгов"),
                         QStringLiteral("Документ больше %1 МБ. Подсветка тэгов займёт несколько секунд "
                                        "и много памяти. Подсветить тэги?")
                             .arg(asksFrom >> 20),
                         QMessageBox::Yes | QMessageBox::No, window);
    question.setDefaultButton(QMessageBox::No);
    return question.exec() == QMessageBox::Yes;
}

} // namespace LargeColouring
