#pragma once
// "Мои заготовки": the user's own snippets, each a name, its text and an
// optional key, listed, added, changed and removed. The list is taken when
// the dialog is confirmed, and only when every snippet has a name and every
// key is free: a key the window uses already, another snippet's key or a key
// without Ctrl or Alt (which would type) is refused with a message.

#include "core/palette/usersnippets.h"

#include <QDialog>
#include <QKeySequence>
#include <QList>

#include <functional>

class QKeySequenceEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class SnippetsDialog : public QDialog
{
    Q_OBJECT
public:
    // takenBy names what a key does in the window already; empty when it is free.
    SnippetsDialog(QList<UserSnippet> snippets, std::function<QString(const QKeySequence &)> takenBy,
                   QWidget *parent);

    const QList<UserSnippet> &snippets() const { return snippets_; }

    void accept() override;

private:
    void showSnippet(int row);
    void addSnippet();
    void removeSnippet();
    void nameEdited(const QString &name);
    void keyEdited();
    // Why the snippets cannot be taken, and the row at fault; empty when they can.
    QString refusal(int *row) const;
    QString keyRefusal(int row) const;

    QList<UserSnippet> snippets_;
    std::function<QString(const QKeySequence &)> takenBy_;
    QListWidget *list_;
    QLineEdit *name_;
    QPlainTextEdit *text_;
    QKeySequenceEdit *key_;
    QPushButton *remove_;
    bool showing_ = false; // the fields are being filled from a snippet
};
