#pragma once
// The tag palette: the Command6 control array and the lists Combo1 and
// Combo2, made from the palette table on the window's panels, and the one
// click handler that all of the array's buttons share.
//
// Further buttons join the array through addRows(): each row gets its button
// Command6(index) on the panel of its row, placed and styled like the
// palette's own, and its presses go through press() like theirs. The script
// library adds its rows 39 and 40 on panel 6 this way, after the palette is
// made; its builders return the pieces to insert, may show a message box and
// return none to abandon the press.
//
// A press: the row's pieces are built (dialogs and lists are read now), then
// inserted by AddText one by one as one undoable step. A dialog's refusal or
// a menu column past the last abandons the press silently: its builder
// returns none. An error thrown on the way is logged and reported as a
// failed insertion. A press that would insert one element holding only a
// placeholder ("<b></b>") while text is selected puts the selection between
// its tags instead and keeps it selected; so does a row of a pair of texts
// around the caret, which without a selection leaves the caret between them. Then, always, the closing step: the
// tags are coloured again and the editing surface gets the focus.

#include "palette/palettetable.h"

#include <QList>
#include <QObject>
#include <QRect>

#include <map>

class EditorHost;
class QComboBox;
class QFrame;
class QPushButton;

class Palette : public QObject
{
    Q_OBJECT
public:
    // The panels are the window's, by their tab index.
    Palette(EditorHost &host, const PaletteDialogs &dialogs, const QList<QFrame *> &panels,
            QObject *parent);

    // Adds buttons to the control array; an index may be added once.
    void addRows(std::vector<PaletteRow> rows);
    // Takes a button out of the array again; its index may be added anew.
    void removeRow(int index);

    // The click handler of Command6(index).
    void press(int index);

    QPushButton *button(int index) const;
    QComboBox *combo1() const { return combo1_; } // heading level
    QComboBox *combo2() const { return combo2_; } // font size

private:
    struct Entry {
        PaletteRow row;
        QPushButton *button;
    };

    QPushButton *createButton(const PaletteRow &row);
    QComboBox *createList(const char *name, int panel, QRect twips, const QString &toolTip,
                          int itemCount);
    void insertPieces(const PaletteRow &row);

    EditorHost &host_;
    PaletteDialogs dialogs_;
    QList<QFrame *> panels_;
    std::map<int, Entry> entries_;
    QComboBox *combo1_ = nullptr;
    QComboBox *combo2_ = nullptr;
};
