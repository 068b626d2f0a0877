/*
 * Holds the table behind the palette's own buttons and works out what a press inserts.
 * paletteRows() gives each row either a finished snippet or a builder function, and piecesOf()
 * turns that content into a list of pieces. Snippets, those from resource files included, are
 * complete once the table is made, while builders wait for the press because they depend on a
 * dialog or on what a list shows then. The builders keep no state of their own: all they read
 * comes through the PressContext.
 */
#include "palette/palettetable.h"

#include "core/palette/palettesnippets.h"
#include "core/palette/resourcetext.h"
#include "dialogs/commondialog.h"
#include "dialogs/epcmdlg.h"

#include <QComboBox>

using namespace Qt::Literals::StringLiterals;

namespace {

// Takes the bare name, without folder or suffix: "bold" gives ":/palette/icons/bold.svg". The
// leading colon makes it a path into Qt's resources and not on the disk.
QString icon(const QString &name)
{
    return u":/palette/icons/"_s + name + u".svg"_s;
}

// A snippet kept as a text file, one line a line; the last has no line break.
QString snippetFile(const QString &name)
{
    // Runs while the table is being built, so the row holds the text itself and a press does not
    // read the file again.
    return crlfResourceText(u":/palette/snippets/"_s + name);
}

// The valued buttons. A cancelled dialog is no failure: the value that it
// still holds goes in. A dialog that reports an error abandons the press.
std::optional<QStringList> fontPieces(const PressContext &press)
{
    epCmDlg *dialog = press.dialogs.font;
    if (dialog->show(epCmDlg::Dialog::Font).error)
        return std::nullopt;
    // The size comes from the palette's own list and the dialog supplies just the font name. With
    // the list at its first item the size handed over is "1".
    return QStringList{PaletteSnippets::font(press.fontSize.currentText(), dialog->FontName())};
}

// Needs no dialog and cannot abandon the press: the plain list it returns becomes a filled
// optional inside PieceBuilder. The level is read at the press, so a change in the list counts
// from the next press on.
QStringList headingPieces(const PressContext &press)
{
    return {PaletteSnippets::heading(press.headingLevel.currentText())};
}

QStringList colourPieces(const PressContext &press)
{
    CommonDialog *dialog = press.dialogs.colour;
    // Must come before Color is read; the other way round, the tag would get the value held from
    // before this press.
    dialog->ShowColor();
    return {PaletteSnippets::colour(dialog->Color)};
}

QStringList picturePieces(const PressContext &press)
{
    CommonDialog *dialog = press.dialogs.picture;
    dialog->ShowOpen();
    // FileName is handed on unaltered, so how the path appears in the tag is settled in
    // PaletteSnippets::picture() and not here.
    return {PaletteSnippets::picture(dialog->FileName)};
}

} // namespace

// Tries the kinds of content in turn. Fixed text and pairs give exactly one piece, so none can
// come back just from a builder.
std::optional<QStringList> piecesOf(const PaletteRow &row, const PressContext &press)
{
    if (const auto *snippet = std::get_if<QString>(&row.content))
        return QStringList{*snippet};
    // Joins the texts without a mark for the caret: "<b>" and "</b>" become "<b></b>".
    // Palette::insertPieces() handles pairs before it calls here, so its presses do not reach this
    // line.
    if (const auto *around = std::get_if<TagPair>(&row.content))
        return QStringList{around->opening + around->closing};
    // A builder is what remains. One that holds no function throws std::bad_function_call, which
    // Palette::press() catches and reports like other errors.
    return std::get<PieceBuilder>(row.content)(press);
}

