#pragma once
// The marks of the markup model in the text: the tag the caret stands in
// and its partner, shaded; and the mistakes of the page in sight (a start
// tag whose end tag is missing, an end tag that closes nothing or an
// element of another name) underlined red with a Russian message, and
// marked in the line-number gutter. They follow every edit, caret move and
// scroll; only what is in sight is looked at, however long the page.

#include <QObject>
#include <QTimer>

class EditorHost;

class TagMarks : public QObject
{
    Q_OBJECT
public:
    TagMarks(EditorHost &host, QObject *parent);

private:
    void mark();

    EditorHost &host_;
    QTimer marking_;
};
