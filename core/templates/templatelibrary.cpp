/*
 * Offers page templates from two sources, a fixed table and a folder of .html files, and turns a
 * chosen one into the document a new page starts with. The folder is read afresh on each listing,
 * so a user's template is identified by its file name alone. save() and rename() assert that
 * refusal() accepted the new name, so callers ask it first. Those two and remove() emit changed()
 * only once the files have really changed.
 */
#include "core/templates/templatelibrary.h"

#include "core/document/filefailure.h"
#include "core/document/filesaver.h"
#include "core/palette/resourcetext.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

struct ProgramTemplate {
    QString name;
    QString resource; // empty: the startup document
    TextEncoding encoding;
};

const std::array<ProgramTemplate, 4> &programTemplates()
{
    static const std::array<ProgramTemplate, 4> pages{{
        {u"Страница 1251"_s, {}, TextEncoding::Windows1251},
        {u"HTML5"_s, u"html5.html"_s, TextEncoding::Utf8},
        {u"Со стилями"_s, u"styles.html"_s, TextEncoding::Utf8},
        {u"Две колонки"_s, u"two-columns.html"_s, TextEncoding::Utf8},
    }};
    return pages;
}

// Ignores case, so "html5" finds "HTML5" and refusal() turns down both spellings. The pointer is
// into a static array and stays valid.
const ProgramTemplate *programTemplate(const QString &name)
{
    const auto &pages = programTemplates();
    const auto found = std::ranges::find_if(pages, [&name](const ProgramTemplate &page) {
        return page.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    return found == pages.end() ? nullptr : &*found;
}

constexpr qsizetype longestName = 100;
const QString suffix = u".html"_s;

StartDocument programDocument(const ProgramTemplate &page)
{
    if (page.resource.isEmpty())
        return StartupDocument::start();
    const QString text = crlfResourceText(u":/templates/"_s + page.resource);
    DocumentFormat format;
    format.encoding = page.encoding;
    return {text, format, TemplateLibrary::caretIn(text)};
}

} // namespace

TemplateLibrary::TemplateLibrary(const QString &folder, QObject *parent)
    : QObject(parent)
    , folder_(folder)
{
}

QString TemplateLibrary::fileOf(const QString &name) const
{
    return folder_ + u'/' + name + suffix;
}

QList<PageTemplate> TemplateLibrary::templates() const
{
    QList<PageTemplate> all;
    for (const ProgramTemplate &page : programTemplates())
        all.append({page.name, false});
    QStringList own;
    // Dropping the suffix gives the name that fileOf() turns back into the path: "a.html" is
    // listed as "a". A folder not made yet gives no entries.
    for (const QFileInfo &file : QDir(folder_).entryInfoList({u"*"_s + suffix}, QDir::Files))
        own << file.fileName().chopped(suffix.size());
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::ranges::sort(own, collator);
    for (const QString &name : std::as_const(own))
        all.append({name, true});
    return all;
}

bool TemplateLibrary::hasOwn(const QString &name) const
{
    return QFileInfo(fileOf(name)).isFile();
}

std::optional<StartDocument> TemplateLibrary::document(const PageTemplate &page, QString *failure) const
{
    if (!page.own) {
        const ProgramTemplate *program = programTemplate(page.name);
        Q_ASSERT_X(program, "TemplateLibrary::document", "no such template of the program");
        return programDocument(*program);
    }
    const QString path = fileOf(page.name);
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // One check serves both steps, since a failed open and a failed read each leave their error in
    // the file.
    if (file.error() != QFileDevice::NoError) {
        *failure = FileFailure::reason(FileFailure::Action::Read, path, file.error());
        return std::nullopt;
    }
    DecodedDocument decoded = DocumentCodec::decode(bytes);
    // The line break that writing the file added is not the document's.
    QString &text = decoded.text;
    // Takes off one break at most, CR LF counting as one: "a\r\n\r\n" becomes "a\r\n". The caret
    // is sought after this, so it cannot lie beyond the shortened text.
    if (text.endsWith(u"\r\n"_s))
        text.chop(2);
    else if (DocumentCodec::endsWithLineBreak(text))
        text.chop(1);
    return StartDocument{text, decoded.format, caretIn(text)};
}

QString TemplateLibrary::refusal(const QString &name) const
{
    // A slash in a name would make fileOf() point into another folder.
    static const QRegularExpression forbidden(u"[/\\\\\\x00-\\x1f\\x7f]"_s);
    if (name.trimmed().isEmpty())
        return u"Название шаблона не может быть пустым."_s;
    if (name != name.trimmed())
        return u"Название шаблона не может начинаться или кончаться пробелом."_s;
    if (name.size() > longestName)
        return u"Название шаблона не может быть длиннее %1 знаков."_s.arg(longestName);
    // QDir leaves out hidden files unless asked, and on Unix a leading dot hides one: such a
    // template would be saved but not listed.
    if (name.startsWith(u'.'))
        return u"Название шаблона не может начинаться с точки."_s;
    if (name.contains(forbidden))
        return u"В названии шаблона не может быть знаков / и \\."_s;
    if (programTemplate(name))
        return u"Так называется шаблон программы: выберите другое название."_s;
    return {};
}

std::optional<QString> TemplateLibrary::save(const QString &name, const QByteArray &bytes)
{
    Q_ASSERT(refusal(name).isEmpty());
    if (!QDir().mkpath(folder_))
        return u"не удалось создать папку %1"_s.arg(QDir::toNativeSeparators(folder_));
    if (std::optional<QString> failure = FileSaver({false, {}}).save(fileOf(name), bytes))
        return failure;
    emit changed();
    return std::nullopt;
}

// Names that differ only in case may mean one file: where the file system ignores case,
// hasOwn("Page") is true for "page.html", and removing the target would delete the very template
// being renamed. Other targets are removed first because QFile::rename does not overwrite.
std::optional<QString> TemplateLibrary::rename(const QString &name, const QString &newName)
{
    Q_ASSERT(refusal(newName).isEmpty());
    if (name == newName)
        return std::nullopt;
    // Another file of that name would be replaced: the caller asks first.
    if (hasOwn(newName) && name.compare(newName, Qt::CaseInsensitive) != 0
        && !QFile::remove(fileOf(newName)))
        return u"не удалось заменить шаблон «%1»"_s.arg(newName);
    QFile file(fileOf(name));
    if (!file.rename(fileOf(newName)))
        return file.errorString();
    emit changed();
    return std::nullopt;
}

std::optional<QString> TemplateLibrary::remove(const QString &name)
{
    QFile file(fileOf(name));
    if (!file.remove())
        return file.errorString();
    emit changed();
    return std::nullopt;
}

qint32 TemplateLibrary::caretIn(const QString &text)
{
    static const QRegularExpression bodyTag(u"<body\\b[^>]*>"_s, QRegularExpression::CaseInsensitiveOption);
    // A lone CR is a break of its own; the CR of a CR LF is not.
    static const QRegularExpression lineEnd(u"\\r\\n|\\n|\\r(?!\\n)"_s);
    // The lookahead wants a second break or the end, so the match ends where the empty line
    // begins: at 8 in "<body>\r\n\r\n". Without (?!\n) the CR of a single CR LF would match with
    // its own LF as the second break. A line of blanks is not empty here.
    static const QRegularExpression emptyLine(u"(?:\\r\\n|\\n|\\r(?!\\n))(?=[\\r\\n]|$)"_s);
    const QRegularExpressionMatch body = bodyTag.match(text);
    if (!body.hasMatch())
        return 0;
    const QRegularExpressionMatch empty = emptyLine.match(text, body.capturedEnd());
    if (empty.hasMatch())
        return qint32(empty.capturedEnd());
    const QRegularExpressionMatch next = lineEnd.match(text, body.capturedEnd());
    return qint32(next.hasMatch() ? next.capturedEnd() : body.capturedEnd());
}
