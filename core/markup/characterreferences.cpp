/*
 * Finds where a character reference ends by reading code units from the "&" onwards. Numeric
 * references are scanned digit by digit, named ones matched against the sorted vocabulary; the
 * rule for attribute values is applied last, to the name already found.
 */
#include "core/markup/characterreferences.h"

#include "core/html/htmlvocabulary.h"

#include <algorithm>

namespace {

bool isAsciiDigit(int c)
{
    return c >= '0' && c <= '9';
}

bool isAsciiAlphanumeric(int c)
{
    return isAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isHexDigit(int c)
{
    return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The length of the longest name the text from pos starts with, or 0.
int longestName(const TextParts &text, int pos)
{
    using Reference = HtmlVocabulary::Reference;
    const std::vector<Reference> &names = HtmlVocabulary::instance().references();
    auto first = names.begin();
    auto last = names.end();
    int longest = 0;
    // Each unit narrows [first, last) to the names that still match. With "not" and "notin;" in
    // the list, "notit" records 3 at the third unit, keeps "notin;" at "i", runs empty at "t" and
    // returns 3.
    for (std::size_t k = 0; first != last; ++k) {
        const int c = text.peek(pos + int(k));
        if (c == TextParts::end)
            break;
        // Names shorter than k + 1 sort first among those that share k units.
        const auto unitAt = [k](const Reference &r) {
            return qsizetype(k) < r.name.size() ? int(r.name.at(qsizetype(k)).unicode()) : -1;
        };
        // Halving works only because the vocabulary sorts names by code unit.
        first = std::partition_point(first, last, [&](const Reference &r) { return unitAt(r) < c; });
        last = std::partition_point(first, last, [&](const Reference &r) { return unitAt(r) == c; });
        if (first != last && first->name.size() == qsizetype(k) + 1)
            longest = int(k + 1);
    }
    return longest;
}

int numericEnd(const TextParts &text, int from, bool (*isDigit)(int))
{
    int end = from;
    while (isDigit(text.peek(end)))
        ++end;
    // Without a digit there is no reference, as in "&#;". A closing ";" is taken in when present
    // but not required.
    if (end == from)
        return -1;
    return text.peek(end) == ';' ? end + 1 : end;
}

} // namespace

int CharacterReferences::endOf(const TextParts &text, int amp, bool inAttribute)
{
    const int next = text.peek(amp + 1);
    if (next == '#') {
        // For "&#x3C;" at 0 the digits start at 3 and stop at 5, and the ";" makes the end 6.
        const int marker = text.peek(amp + 2);
        if (marker == 'x' || marker == 'X')
            return numericEnd(text, amp + 3, isHexDigit);
        return numericEnd(text, amp + 2, isAsciiDigit);
    }
    if (!isAsciiAlphanumeric(next))
        return -1;
    const int length = longestName(text, amp + 1);
    if (length == 0)
        return -1;
    const int end = amp + 1 + length;
    // In an attribute "&copy=2" matches "copy", then meets "=" and stays plain text; outside one,
    // the reference ends before the "=".
    if (inAttribute && text.at(end - 1) != u';') {
        const int after = text.peek(end);
        if (after == '=' || isAsciiAlphanumeric(after))
            return -1;
    }
    return end;
}
