#pragma once
// The Insert key switches an editing surface between inserting and
// overwriting what it types.

#include <QObject>

class RichTextBox;

class OverwriteMode : public QObject
{
    Q_OBJECT
public:
    explicit OverwriteMode(RichTextBox *box);

    bool isOn() const;

signals:
    void switched(bool overwrite);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RichTextBox *box_;
};