// The values follow the order of PaletteRow: index, panel, left, width, caption, icon, tooltip,
// content and, for a small button, the font. Row 20 thus stands on panel 5 from 120 to 1095 twips.
// Table order is not screen order: rows 34 and 35 stand to the right of rows 36 to 38.
std::vector<PaletteRow> paletteRows()
{
    // Each row has either a caption or an icon and leaves the other empty, since
    // Palette::createButton() shows the icon only when the caption is empty. Indices must differ,
    // because they are the keys of the palette's map and part of the button names.
    return {
        {0, 0, 120, 735, u"Font"_s, {}, u"Шрифт"_s, PieceBuilder(fontPieces)},
        {1, 0, 1680, 370, {}, icon(u"align-center"_s), u"По центру"_s,
         uR"(<div align="center"></div>)"_s},
        {2, 0, 2040, 370, {}, icon(u"align-left"_s), u"Слева"_s, uR"(<div align="left"></div>)"_s},
        {3, 0, 2400, 370, {}, icon(u"align-right"_s), u"Справа"_s,
         uR"(<div align="right"></div>)"_s},
        {4, 0, 2760, 370, {}, icon(u"align-justify"_s), u"По всей ширине"_s,
         uR"(<div style="text-align:justify;"></div>)"_s},
        {5, 0, 3240, 370, {}, icon(u"bold"_s), u"Жирный"_s, u"<b></b>"_s},
        {6, 0, 3600, 495, {}, icon(u"italic"_s), u"Курсив"_s, u"<i></i>"_s},
        {7, 0, 3960, 370, {}, icon(u"underline"_s), u"Подчеркнутый"_s, u"<u></u>"_s},
        {8, 0, 4320, 370, {}, icon(u"strikethrough"_s), u"Зачеркнутый"_s, u"<s></s>"_s},
        {9, 0, 4800, 370, {}, icon(u"paragraph"_s), u"Параграф"_s, uR"(<p class="text"></p>)"_s},
        {10, 0, 5160, 370, {}, icon(u"line-break"_s), u"Перенос строки"_s, u"<br>\r\n"_s},
        {11, 0, 5640, 370, {}, icon(u"list-unordered"_s), u"Создать неупорядоченный список"_s,
         u"<ul></ul>"_s},
        {12, 0, 6000, 370, {}, icon(u"list-ordered"_s),
         u"Создать упорядоченный список, где type может быть:A,a,I,i,1"_s,
         uR"(<ol type="1"></ol>)"_s},
        {13, 0, 6360, 370, {}, icon(u"list-item-square"_s),
         u"Добавить элемент списка квадратной формы"_s, u"<li type=square></li>"_s},
        {14, 0, 6720, 370, {}, icon(u"list-item"_s), u"Добавить элемент списка по умолчанию"_s,
         u"<li></li>"_s},
        {15, 0, 7200, 735, {}, icon(u"small-type"_s), u"Мелкий шрифт"_s, u"<small></small>"_s},
        {16, 0, 7920, 495, {}, icon(u"big-type"_s), u"Крупный шрифт"_s, u"<big></big>"_s},
        {17, 0, 8400, 495, {}, icon(u"subscript"_s), u"Занисить высоту буквы"_s, u"<sub></sub>"_s},
        {18, 0, 8880, 495, {}, icon(u"superscript"_s), u"Повысить высоту буквы"_s,
         u"<sup></sup>"_s},
        {19, 0, 9480, 255, u"H"_s, {}, u"Заголовок"_s, PieceBuilder(headingPieces),
         ButtonFont::SmallBold},
        {20, 5, 120, 975, u"Color"_s, {}, u"Цвет"_s, PieceBuilder(colourPieces)},
        {21, 1, 120, 975, u"Ссылка"_s, {}, u"Ссылка на че-нибудь"_s,
         uR"(<a href="http://">Название</a>)"_s},
        {22, 1, 1080, 975, u"Picture"_s, {}, u"Вставить картинку"_s, PieceBuilder(picturePieces)},
        {23, 1, 2280, 975, u"Space"_s, {}, u"Пробел"_s, u"&nbsp;"_s},
        {24, 1, 3240, 495, {}, icon(u"horizontal-rule"_s), u"Горизонтальная линия"_s, u"<hr>"_s},
        {25, 2, 120, 975, {}, icon(u"marquee"_s), u"Бегущая строка"_s, u"<marquee></marquee>"_s},
        {26, 2, 1080, 1215, u"ScrollBar"_s, {}, u"Модификация скроллбара"_s,
         snippetFile(u"scrollbar-style.html"_s)},
        {27, 3, 120, 1095, u"Таблица"_s, {}, u"Добавить таблицу"_s,
         u"<table border=\"1\">\r\n</table>"_s},
        {28, 3, 1320, 1095, u"Строка"_s, {}, u"Добавить строку"_s, u"<tr></tr>"_s},
        {29, 3, 2400, 1095, u"Столбец"_s, {}, u"Добавить столбец"_s, u"<td></td>"_s},
        {30, 4, 120, 1095, u"Форма"_s, {}, u"Форма"_s, snippetFile(u"mail-form.html"_s)},
        {31, 4, 1200, 1095, u"Input"_s, {}, u"Поле ввода"_s,
         uR"(<INPUT TYPE="" SIZE="" NAME="" VALUE="">)"_s},
        {32, 4, 2400, 1095, {}, icon(u"textarea"_s), u"Поле ввода нескольких строк"_s,
         uR"(<textarea name="" cols="" rows="" wrap="virtual"></textarea>)"_s},
        {33, 4, 3480, 375, {}, icon(u"radio"_s), u"Меню выбора"_s,
         uR"(<input type="radio" name="" value="" checked> )"_s},
        {34, 4, 7680, 1095, {}, icon(u"select"_s), u"Поле выбора из предлагаемого меню"_s,
         u"<SELECT NAME=\"\">\r\n\r\n</SELECT>"_s},
        {35, 4, 8760, 375, {}, icon(u"option"_s), u"Меню выбора (распологается внутри тэга select)"_s,
         u"<option>"_s},
        {36, 4, 3840, 1095, {}, icon(u"password"_s), u"Поле ввода пароля"_s,
         uR"(<input type="password" name="" width="">)"_s},
        {37, 4, 4920, 1335, {}, icon(u"reset"_s), u"Очистить все поля"_s,
         uR"(<input type="reset" value="">)"_s},
        {38, 4, 6240, 1335, {}, icon(u"submit"_s), u"Отправить информацию на сервер"_s,
         uR"(<input type="submit" value="">)"_s},
    };
}
