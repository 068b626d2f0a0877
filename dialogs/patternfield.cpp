/*
 * Keeps a compiled search pattern in step with a text box and three option boxes. Every edit or
 * toggle recompiles the pattern, refreshes the error label and then signals the change. The
 * widgets belong to the window; the options are left for it to lay out through the accessors.
 */
#include "dialogs/patternfield.h"

#include "core/settings/settings.h"
#include "dialogs/dialogparts.h"
#include "dialogs/historybox.h"
#include "editor/surfacecolours.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

QCheckBox *addOption(QWidget *window, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, window);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

PatternField::PatternField(QWidget *window)
    : QObject(window)
    , text_(new HistoryBox(Settings::instance().findTexts, window))
    , label_(new QLabel(QStringLiteral("Найти:"), window))
    , error_(new QLabel(window))
    , matchCase_(addOption(window, "matchCase", QStringLiteral("С учётом регистра")))
    , wholeWord_(addOption(window, "wholeWord", QStringLiteral("Слово целиком")))
    , regularExpression_(addOption(window, "regularExpression", QStringLiteral("Регулярное выражение")))
{
    text_->setObjectName(QStringLiteral("findText"));
    DialogParts::labelField(label_, text_);
    error_->setObjectName(QStringLiteral("patternError"));
    QPalette errorColours = error_->palette();
    // The error colour is derived from the palette's own window background.
    errorColours.setColor(QPalette::WindowText, SurfaceColours::errorText(errorColours.color(QPalette::Window)));
    error_->setPalette(errorColours);
    error_->setWordWrap(true);
    error_->hide();
    connect(text_, &QComboBox::editTextChanged, this, &PatternField::compile);
    for (QCheckBox *option : {matchCase_, wholeWord_, regularExpression_})
        connect(option, &QCheckBox::toggled, this, &PatternField::compile);
    // The box may already hold text when the signals are connected, so the first pattern is
    // compiled by hand.
    compile();
}

// The pattern is replaced before the signal goes out, so a listener calling pattern() gets the new
// one. An empty error text hides the label.
void PatternField::compile()
{
    pattern_ = SearchPattern({text_->currentText(), matchCase_->isChecked(), wholeWord_->isChecked(),
                              regularExpression_->isChecked()});
    error_->setText(pattern_.errorText());
    error_->setVisible(!error_->text().isEmpty());
    emit changed();
}

// Takes two rows: with row 0, the error lands in row 1, which the caller must leave free.
void PatternField::placeIn(QGridLayout *grid, int row)
{
    grid->addWidget(label_, row, 0);
    grid->addWidget(text_, row, 1);
    grid->addWidget(error_, row + 1, 1);
}

void PatternField::takeFocus()
{
    text_->setFocus();
    text_->lineEdit()->selectAll();
}
