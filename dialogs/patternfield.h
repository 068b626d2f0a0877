#pragma once
// The "Найти:" field of the search windows with its comparison options. It
// compiles what it holds and says at once, under the field, what is wrong
// with an invalid regular expression.

#include "core/search/searchpattern.h"

#include <QObject>

class HistoryBox;
class QCheckBox;
class QGridLayout;
class QLabel;
class QWidget;

class PatternField : public QObject
{
    Q_OBJECT
public:
    // The widgets are the window's children; the window lays them out.
    explicit PatternField(QWidget *window);

    HistoryBox *text() const { return text_; }
    QCheckBox *matchCase() const { return matchCase_; }
    QCheckBox *wholeWord() const { return wholeWord_; }
    QCheckBox *regularExpression() const { return regularExpression_; }

    const SearchPattern &pattern() const { return pattern_; }

    // Puts the "Найти:" label and the field in the grid's row, and the error
    // under the field.
    void placeIn(QGridLayout *grid, int row);
    // The field takes the focus, its text selected.
    void takeFocus();

signals:
    void changed();

private:
    void compile();

    HistoryBox *text_;
    QLabel *label_;
    QLabel *error_;
    QCheckBox *matchCase_;
    QCheckBox *wholeWord_;
    QCheckBox *regularExpression_;
    SearchPattern pattern_;
};
