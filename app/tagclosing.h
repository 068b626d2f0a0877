#pragma once
// End tags as you type, while Правка → "Закрывать тэги" is on: the ">" of a
// start tag whose element needs an end tag puts that end tag after the
// caret, "</" is completed with the name of the innermost open element, and
// a start tag's new name goes to its end tag too, in the key's undo step.
// Only typed keys do it: the program's own insertions never do.
//
// Who types the end tag by hand anyway gets it once: the rest of an end tag
// typed on after "</" was completed, or in front of the same end tag, is
// taken as the twin of the one there, which goes once it is typed whole.

#include "core/markup/endtags.h"

#include <QObject>

class EditorHost;
class QAction;
class QKeyEvent;
class QMenu;
struct TextEdit;

class TagClosing : public QObject
{
    Q_OBJECT
public:
    TagClosing(EditorHost &host, QObject *parent);

    void attachTo(QMenu *menu);

private:
    // Before a key goes in: whether it is taken, as a key in a start tag's
    // name that its end tag's name follows; renameWith makes both edits.
    bool takesKey(const QKeyEvent *event);
    bool renameWith(const QKeyEvent *event);
    void keyTaken(const QKeyEvent *event);
    // Whether the key typed the next character of a twin of an end tag;
    // the twin is done once typed whole.
    bool typedTwin(const QString &typed, int caret);
    // Puts text in place of length characters at a text document position.
    void write(int position, int length, const QString &text);

    EditorHost &host_;
    bool on_ = true;
    // An end tag's rest, name and ">", being typed again at a position: the
    // characters typed of it so far, and whether its first copy stands
    // after it ("</" typed in front of it) or before it (the completion).
    struct Twin {
        QString rest;
        int at = -1; // where its next character is typed
        int typed = 0;
        bool firstAfter = false;
    };
    Twin twin_;
    // While a key left to the surface goes in: the edits it made.
    bool keyGoingIn_ = false;
    int keyEdits_ = 0;
    int editPos_ = 0;
    int editRemoved_ = 0;
    int editAdded_ = 0;
};
