#pragma once
// The modeless Find dialog: finds a text in the editing surface without
// regard to case and selects it there.

#include "core/search/textsearch.h"

#include <QDialog>
#include <QMessageBox>

class QLineEdit;
class RichTextBox;

class frmSearch : public QDialog
{
    Q_OBJECT
public:
    frmSearch(RichTextBox *surface, QWidget *owner);

    // Brings the owner's one Find dialog forward, opening it when it is closed.
    static void showOnce(RichTextBox *surface, QWidget *owner);
    // "Следующий" of the owner's Find dialog while it is open with a text;
    // false, and nothing done, otherwise.
    static bool findNextOnce(QWidget *owner);

    // Every way of closing ends here: the search text is dropped and the
    // editing surface takes the focus.
    void done(int result) override;

private:
    void findFrom(qint32 from, QMessageBox::Icon notFoundIcon);
    void findNext();

    RichTextBox *surface_;
    TextSearch search_;
    QLineEdit *text1_;
};
