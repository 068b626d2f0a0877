#pragma once
// One error or warning that Tidy found in a page, placed in the checked text.

#include <QString>

struct MarkupFinding {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Warning;
    int line = 1;     // from 1
    int column = 1;   // from 1, in characters of the line
    int position = 0; // in the checked text
    QString key;      // Tidy's name of the message
    QString message;  // in Russian where it is known
};
