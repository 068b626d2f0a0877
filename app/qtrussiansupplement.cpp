/*
 * Answers translation requests from a small fixed table, searched from top to bottom by context
 * and source text together. A text not in the table gives a null string, on which Qt asks the next
 * installed translator.
 */
#include "app/qtrussiansupplement.h"

#include <cstring>

namespace {

// Plain pointers to literals let the whole table be constexpr; the Russian is decoded from UTF-8
// only when an entry is found.
struct Entry
{
    const char *context;
    const char *source;
    const char *translation;
};

// Only what Qt's own Russian lacks; the rest comes from Qt's translation.
constexpr Entry entries[] = {
    // The type column of the file dialogs.
    {"QAbstractFileIconProvider", "Folder", "Папка"},
    {"QAbstractFileIconProvider", "Drive", "Диск"},
    {"QAbstractFileIconProvider", "File", "Файл"},
    {"QAbstractFileIconProvider", "Shortcut", "Ярлык"},
    {"QAbstractFileIconProvider", "Unknown", "Неизвестный"},
    // Style names as the fonts spell them, shown in the font dialog.
    {"QFontDatabase", "Regular", "Обычный"},
    {"QFontDatabase", "Book", "Обычный"},
    {"QFontDatabase", "Roman", "Обычный"},
    {"QFontDatabase", "Bold Italic", "Полужирный курсив"},
    {"QFontDatabase", "Bold Oblique", "Полужирный наклонный"},
    {"QFontDatabase", "Light Italic", "Светлый курсив"},
    {"QFontDatabase", "Light Oblique", "Светлый наклонный"},
    {"QFontDatabase", "Medium Italic", "Средний курсив"},
    {"QFontDatabase", "SemiBold", "Полужирный"},
    {"QFontDatabase", "SemiBold Italic", "Полужирный курсив"},
    {"QFontDatabase", "ExtraLight", "Сверхсветлый"},
    {"QFontDatabase", "ExtraBold", "Жирный"},
    {"QFontDatabase", "Condensed", "Узкий"},
    {"QFontDatabase", "Condensed Bold", "Узкий полужирный"},
    {"QFontDatabase", "Condensed Oblique", "Узкий наклонный"},
    {"QFontDatabase", "Condensed Bold Oblique", "Узкий полужирный наклонный"},
    // The font dialog's effects.
    {"QFontDialog", "Stri&keout", "&Зачёркнутый"},
    {"QFontDialog", "&Underline", "&Подчёркнутый"},
};

} // namespace

// The disambiguation and the number are ignored, so an entry serves every use of its text within
// the context.
QString QtRussianSupplement::translate(const char *context, const char *sourceText,
                                       const char *, int) const
{
    if (!context || !sourceText)
        return {};
    for (const Entry &entry : entries) {
        // The match is exact, with case and the & of the access key: "Stri&keout" is found,
        // "Strikeout" is not. The context must match too, so "File" is translated for the file
        // icon provider alone.
        if (std::strcmp(entry.context, context) == 0 && std::strcmp(entry.source, sourceText) == 0)
            return QString::fromUtf8(entry.translation);
    }
    // Null rather than the source text, which Qt would take for a finished translation and so
    // never ask the others.
    return {};
}
