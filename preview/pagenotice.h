#pragma once
// A line above the page that tells what became of it, with one button that
// does something about it.

#include <QFrame>

class QLabel;
class QPushButton;

class PageNotice : public QFrame
{
public:
    PageNotice(const QString &buttonText, QWidget *parent);

    // Shown with this text until hidden.
    void tell(const QString &text, const QString &details = {});
    QPushButton *button() const { return button_; }

private:
    QLabel *text_;
    QPushButton *button_;
};
