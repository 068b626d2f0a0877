#pragma once
// What HTML says of the elements a page writer uses: which have no content,
// which hold raw text, whose end tag a page may leave out, which start tags
// close an open element, and where an end tag stops looking for its element.

#include <QtGlobal>

#include <array>
#include <string_view>

namespace HtmlElement {

enum Flag : quint32 {
    Void = 1u << 0,
    // The contents are text up to the element's end tag: RawText (no
    // references), RcData (references count), ScriptData (a script's rules),
    // PlainText (to the end of the page).
    RawText = 1u << 1,
    RcData = 1u << 2,
    ScriptData = 1u << 3,
    PlainText = 1u << 4,
    OptionalEnd = 1u << 5,
    // The elements HTML lists as special: where a list item looks no further.
    Special = 1u << 6,
    // A start tag that closes an open p.
    ClosesParagraph = 1u << 7,
    // Bounds of the scopes end tags look in.
    ScopeBound = 1u << 8,       // every scope
    ButtonScopeBound = 1u << 9, // also the scope p is looked for in
    ListScopeBound = 1u << 10,  // also the scope li is looked for in
    TableScopeBound = 1u << 11, // the scope of table parts; not in every scope
    // May stand in the head; any other start tag closes an open head.
    InHead = 1u << 12,
    Heading = 1u << 13,
    TablePart = 1u << 14, // table or a part of one: its end tag looks in table scope
    // b, i, a and the like: their end tag looks past special elements.
    Formatting = 1u << 15,
};

// What a start tag closes before it opens its element.
enum class Closes : quint8 {
    Nothing,
    ListItem,       // li: an open li
    DefinitionItem, // dt, dd: an open dt or dd
    Cell,           // td, th: an open cell
    Row,            // tr: an open row, or a cell
    Section,        // tbody, thead, tfoot: an open section, or a row or cell
    Option,         // option: an option on top
    OptionGroup,    // optgroup: an option, then an optgroup on top
    RubyBase,       // rb, rtc: rb, rt, rp, rtc on top
    RubyText,       // rt, rp: rb, rt, rp on top
    Same,           // a, button, nobr: an open element of the same name
    Head,           // body: an open head
};

struct Properties {
    std::u16string_view name;
    quint32 flags;
    Closes closes;
};

// In the order of their names; an element's index is its name's id.
inline constexpr std::array<Properties, 140> known{{
    {u"a", Formatting, Closes::Same},
    {u"abbr", 0, Closes::Nothing},
    {u"acronym", 0, Closes::Nothing},
    {u"address", Special | ClosesParagraph, Closes::Nothing},
    {u"applet", Special | ScopeBound, Closes::Nothing},
    {u"area", Void | Special, Closes::Nothing},
    {u"article", Special | ClosesParagraph, Closes::Nothing},
    {u"aside", Special | ClosesParagraph, Closes::Nothing},
    {u"audio", 0, Closes::Nothing},
    {u"b", Formatting, Closes::Nothing},
    {u"base", Void | Special | InHead, Closes::Nothing},
    {u"basefont", Void | Special | InHead, Closes::Nothing},
    {u"bdi", 0, Closes::Nothing},
    {u"bdo", 0, Closes::Nothing},
    {u"bgsound", Void | Special | InHead, Closes::Nothing},
    {u"big", Formatting, Closes::Nothing},
    {u"blink", 0, Closes::Nothing},
    {u"blockquote", Special | ClosesParagraph, Closes::Nothing},
    {u"body", OptionalEnd | Special, Closes::Head},
    {u"br", Void | Special, Closes::Nothing},
    {u"button", Special | ButtonScopeBound, Closes::Same},
    {u"canvas", 0, Closes::Nothing},
    {u"caption", OptionalEnd | Special | ScopeBound | TablePart, Closes::Nothing},
    {u"center", Special | ClosesParagraph, Closes::Nothing},
    {u"cite", 0, Closes::Nothing},
    {u"code", Formatting, Closes::Nothing},
    {u"col", Void | Special, Closes::Nothing},
    {u"colgroup", OptionalEnd | Special | TablePart, Closes::Nothing},
    {u"data", 0, Closes::Nothing},
    {u"datalist", 0, Closes::Nothing},
    {u"dd", OptionalEnd | Special | ClosesParagraph, Closes::DefinitionItem},
    {u"del", 0, Closes::Nothing},
    {u"details", Special | ClosesParagraph, Closes::Nothing},
    {u"dfn", 0, Closes::Nothing},
    {u"dialog", ClosesParagraph, Closes::Nothing},
    {u"dir", Special | ClosesParagraph, Closes::Nothing},
    {u"div", Special | ClosesParagraph, Closes::Nothing},
    {u"dl", Special | ClosesParagraph, Closes::Nothing},
    {u"dt", OptionalEnd | Special | ClosesParagraph, Closes::DefinitionItem},
    {u"em", Formatting, Closes::Nothing},
    {u"embed", Void | Special, Closes::Nothing},
    {u"fieldset", Special | ClosesParagraph, Closes::Nothing},
    {u"figcaption", Special | ClosesParagraph, Closes::Nothing},
    {u"figure", Special | ClosesParagraph, Closes::Nothing},
    {u"font", Formatting, Closes::Nothing},
    {u"footer", Special | ClosesParagraph, Closes::Nothing},
    {u"form", Special | ClosesParagraph, Closes::Nothing},
    {u"frame", Void | Special, Closes::Nothing},
    {u"frameset", Special, Closes::Nothing},
    {u"h1", Special | ClosesParagraph | Heading, Closes::Nothing},
    {u"h2", Special | ClosesParagraph | Heading, Closes::Nothing},
    {u"h3", Special | ClosesParagraph | Heading, Closes::Nothing},
    {u"h4", Special | ClosesParagraph | Heading, Closes::Nothing},
    {u"h5", Special | ClosesParagraph | Heading, Closes::Nothing},
    {u"h6", Special | ClosesParagraph | Heading, Closes::Nothing},
    {u"head", OptionalEnd | Special, Closes::Nothing},
    {u"header", Special | ClosesParagraph, Closes::Nothing},
    {u"hgroup", Special | ClosesParagraph, Closes::Nothing},
    {u"hr", Void | Special | ClosesParagraph, Closes::Nothing},
    {u"html", OptionalEnd | Special | ScopeBound | TableScopeBound, Closes::Nothing},
    {u"i", Formatting, Closes::Nothing},
    {u"iframe", RawText | Special, Closes::Nothing},
    {u"image", Void, Closes::Nothing},
    {u"img", Void | Special, Closes::Nothing},
    {u"input", Void | Special, Closes::Nothing},
    {u"ins", 0, Closes::Nothing},
    {u"isindex", Void, Closes::Nothing},
    {u"kbd", 0, Closes::Nothing},
    {u"keygen", Void | Special, Closes::Nothing},
    {u"label", 0, Closes::Nothing},
    {u"legend", 0, Closes::Nothing},
    {u"li", OptionalEnd | Special | ClosesParagraph, Closes::ListItem},
    {u"link", Void | Special | InHead, Closes::Nothing},
    {u"listing", Special | ClosesParagraph, Closes::Nothing},
    {u"main", Special | ClosesParagraph, Closes::Nothing},
    {u"map", 0, Closes::Nothing},
    {u"mark", 0, Closes::Nothing},
    {u"marquee", Special | ScopeBound, Closes::Nothing},
    {u"math", 0, Closes::Nothing},
    {u"menu", Special | ClosesParagraph, Closes::Nothing},
    {u"meta", Void | Special | InHead, Closes::Nothing},
    {u"meter", 0, Closes::Nothing},
    {u"nav", Special | ClosesParagraph, Closes::Nothing},
    {u"nobr", Formatting, Closes::Same},
    {u"noembed", RawText | Special, Closes::Nothing},
    {u"noframes", RawText | Special | InHead, Closes::Nothing},
    {u"noscript", RawText | Special | InHead, Closes::Nothing},
    {u"object", Special | ScopeBound, Closes::Nothing},
    {u"ol", Special | ClosesParagraph | ListScopeBound, Closes::Nothing},
    {u"optgroup", OptionalEnd, Closes::OptionGroup},
    {u"option", OptionalEnd, Closes::Option},
    {u"output", 0, Closes::Nothing},
    {u"p", OptionalEnd | Special | ClosesParagraph, Closes::Nothing},
    {u"param", Void | Special, Closes::Nothing},
    {u"picture", 0, Closes::Nothing},
    {u"plaintext", PlainText | Special | ClosesParagraph, Closes::Nothing},
    {u"pre", Special | ClosesParagraph, Closes::Nothing},
    {u"progress", 0, Closes::Nothing},
    {u"q", 0, Closes::Nothing},
    {u"rb", OptionalEnd, Closes::RubyBase},
    {u"rp", OptionalEnd, Closes::RubyText},
    {u"rt", OptionalEnd, Closes::RubyText},
    {u"rtc", OptionalEnd, Closes::RubyBase},
    {u"ruby", 0, Closes::Nothing},
    {u"s", Formatting, Closes::Nothing},
    {u"samp", 0, Closes::Nothing},
    {u"script", ScriptData | Special | InHead, Closes::Nothing},
    {u"search", Special | ClosesParagraph, Closes::Nothing},
    {u"section", Special | ClosesParagraph, Closes::Nothing},
    {u"select", Special, Closes::Nothing},
    {u"slot", 0, Closes::Nothing},
    {u"small", Formatting, Closes::Nothing},
    {u"source", Void | Special, Closes::Nothing},
    {u"span", 0, Closes::Nothing},
    {u"strike", Formatting, Closes::Nothing},
    {u"strong", Formatting, Closes::Nothing},
    {u"style", RawText | Special | InHead, Closes::Nothing},
    {u"sub", 0, Closes::Nothing},
    {u"summary", Special | ClosesParagraph, Closes::Nothing},
    {u"sup", 0, Closes::Nothing},
    {u"svg", 0, Closes::Nothing},
    {u"table", Special | ClosesParagraph | ScopeBound | TableScopeBound | TablePart, Closes::Nothing},
    {u"tbody", OptionalEnd | Special | TablePart, Closes::Section},
    {u"td", OptionalEnd | Special | ScopeBound | TablePart, Closes::Cell},
    {u"template", Special | ScopeBound | TableScopeBound | InHead, Closes::Nothing},
    {u"textarea", RcData | Special, Closes::Nothing},
    {u"tfoot", OptionalEnd | Special | TablePart, Closes::Section},
    {u"th", OptionalEnd | Special | ScopeBound | TablePart, Closes::Cell},
    {u"thead", OptionalEnd | Special | TablePart, Closes::Section},
    {u"time", 0, Closes::Nothing},
    {u"title", RcData | Special | InHead, Closes::Nothing},
    {u"tr", OptionalEnd | Special | TablePart, Closes::Row},
    {u"track", Void | Special, Closes::Nothing},
    {u"tt", Formatting, Closes::Nothing},
    {u"u", Formatting, Closes::Nothing},
    {u"ul", Special | ClosesParagraph | ListScopeBound, Closes::Nothing},
    {u"var", 0, Closes::Nothing},
    {u"video", 0, Closes::Nothing},
    {u"wbr", Void | Special, Closes::Nothing},
    {u"xmp", RawText | Special | ClosesParagraph, Closes::Nothing},
}};

// The index of a known element's name; known.size() for another name.
constexpr quint32 id(std::u16string_view name)
{
    quint32 k = 0;
    while (k < known.size() && known[k].name != name)
        ++k;
    return k;
}

} // namespace HtmlElement
