#pragma once
// A search compiled into one regular expression: plain text taken literally,
// a whole word bounded by anything but letters, digits and "_" of any script,
// "^" and "$" at the ends of CR LF and LF lines alike. No match begins or ends
// between the CR and the LF of a line break: such a match takes in the whole
// break.
//
// The text searched must be valid UTF-16 (SearchSubject gives it so).

#include "core/search/searchoptions.h"

#include <QRegularExpression>
#include <QStringView>

#include <optional>

struct TextMatch {
    qsizetype start = 0;
    qsizetype length = 0;
    QRegularExpressionMatch groups; // what the expression captured
    qsizetype end() const { return start + length; }
};

class SearchPattern
{
public:
    SearchPattern() = default;
    explicit SearchPattern(const SearchOptions &options);

    const SearchOptions &options() const { return options_; }
    // Something to look for, and an expression that compiled.
    bool isUsable() const { return !options_.text.isEmpty() && expression_.isValid(); }
    // For an invalid expression, in the program's language: what is wrong and
    // where (1-based); empty otherwise.
    QString errorText() const;
    // The 1-based position of the fault in the text; 0 when there is none.
    qsizetype errorPosition() const;
    const QRegularExpression &expression() const { return expression_; }

    // The first match that starts at or after from and ends by end.
    std::optional<TextMatch> find(QStringView text, qsizetype from, qsizetype end) const;
    // Where a scan goes on after a match: at its end, or one character on
    // from an empty one, never between CR and LF.
    static qsizetype continueAfter(QStringView text, const TextMatch &match);

private:
    SearchOptions options_;
    QRegularExpression expression_;
    qsizetype prefixLength_ = 0; // what the compiled pattern adds before the user's text
};
