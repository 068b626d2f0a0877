#pragma once
// The bar above the editing surface while the file open is no text (a
// picture, a program): the text cannot be edited until the user asks to.

#include <QFrame>

class RichTextBox;

class NonTextBar : public QFrame
{
    Q_OBJECT
public:
    NonTextBar(RichTextBox *box, QWidget *parent);

    // Takes its strip from the top of the surface's area while shown;
    // returns what is left for the surface.
    QRect place(const QRect &area);

signals:
    void shownChanged();

private:
    void follow();
    void allowEditing();
    void setShown(bool shown);

    RichTextBox *box_;
};
