#pragma once
// What a search looks for: the text and how it is compared.

#include <QString>

struct SearchOptions {
    QString text;
    bool matchCase = false;
    bool wholeWord = false;
    bool regularExpression = false;
    bool operator==(const SearchOptions &) const = default;
};
