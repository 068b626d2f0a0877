#pragma once
// Character references (&amp;, &#169;, &#x3C;) as the HTML tokenizer reads
// them; the named ones are those of the program's HTML vocabulary.

#include "core/markup/textparts.h"

namespace CharacterReferences {

// Where the reference that starts with the "&" at amp ends, or -1 when the
// "&" starts none and is plain text. In an attribute value an old name
// without ";" followed by "=" or a letter or digit is no reference.
int endOf(const TextParts &text, int amp, bool inAttribute);

// The references in [from, to) of an attribute value, as (start, end) pairs.
template <typename Found>
void forEachInValue(const TextParts &text, int from, int to, Found found)
{
    for (int at = text.find(u'&', from); at < to; at = text.find(u'&', at + 1)) {
        const int end = endOf(text, at, true);
        if (end > 0 && end <= to) {
            found(at, end);
            at = end - 1;
        }
    }
}

} // namespace CharacterReferences
