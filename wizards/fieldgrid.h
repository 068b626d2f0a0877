#pragma once
// Lays out a wizard's settings frame: each field with its label beside it,
// check boxes and hints across both columns.

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QWidget;

class FieldGrid
{
public:
    explicit FieldGrid(QWidget *frame);

    QLineEdit *addText(const char *name, const QString &label, const QString &value = {});
    QComboBox *addCombo(const char *name, const QString &label, const QStringList &items,
                        bool editable);
    QCheckBox *addCheck(const char *name, const QString &caption, bool checked);
    void addHint(const QString &text);
    // Keeps the rows above together when the frame is taller than they need.
    void addStretch();

private:
    void addRow(const QString &label, QWidget *field);

    QWidget *frame_;
    QGridLayout *grid_;
    int rows_ = 0;
};
