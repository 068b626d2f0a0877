#include "wizards/frmmaster3.h"

#include "core/wizards/tablegenerator.h"
#include "editor/editorhost.h"
#include "wizards/fieldgrid.h"
#include "wizards/wizardsupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

frmMaster3::frmMaster3(EditorHost &host, QWidget *owner)
    : QDialog(owner)
    , host_(host)
{
    setObjectName(QStringLiteral("frmMaster3"));
    auto *frame = new QGroupBox(QStringLiteral("Свойства таблицы"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    FieldGrid grid(frame);
    auto addNumber = [&](TableField field, const char *name, const QString &label) {
        numberFields_[std::size_t(field)] = {grid.addText(name, label), label};
    };
    addNumber(TableField::Rows, "Text1", QStringLiteral("Количество строк"));
    addNumber(TableField::Columns, "Text2", QStringLiteral("Количество колонок"));
    align_ = grid.addCombo("Combo1", QStringLiteral("Выравнивание"),
                           {QStringLiteral("center"), QStringLiteral("left"), QStringLiteral("right")},
                           true);
    border_ = grid.addText("Text3", QStringLiteral("Толщина рамки"));
    addNumber(TableField::Height, "Text4", QStringLiteral("Высота таблицы (например 50 -значит 50%)"));
    addNumber(TableField::Width, "Text5", QStringLiteral("Длина таблицы (например 100- значит 100%)"));

    auto *layout = new QVBoxLayout;
    layout->addWidget(frame);
    const WizardButtons buttons = createWizardButtons(this);
    connect(buttons.insert, &QPushButton::clicked, this, &frmMaster3::insert);
    makeFixedSizeWizard(this, QStringLiteral("Мастер создания таблиц"), layout, buttons);

    align_->setCurrentText(QStringLiteral("center"));
}

TableSettings frmMaster3::settings() const
{
    auto text = [this](TableField field) { return numberFields_[std::size_t(field)].edit->text(); };
    TableSettings settings;
    settings.rows = text(TableField::Rows);
    settings.columns = text(TableField::Columns);
    settings.align = align_->currentText();
    settings.border = border_->text();
    settings.height = text(TableField::Height);
    settings.width = text(TableField::Width);
    return settings;
}

void frmMaster3::showError(const TableFieldError &error)
{
    const NumberField &field = numberFields_[std::size_t(error.field)];
    const QString message =
        error.maxCount > 0
            ? QStringLiteral("В поле \"%1\" должно быть число не больше %2.")
                  .arg(field.label)
                  .arg(error.maxCount)
            : QStringLiteral("В поле \"%1\" должно быть число.").arg(field.label);
    QMessageBox::warning(this, windowTitle(), message);
    // The message box is modal, so focus moves only after the user has closed it.
    field.edit->setFocus();
}

void frmMaster3::insert()
{
    const TableGeneration table = generateTable(settings());
    // Returning before accept keeps what was typed, ready for correction.
    if (table.error) {
        showError(*table.error);
        return;
    }
    insertPieces(host_, table.pieces);
    accept();
}
