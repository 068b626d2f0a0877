/*
 * A state machine that reads the text once, one UTF-16 unit at a time, with everything it must
 * remember held in State. Page text is tracked as one open run: enterText() opens it and
 * leaveText() reports and closes it. A place that meets a character it cannot use steps the index
 * back, so that the next place reads the same character. Reported positions count from the start
 * of the text passed in, not from where an earlier scan began.
 */
#include "core/checking/markupscanner.h"

#include <algorithm>

namespace {

using Place = MarkupScanner::State::Place;
using Raw = MarkupScanner::State::Raw;

// The start tags whose contents are not text, and the bit each has in
// State::names.
struct RawElement {
    Raw raw;
    std::u16string_view name;
    std::u16string_view endTag;
};
// The index in this table is the bit number, so script is 1 and style is 2. Names and end tags
// must be lower case, because scanned letters are lowered before they are compared.
constexpr RawElement rawElements[] = {
    {Raw::Script, u"script", u"</script"},
    {Raw::Style, u"style", u"</style"},
};

char16_t lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isNameCharacter(char16_t c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'-' || c == u':' || c == u'_' || c == u'.';
}

// The raw elements whose names still agree once letter number `index` is c.
quint8 stillNamed(quint8 names, quint8 index, char16_t c)
{
    // Bits are only ever cleared: after "s" both remain, and a following "t" leaves style alone. A
    // name longer than the element's loses its bit as well, as "scripts" does at index 6.
    for (std::size_t k = 0; k < std::size(rawElements); ++k) {
        const auto &name = rawElements[k].name;
        if (index >= name.size() || name[index] != lower(c))
            names &= quint8(~(1u << k));
    }
    return names;
}

Raw rawNamed(quint8 names, quint8 length)
{
    for (std::size_t k = 0; k < std::size(rawElements); ++k) {
        // The length test turns away a mere beginning: "scr" still has the script bit but is 3
        // letters long, not 6.
        if ((names & (1u << k)) && rawElements[k].name.size() == length)
            return rawElements[k].raw;
    }
    return Raw::None;
}

std::u16string_view endTagOf(Raw raw)
{
    // The argument must not be None, which has no entry to find. RawText is entered only with a
    // raw element set, so scan() keeps to this.
    return std::find_if(std::begin(rawElements), std::end(rawElements),
                        [raw](const RawElement &e) { return e.raw == raw; })
        ->endTag;
}

} // namespace

MarkupScanner::State MarkupScanner::scan(QStringView text, State state, const TextRun &textRun)
{
    // -1 means that no run is open.
    qsizetype runStart = state.place == Place::Text ? 0 : -1;
    const auto enterText = [&](qsizetype at) {
        state = {};
        runStart = at;
    };
    const auto leaveText = [&](qsizetype at) {
        // An empty run, as between two adjacent tags, is not reported.
        if (runStart >= 0 && at > runStart && textRun)
            textRun(runStart, at);
        runStart = -1;
    };
    // The meaning of count depends on the place, so it restarts at 0. The raw element is kept,
    // because it must last from the tag's name to its ">".
    const auto enter = [&](Place place) {
        state.place = place;
        state.count = 0;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        switch (state.place) {
        case Place::Text:
            if (c == u'<' || c == u'&') {
                leaveText(i);
                enter(c == u'<' ? Place::TagStart : Place::Reference);
            }
            break;
        case Place::Reference:
            if (isAsciiLetter(c) || isAsciiDigit(c) || c == u'#')
                break;
            // A reference ends with ";"; anything else is text again.
            if (c == u';') {
                enterText(i + 1);
            } else {
                // The character that breaks off a reference is itself read again as text, but the
                // letters before it are not: "AT&T x" yields the runs "AT" and " x".
                enterText(i);
                --i;
            }
            break;
        case Place::TagStart:
            if (isAsciiLetter(c)) {
                enter(Place::TagName);
                // The mask starts as 3, both elements possible, and the first letter narrows it.
                // It is set after enter(), which zeroes the count.
                state.names = stillNamed(quint8((1u << std::size(rawElements)) - 1), 0, c);
                state.count = 1;
            } else if (c == u'/' || c == u'?') {
                enter(Place::Tag);
            } else if (c == u'!') {
                enter(Place::Bang);
            } else {
                // A "<" that opens no tag is text.
                enterText(std::max<qsizetype>(i - 1, 0));
                --i;
            }
            break;
        case Place::TagName:
            if (isNameCharacter(c)) {
                state.names = stillNamed(state.names, state.count, c);
                // Held at 255 so that a very long name cannot wrap round to a small count.
                state.count = quint8(std::min(state.count + 1, 255));
                break;
            }
            state.raw = rawNamed(state.names, state.count);
            state.names = 0;
            enter(Place::Tag);
            --i;
            break;
        case Place::Bang:
        case Place::BangDash:
            if (c == u'-') {
                enter(state.place == Place::Bang ? Place::BangDash : Place::Comment);
            } else {
                // Declarations such as "<!DOCTYPE html>" are skipped like any tag, up to their
                // ">".
                enter(Place::Tag);
                --i;
            }
            break;
        case Place::Tag:
            if (c == u'>') {
                if (state.raw == Raw::None)
                    enterText(i + 1);
                else
                    enter(Place::RawText);
            } else if (c == u'"' || c == u'\'') {
                // A ">" inside quotes does not end the tag. The raw element stays set, so a script
                // tag with a quoted attribute still opens raw text.
                state.place = Place::Quoted;
                state.quote = c;
            }
            break;
        case Place::Quoted:
            if (c == state.quote) {
                state.place = Place::Tag;
                state.quote = 0;
            }
            break;
        case Place::Comment:
            // Dashes are counted up to 2 and any other character resets them, so "--->" ends a
            // comment but "->" does not.
            if (c == u'>' && state.count >= 2)
                enterText(i + 1);
            else
                state.count = c == u'-' ? quint8(std::min(state.count + 1, 2)) : 0;
            break;
        case Place::RawText: {
            const std::u16string_view endTag = endTagOf(state.raw);
            if (lower(c) == endTag[state.count]) {
                // Reaching the full length leaves this place at once, so the count is never an
                // index past the end tag. What remains up to ">" is read as an ordinary tag.
                if (++state.count == endTag.size()) {
                    state.raw = Raw::None;
                    enter(Place::Tag);
                }
            } else {
                // A "<" that breaks a match may begin the real end tag, as the second one does in
                // "<</script>".
                state.count = c == u'<' ? 1 : 0;
            }
            break;
        }
        }
    }
    // A run still open is reported up to the end even though the state stays Text. A word cut by
    // the end of the text therefore arrives as two runs in two scans.
    leaveText(text.size());
    return state;
}
