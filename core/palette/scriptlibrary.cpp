#include "core/palette/scriptlibrary.h"

#include "core/palette/resourcetext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Both tables take their names from these constants, so a listed name and a matched one cannot
// differ. They must stay above the tables, which copy them during initialisation in file order.
const QString commentLink = u"Гиперссылка с коментарием"_s;
const QString runningComment = u"Гиперсслыка с бегущим коментарием"_s;
const QString chameleon = u"Кнопка хамелеон"_s;
const QString snow = u"Снег"_s;
const QString dropDownMenu = u"Горизонтальное выпадающее меню с подменю"_s;

const std::array<ScriptCategory, 4> categoryTable{{
    {u"Гиперссылки"_s, {commentLink, runningComment}},
    {u"Кнопки"_s, {chameleon}},
    {u"Графика"_s, {snow}},
    {u"Меню"_s, {dropDownMenu}},
}};

using ScriptLibrary::objectButton;
using ScriptLibrary::scriptButton;

// The nine tests, in the order they are made.
const std::array<ScriptEntry, 9> entryTable{{
    {commentLink, scriptButton, u"commentbox.html"_s},
    {chameleon, scriptButton, u"chameleon.html"_s},
    {runningComment, scriptButton, u"runningcomment.html"_s},
    {snow, scriptButton, u"snow.html"_s, ScriptNeed::SnowPicture},
    {dropDownMenu, scriptButton, u"menu.html"_s},
    {commentLink, objectButton, u"commentlink.html"_s},
    {chameleon, objectButton, u"chameleonbutton.html"_s},
    {runningComment, objectButton, u"runninglink.html"_s},
    {dropDownMenu, objectButton, u"menucolumn.html"_s, ScriptNeed::MenuColumn},
}};

// A data file holds its text with LF for CR LF and one line break more at
// its end, so a text ending in a line break is followed by an empty line.
QString dataFile(const QString &name)
{
    return crlfResourceText(u":/scripts/"_s + name);
}

// Lines holding only "@@" separate the pieces; without them each line, with
// its line break, is a piece.
QStringList splitPieces(const QString &text)
{
    const QString separator = u"@@\r\n"_s;
    QStringList lines;
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype brk = text.indexOf(u"\r\n"_s, from);
        // A last line without a break runs to the end of the text.
        const qsizetype end = brk < 0 ? text.size() : brk + 2;
        lines << text.mid(from, end - from);
        from = end;
    }
    // The separator includes its line break, so a final "@@" with none after it stays ordinary
    // text.
    if (!lines.contains(separator))
        return lines;
    // Starts with one empty piece to append to: "a", "@@", "b" give two pieces, and two separators
    // in a row give an empty one between them.
    QStringList pieces{QString()};
    for (const QString &line : lines) {
        if (line == separator)
            pieces << QString();
        else
            pieces.last() += line;
    }
    return pieces;
}

// None when the left edge leaves the 16-bit range.
std::optional<qint16> columnLeft(qint16 menu)
{
    const int left = int(menu) * 100;
    if (left > std::numeric_limits<qint16>::max() || left < std::numeric_limits<qint16>::min())
        return std::nullopt;
    return qint16(left);
}

} // namespace

namespace ScriptLibrary {

std::span<const ScriptCategory> categories()
{
    return categoryTable;
}

const ScriptCategory *category(const QString &name)
{
    for (const ScriptCategory &c : categoryTable) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

// Not each pair has an entry: snow has one for scriptButton but none for objectButton, which gives
// nullptr.
const ScriptEntry *match(const QString &type, int index)
{
    for (const ScriptEntry &entry : entryTable) {
        if (entry.type == type && entry.index == index)
            return &entry;
    }
    return nullptr;
}

std::optional<QStringList> pieces(const ScriptEntry &entry, qint16 menu)
{
    QStringList result = splitPieces(dataFile(entry.file));
    if (entry.need == ScriptNeed::MenuColumn) {
        const std::optional<qint16> columnAt = columnLeft(menu);
        if (!columnAt)
            return std::nullopt;
        const QString left = QString::number(*columnAt);
        const QString number = QString::number(menu);
        for (QString &piece : result)
            piece.replace(u"{N}"_s, number).replace(u"{L}"_s, left);
    }
    return result;
}

} // namespace ScriptLibrary

namespace SnowPicture {

QString copyNextTo(const QString &programPath, const QString &documentPath)
{
    // Joined without a separator, so programPath must end with "/".
    QFile source(programPath + u"Sneg.gif"_s);
    if (!source.open(QIODevice::ReadOnly))
        return source.fileName() + u": "_s + source.errorString();
    const QByteArray picture = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return source.fileName() + u": "_s + source.errorString();

    // Written whole or not at all, so a picture already there stays intact.
    QSaveFile target(QFileInfo(documentPath).absoluteDir().filePath(u"sneg.gif"_s));
    // commit() is reached only after a full write; otherwise the temporary file is dropped.
    if (!target.open(QIODevice::WriteOnly) || target.write(picture) != picture.size()
        || !target.commit())
        return target.fileName() + u": "_s + target.errorString();
    return {};
}

} // namespace SnowPicture
