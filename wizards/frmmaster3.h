#pragma once
// The table wizard: builds an empty table from six fields and inserts it at
// the main window's caret; a field that is not a number is pointed out first.

#include <QDialog>

#include <array>

class EditorHost;
class QComboBox;
class QLineEdit;
struct TableFieldError;
struct TableSettings;

class frmMaster3 : public QDialog
{
    Q_OBJECT
public:
    frmMaster3(EditorHost &host, QWidget *owner);

private:
    TableSettings settings() const;
    void showError(const TableFieldError &error);
    void insert();

    struct NumberField {
        QLineEdit *edit;
        QString label;
    };

    EditorHost &host_;
    QLineEdit *border_ = nullptr;
    QComboBox *align_ = nullptr;
    std::array<NumberField, 4> numberFields_{}; // by TableField
};
