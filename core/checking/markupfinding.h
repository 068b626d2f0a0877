#pragma once
// One error or warning that Tidy found in a page, placed in the checked text.

#include <QString>
#include <QStringList>

struct MarkupFinding {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Warning;
    int line = 1;     // from 1
    int column = 1;   // from 1, in characters of the line
    int position = 0; // in the checked text
    int length = 1;   // of what it is about: the tag or reference there, or a character
    QString key;      // Tidy's name of the message
    QStringList arguments; // the names and values Tidy puts into its message
    QString message;  // in Russian where it is known
};
