#pragma once
// A page's alert, confirm and prompt as the program's dialogs. From the third
// dialog in a row on, the user may forbid the page any more of them, so that
// a page that asks in a loop can be stopped.

#include <QString>

class QWidget;

class PageDialogs
{
public:
    explicit PageDialogs(QWidget *parent) : parent_(parent) {}

    void alert(const QString &text);
    bool confirm(const QString &text);
    bool prompt(const QString &text, QString *value);

    // The user did something on the page: the next dialog starts a new row.
    void breakRow() { inRow_ = 0; }
    // The page of this path is shown; another page may show dialogs again.
    void pageShown(const QString &path);

    static constexpr int rowToOffer = 3;

private:
    // After each dialog shown: whether to forbid the next ones.
    void countDialog();

    QWidget *parent_;
    QString page_;
    int inRow_ = 0;
    bool forbidden_ = false;
};
