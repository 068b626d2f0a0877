#pragma once
// Tells a page's text from its markup: what lies outside tags, attribute
// values, comments, character references and the contents of <script> and
// <style>. A scan may stop anywhere and go on later from the state it
// stopped in.

#include <QStringView>

#include <functional>

class MarkupScanner
{
public:
    struct State {
        enum class Place : quint8 {
            Text,
            Reference, // after "&"
            TagStart,  // after "<"
            TagName,   // the name of a start tag
            Bang,      // after "<!"
            BangDash,  // after "<!-"
            Tag,       // the rest of a tag
            Quoted,    // an attribute value in quotes
            Comment,
            RawText,   // the contents of <script> or <style>
        };
        enum class Raw : quint8 { None, Script, Style };
        Place place = Place::Text;
        Raw raw = Raw::None; // Tag, Quoted: what the tag opens; RawText: what is open
        quint8 count = 0;    // TagName: letters read; Comment: dashes; RawText: end tag matched
        quint8 names = 0;    // TagName: which of script and style the name may still be
        char16_t quote = 0;  // Quoted: the quote that ends it
        bool operator==(const State &) const = default;
    };

    // Where the page's text runs, from and to, in the scanned text.
    using TextRun = std::function<void(qsizetype from, qsizetype to)>;

    // Scans text that starts in the given state, reporting its text runs;
    // returns the state at the end.
    static State scan(QStringView text, State state, const TextRun &textRun = {});
};
