/*
 * Turns the name of a Tidy message and the list of its arguments into a Russian sentence. A static
 * array pairs message names with texts that hold numbered places, and on first use it is poured
 * into a hash that later calls only read. When the lookup finds the name, its text goes through a
 * one-pass substitution that puts the arguments in. When it misses, the caller gets an empty
 * optional and can fall back on another wording. Nothing compares a text with the arguments it
 * receives, so the numbers in the table have to follow Tidy's argument order.
 */
#include "core/checking/tidymessages.h"

#include <QHash>

namespace {

// A row holds only pointers to string literals, so the array allocates nothing. Rows may stand in
// any order, because they are read only to fill the hash.
struct Translation {
    // Has to equal the name passed to the lookup exactly, letter case included; a misspelt key is
    // never found, and its message silently stays untranslated.
    const char *key;
    // The number picks the argument, not its place in the sentence, so the word order is free:
    // BAD_ATTRIBUTE_VALUE_REPLACED names %3 before %2. Brackets written around a number, as in
    // </%1>, suit only an argument that comes as a bare name; one that brings its own brackets
    // would show them twice.
    const char *text;
};

// Tidy 5 writes element arguments with their brackets ("<img>", "</p>"),
// names of attributes and tags without them.
const Translation translations[] = {
    {"ADDED_MISSING_CHARSET", "в %1 добавлен недостающий <meta charset=...>"},
    {"ANCHOR_NOT_UNIQUE", "%1: якорь «%2» уже определён"},
    {"APOS_UNDEFINED", "именованная ссылка &apos; определена только в XML и XHTML"},
    {"ATTR_VALUE_NOT_LCASE", "%1: в XHTML значение атрибута «%2» пишется строчными буквами"},
    {"ATTRIBUTE_IS_NOT_ALLOWED", "%1: атрибут «is» не допускается у собственного тэга"},
    {"ATTRIBUTE_VALUE_REPLACED", "%1: у атрибута «%2» неверное значение «%3» заменено"},
    {"BACKSLASH_IN_URI", "%1: в адресе обратная косая черта; опечатка?"},
    {"BAD_ATTRIBUTE_VALUE_REPLACED", "%1: недопустимое значение «%3» атрибута «%2» заменено"},
    {"BAD_ATTRIBUTE_VALUE", "%1: у атрибута «%2» недопустимое значение «%3»"},
    {"BAD_CDATA_CONTENT", "здесь не допускается «</» с буквой за ним"},
    {"BAD_SUMMARY_HTML5", "атрибут summary элемента %1 в HTML5 устарел"},
    {"BAD_SURROGATE_LEAD", "младшая половина суррогатной пары U+%1 без старшей заменена на U+FFFD"},
    {"BAD_SURROGATE_PAIR", "суррогатная пара U+%1:U+%2 вне допустимых значений заменена на U+FFFD"},
    {"BAD_SURROGATE_TAIL", "старшая половина суррогатной пары U+%1 без младшей заменена на U+FFFD"},
    {"CANT_BE_NESTED", "%1 нельзя вкладывать друг в друга"},
    {"COERCE_TO_ENDTAG", "<%1>, вероятно, должен быть </%2>"},
    {"CONTENT_AFTER_BODY", "содержимое после конца body"},
    {"CUSTOM_TAG_DETECTED", "собственный тэг %1 будет считаться %2"},
    {"DISCARDING_UNEXPECTED", "лишний %1 отброшен"},
    {"DOCTYPE_AFTER_TAGS", "<!DOCTYPE> не может стоять после элементов"},
    {"DUPLICATE_FRAMESET", "повторный элемент frameset"},
    {"ELEMENT_NOT_EMPTY", "элемент %1 не пуст или не закрыт"},
    {"ELEMENT_VERS_MISMATCH_ERROR", "элемента %1 нет в %2"},
    {"ELEMENT_VERS_MISMATCH_WARN", "элемента %1 нет в %2"},
    {"ENCODING_MISMATCH", "указанная кодировка (%1) не совпадает с настоящей (%2)"},
    {"ESCAPED_ILLEGAL_URI", "%1: неправильный адрес экранирован"},
    {"FIXED_BACKSLASH", "%1: обратная косая черта в адресе заменена на прямую"},
    {"FOUND_STYLE_IN_BODY", "тэг <style> внутри <body>"},
    {"ID_NAME_MISMATCH", "%1: значения атрибутов id и name не совпадают"},
    {"ILLEGAL_NESTING", "%1 не следует вкладывать"},
    {"ILLEGAL_URI_CODEPOINT", "%1: недопустимые символы в адресе"},
    {"ILLEGAL_URI_REFERENCE", "%1: адрес экранирован неправильно"},
    {"INSERTING_AUTO_ATTRIBUTE", "%1: вставлен атрибут «%2» со значением «%3»"},
    {"INSERTING_TAG", "вставлен подразумеваемый <%1>"},
    {"INVALID_ATTRIBUTE", "%1: недопустимое имя атрибута «%2» (значение «%3»)"},
    {"INVALID_NCR", "%1: недопустимая числовая ссылка на символ %2"},
    {"INVALID_SGML_CHARS", "%1: недопустимый код символа %2"},
    {"INVALID_UTF8", "%1: недопустимые байты UTF-8 (код символа %2)"},
    {"INVALID_UTF16", "%1: недопустимая суррогатная пара UTF-16 (код символа %2)"},
    {"INVALID_XML_ID", "%1: атрибут name нельзя скопировать в id"},
    {"JOINING_ATTRIBUTE", "%1: значения повторного атрибута «%2» объединены"},
    {"MALFORMED_COMMENT", "соседние «-» в комментарии заменены на «=»"},
    {"MALFORMED_COMMENT_DROPPING", "возможный комментарий отброшен: не хватает дефиса"},
    {"MALFORMED_COMMENT_EOS", "документ кончился раньше комментария"},
    {"MALFORMED_COMMENT_WARN", "два дефиса подряд внутри комментария"},
    {"MALFORMED_DOCTYPE", "неправильный <!DOCTYPE> отброшен"},
    {"MISMATCHED_ATTRIBUTE_ERROR", "%1: атрибут «%2» не допускается в %3"},
    {"MISMATCHED_ATTRIBUTE_WARN", "%1: атрибут «%2» не допускается в %3"},
    {"MISSING_ATTR_VALUE", "%1: у атрибута «%2» нет значения"},
    {"MISSING_ATTRIBUTE", "%1: нет атрибута «%2»"},
    {"MISSING_DOCTYPE", "нет объявления <!DOCTYPE>"},
    {"MISSING_ENDTAG_BEFORE", "нет </%1> перед %2"},
    {"MISSING_ENDTAG_FOR", "нет </%1>"},
    {"MISSING_ENDTAG_OPTIONAL", "нет необязательного закрывающего тэга </%1>"},
    {"MISSING_IMAGEMAP", "%1: лучше взять карту изображения на стороне клиента"},
    {"MISSING_QUOTEMARK", "%1: у значения атрибута нет закрывающей кавычки"},
    {"MISSING_QUOTEMARK_OPEN", "значение атрибута «%1» не взято в кавычки"},
    {"MISSING_SEMICOLON_NCR", "числовая ссылка на символ «%1» не кончается на «;»"},
    {"MISSING_SEMICOLON", "ссылка «%1» не кончается на «;»"},
    {"MISSING_STARTTAG", "нет <%1>"},
    {"MISSING_TITLE_ELEMENT", "вставлен недостающий элемент title"},
    {"MOVED_STYLE_TO_HEAD", "тэг <style> перенесён в <head>"},
    {"NESTED_EMPHASIS", "вложенное выделение %1"},
    {"NESTED_QUOTATION", "элементы q вложены друг в друга; опечатка?"},
    {"NEWLINE_IN_URI", "%1: перевод строки в адресе отброшен"},
    {"NOFRAMES_CONTENT", "%1 не внутри элемента noframes"},
    {"NON_MATCHING_ENDTAG", "лишний </%1> заменён на </%2>"},
    {"OBSOLETE_ELEMENT", "устаревший элемент %1 заменён на %2"},
    {"PREVIOUS_LOCATION", "<%1> уже встречался раньше"},
    {"PROPRIETARY_ATTR_VALUE", "%1: нестандартное значение «%2» атрибута"},
    {"PROPRIETARY_ATTRIBUTE", "%1: неизвестный атрибут «%2»"},
    {"PROPRIETARY_ELEMENT", "%1 не входит в стандарт W3C"},
    {"REMOVED_HTML5", "элемента %1 больше нет в HTML5"},
    {"REPEATED_ATTRIBUTE", "%1: значение «%2» повторного атрибута «%3» отброшено"},
    {"REPLACING_ELEMENT", "%1 заменён на %2"},
    {"REPLACING_UNEX_ELEMENT", "лишний %1 заменён на %2"},
    {"SPACE_PRECEDING_XMLDECL", "пробелы перед объявлением XML убраны"},
    {"SUSPECTED_MISSING_QUOTE", "у значения атрибута, похоже, не хватает кавычки"},
    {"TAG_NOT_ALLOWED_IN", "%1 не допускается внутри <%2>"},
    {"TOO_MANY_ELEMENTS_IN", "слишком много элементов %1 в <%2>"},
    {"TOO_MANY_ELEMENTS", "слишком много элементов %1"},
    {"TRIM_EMPTY_ELEMENT", "пустой %1 убран"},
    {"UNESCAPED_AMPERSAND", "знак & без ссылки; его пишут как &amp;"},
    {"UNEXPECTED_END_OF_FILE_ATTR", "%1: документ кончился внутри атрибутов"},
    {"UNEXPECTED_END_OF_FILE", "документ кончился внутри %1"},
    {"UNEXPECTED_ENDTAG_ERR", "лишний </%1>"},
    {"UNEXPECTED_ENDTAG_IN", "лишний </%1> внутри <%2>"},
    {"UNEXPECTED_ENDTAG", "лишний </%1>"},
    {"UNEXPECTED_EQUALSIGN", "%1: лишний знак «=», ожидалось имя атрибута"},
    {"UNEXPECTED_GT", "%1: тэг не закрыт знаком «>»"},
    {"UNEXPECTED_QUOTEMARK", "%1: лишняя или повторная кавычка"},
    {"UNKNOWN_ELEMENT_LOOKS_CUSTOM", "неизвестный элемент %1"},
    {"UNKNOWN_ELEMENT", "неизвестный элемент %1"},
    {"UNKNOWN_ENTITY", "знак & без ссылки или неизвестная ссылка «%1»"},
    {"USING_BR_INPLACE_OF", "вместо %1 поставлен <br>"},
    {"VENDOR_SPECIFIC_CHARS", "%1: недопустимый код символа %2"},
    {"WHITE_IN_URI", "%1: пробел в адресе отброшен"},
    {"XML_DECLARATION_DETECTED", "найдено объявление XML"},
    {"XML_ID_SYNTAX", "%1: идентификатор «%2» записан по правилам XML"},
};

// Gives the rows as a hash, so that a lookup does not walk the whole array for each message. The
// reference stays valid until the program's static objects are destroyed.
const QHash<QString, QString> &table()
{
    // The language runs this initialiser once, even when several threads arrive together, and the
    // hash is const afterwards, so parallel checks can share it without a lock.
    static const QHash<QString, QString> byKey = [] {
        QHash<QString, QString> hash;
        // Inserting a key that is already there replaces its text, so of two rows with the same
        // key the later one would win. The keys are plain ASCII and can be read as Latin-1; the
        // texts are Cyrillic and must be decoded as UTF-8.
        for (const Translation &t : translations)
            hash.insert(QLatin1String(t.key), QString::fromUtf8(t.text));
        return hash;
    }();
    return byKey;
}

// Puts the arguments in one pass, so that a "%2" inside an argument stays.
QString withArguments(const QString &text, const QStringList &arguments)
{
    // With the text "%1: якорь «%2» уже определён" and the arguments "<a>" and "top", the result
    // is "<a>: якорь «top» уже определён".
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The digit after this character, or -1 at the end of the text or before a character that
        // is not a digit. Only one digit is read, so the places run from %1 to %9, and "%10" would
        // give the first argument followed by a 0. "%0" and a lone percent sign are copied as they
        // stand.
        const qsizetype n = i + 1 < text.size() ? text.at(i + 1).digitValue() : -1;
        if (text.at(i) == QLatin1Char('%') && n >= 1) {
            // Arguments are counted from 1 in the text and from 0 in the list. A number beyond the
            // list leaves nothing in its place, so a message that came with too few arguments
            // still reads as a sentence instead of showing "%3".
            out += n <= arguments.size() ? arguments.at(n - 1) : QString();
            // Steps over the digit; the loop itself steps over the percent sign.
            ++i;
        } else {
            out += text.at(i);
        }
    }
    return out;
}

} // namespace

// An empty optional means that the key is unknown, which differs from a known message with an
// empty text. Surplus arguments are ignored.
std::optional<QString> TidyMessages::russian(const QString &key, const QStringList &arguments)
{
    const auto found = table().constFind(key);
    if (found == table().cend())
        return std::nullopt;
    return withArguments(*found, arguments);
}
