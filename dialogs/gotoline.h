#pragma once
// The small modal dialog that asks for the number of the line to go to.

#include <QDialog>

class QSpinBox;

class GoToLine : public QDialog
{
    Q_OBJECT
public:
    GoToLine(int currentLine, int lineCount, QWidget *parent);

    int line() const;

private:
    QSpinBox *number_;
};
