#pragma once
// The tag palette: the Command6 control array and the lists Combo1 and
// Combo2, made from the palette table on the main window's panels, and the
// one click handler that all of the array's buttons share.
//
// Further buttons join the array through addRows(): each row gets its button
// Command6(index) on form.panel(row.panel), placed and styled like the
// palette's own, and its presses go through press() like theirs. The script
// library adds its rows 39 and 40 on panel 6 this way, after the palette is
// made, e.g. `form.palette()->addRows(scriptLibraryRows(...))`; its builders
// return the pieces to insert, may show a message box and may throw to
// abandon the press.
//
// A press: the row's pieces are built (dialogs, lists and the main window are
// read now), then inserted by AddText one by one as one undoable step. Any
// exception from the builder or from AddText abandons the rest silently;
// what was inserted before it stays. Then, always, the closing step: the
// tags are coloured again and the editing surface gets the focus.

#include "palette/palettetable.h"

#include <QObject>
#include <QRect>

#include <map>

class Form1;
class QComboBox;
class QPushButton;

class Palette : public QObject
{
    Q_OBJECT
public:
    explicit Palette(Form1 &form);

    // Adds buttons to the control array; an index may be added once.
    void addRows(std::vector<PaletteRow> rows);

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

    Form1 &form_;
    std::map<int, Entry> entries_;
    QComboBox *combo1_ = nullptr;
    QComboBox *combo2_ = nullptr;
};
