#pragma once
// Runs HTML Tidy on a page held in memory: the errors and warnings it finds,
// and the page as Tidy cleans it up. Each call has a Tidy document of its
// own, so calls may run in any thread.

#include "core/checking/markupfinding.h"
#include "core/document/documentcodec.h"

#include <vector>

namespace TidyRunner {

// Errors and warnings in the order Tidy reports them. A line ends with LF,
// CR LF or a lone CR, as Tidy counts lines.
std::vector<MarkupFinding> check(const QString &text);
// The same of a text document's raw text, where each block break (U+2029)
// is a line break: positions are the text document's.
std::vector<MarkupFinding> checkRawText(QString rawText);

struct Cleaned {
    QString text;
    QString failure; // in Russian; empty when the text was cleaned
};
// The text as Tidy writes it back, lines ending with LF. It passes through
// the page's code page, so that the page's declaration of it stays and a
// character it lacks comes back as a reference.
Cleaned clean(const QString &text, TextEncoding encoding);

} // namespace TidyRunner
