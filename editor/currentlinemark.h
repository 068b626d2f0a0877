#pragma once
// Shades the line the caret stands in, across the surface's whole width, as
// a mark drawn over the text.

#include <QObject>

class RichTextBox;

class CurrentLineMark : public QObject
{
    Q_OBJECT
public:
    explicit CurrentLineMark(RichTextBox *box);

    void setShown(bool shown);

private:
    void follow();

    RichTextBox *box_;
    bool shown_ = false;
};
