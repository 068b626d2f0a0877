#pragma once
// What the names of the markup mean, shown on the editing surface: the
// pointer resting on a tag's or an attribute's name shows its description
// and status, and the names HTML5 made obsolete get a dotted grey line.

#include <QObject>
#include <QTimer>

class DocumentMarkup;
class RichTextBox;

class MarkupHints : public QObject
{
    Q_OBJECT
public:
    MarkupHints(RichTextBox *box, DocumentMarkup &markup, QObject *parent = nullptr);

    // A pause after an edit or a scroll before the marks in sight are found again.
    static constexpr int markDelay = 150; // ms

private:
    void markObsolete();

    RichTextBox *box_;
    DocumentMarkup &markup_;
    QTimer marking_;
};
