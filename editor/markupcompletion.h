#pragma once
// The completion list of the editing surface: after "<" the elements, after
// a space in a start tag its attributes not yet given, inside the quotes of
// an enumerated attribute its values, after "&" the character references,
// and on Ctrl+Space whatever fits the caret's place; each row with its
// Russian hint. Typing filters it, Enter or Tab puts the row in, Esc closes
// it. The list never takes the focus: the surface keeps the keys, so typing
// goes on as before.

#include "core/markup/markuphelp.h"

#include <QObject>

class DocumentMarkup;
class QTreeWidget;
class RichTextBox;

class MarkupCompletion : public QObject
{
    Q_OBJECT
public:
    MarkupCompletion(RichTextBox *box, DocumentMarkup &markup, QObject *parent = nullptr);

    // The list, shown while it is open.
    QTreeWidget *list() const { return list_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Opens, filters or closes the list for the caret's place; asked, in
    // text too, where it offers the elements.
    void follow(bool asked = false);
    void open(const MarkupHelp::Place &place, std::vector<MarkupHelp::Choice> choices);
    void filter();
    void close();
    void take();
    void place();
    int caret() const;

    RichTextBox *box_;
    DocumentMarkup &markup_;
    QTreeWidget *list_;
    MarkupHelp::Place place_;
    bool armed_ = false; // the key being typed may open the list
};
