#pragma once
// What to print: the page as the browser shows it, or the source with its
// line numbers and, while the tags are coloured, in their colours. Asked
// before printing, previewing and exporting; the last choice is offered
// again, in every window.

#include <QDialog>

class QCheckBox;
class QRadioButton;

class PrintChoice : public QDialog
{
    Q_OBJECT
public:
    // The dialog's title and its confirming button.
    struct Words {
        QString title;
        QString confirm;
    };
    // coloured: the source shows its tags coloured now.
    PrintChoice(const Words &words, bool coloured, QWidget *parent);

    bool source() const;
    bool colours() const;

    void accept() override;

private:
    void follow();

    bool coloured_;
    QRadioButton *page_;
    QRadioButton *source_;
    QCheckBox *colours_;
};
