#pragma once
// The choices of the "Вид" menu for one window's editing surface: line
// numbers, the caret's line shaded, word wrap, a fixed-width font and the
// zoom. Each is a setting: a choice made in one window shows in every
// window at once and holds for the next.

#include <QObject>

class CurrentLineMark;
class LineNumberArea;
class QMenu;
class RichTextBox;
class SourceFont;

class ViewSettings : public QObject
{
    Q_OBJECT
public:
    // Puts the entries into the menu and applies the remembered choices.
    ViewSettings(RichTextBox *box, QMenu *menu, QObject *parent);

private:
    void addSwitches(QMenu *menu);
    void addZoom(QMenu *menu);

    RichTextBox *box_;
    LineNumberArea *lineNumbers_;
    CurrentLineMark *currentLine_;
    SourceFont *font_;
};
