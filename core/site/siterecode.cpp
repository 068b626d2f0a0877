/*
 * Plans, carries out and undoes the move of a site's text files to another code page. plan reads a
 * file, settles which code page its bytes are in, tries the change in memory and describes the
 * outcome without writing anything. convert repeats that reading and the same recoded step, and
 * write saves the result and returns the entry that restore needs later. siteCodePage works on
 * plans already made, so its answer can only serve a further round of plan calls. What one step
 * must know of an earlier one travels in the Plan or the Entry.
 */
#include "core/site/siterecode.h"

#include "core/document/charsetdeclaration.h"
#include "core/document/filetext.h"
#include "core/document/runbackups.h"
#include "core/site/pagelinks.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace {

struct Recoded {
    QString text;
    QStringList changes;
    // Counted for every kind of file, but only a page gets as far as turning them into references.
    qsizetype references = 0;
    std::optional<QChar> unheld; // the first character the code page cannot hold
    bool unheldInScript = false; // in a page's script or style, where a reference is no character
};

// The characters of the text the code page cannot hold: how many, and the
// first; whether one stands in one of the scripts' ranges.
void countUnheld(QStringView text, TextEncoding to, const std::vector<PageLinks::Range> &scripts, Recoded &recoded)
{
    if (to == TextEncoding::Utf8)
        return;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        if (c.unicode() < 0x80 || DocumentCodec::holds(to, c.unicode()))
            continue;
        const bool inScript = std::any_of(scripts.begin(), scripts.end(), [k](const PageLinks::Range &range) {
            return k >= range.first && k < range.second;
        });
        // The first character found is kept, except that the first one inside a script displaces
        // one outside. With one in a heading at 50 and one in a script at 200, the latter is
        // reported, as it is the one that stops the page.
        if (!recoded.unheld || (inScript && !recoded.unheldInScript)) {
            recoded.unheld = c;
            recoded.unheldInScript = inScript;
        }
        ++recoded.references;
        // A pair of surrogates is one character.
        if (c.isHighSurrogate() && k + 1 < text.size() && text[k + 1].isLowSurrogate())
            ++k;
    }
}

QString declarationChange(const QString &was, TextEncoding to)
{
    return QStringLiteral("объявление кодировки %1 → %2").arg(was, DocumentCodec::charsetName(to));
}

// Every declaration of the head gets the new name; a head with none gets one.
void redeclarePage(Recoded &recoded, TextEncoding to)
{
    const QString name = DocumentCodec::charsetName(to);
    qsizetype offset = 0;
    bool declared = false;
    while (const std::optional<CharsetDeclaration> found = CharsetDeclaration::find(QStringView(recoded.text).sliced(offset))) {
        // The search runs on the rest of the text, so its position counts from offset: found at 10
        // after an offset of 120 means 130 in the whole text.
        const qsizetype at = offset + found->position;
        declared = true;
        if (found->name != name) {
            recoded.changes << declarationChange(found->name, to);
            recoded.text.replace(at, found->length, name);
        }
        // On after the tag that holds it.
        const qsizetype tagEnd = recoded.text.indexOf(u'>', at);
        // Searched after the replacement and from the start of the name, so a new name of another
        // length does not upset the offset. With no closing bracket left there is nothing further
        // to search.
        if (tagEnd < 0)
            break;
        offset = tagEnd + 1;
    }
    if (declared)
        return;
    // With no place to insert, the page stays without a declaration and no change is listed.
    if (const std::optional<qsizetype> place = CharsetDeclaration::insertionPoint(recoded.text)) {
        recoded.text.insert(*place, CharsetDeclaration::element(to));
        recoded.changes << QStringLiteral("добавлено объявление кодировки %1").arg(name);
    }
}

// A style sheet's @charset "name";, at its very start or nowhere; the
// name is the first group.
QRegularExpressionMatch sheetCharset(const QString &text)
{
    static const QRegularExpression charset(QStringLiteral(R"(^\x{FEFF}?@charset\s+["']([^"']+)["'])"),
                                            QRegularExpression::CaseInsensitiveOption);
    return charset.match(text);
}

void redeclareStyleSheet(Recoded &recoded, TextEncoding to)
{
    const QRegularExpressionMatch match = sheetCharset(recoded.text);
    const QString name = DocumentCodec::charsetName(to);
    // Letter case is ignored, so a name that differs only in case stays as written. A sheet
    // without @charset is not given one.
    if (match.hasMatch() && match.captured(1).compare(name, Qt::CaseInsensitive) != 0) {
        recoded.changes << declarationChange(match.captured(1), to);
        recoded.text.replace(match.capturedStart(1), match.capturedLength(1), name);
    }
}

// AddDefaultCharset with a code page's name, on any line.
void redeclareServer(Recoded &recoded, TextEncoding to)
{
    static const QRegularExpression directive(QStringLiteral(R"(^[ \t]*AddDefaultCharset[ \t]+([^\s#]+))"),
                                              QRegularExpression::CaseInsensitiveOption
                                                  | QRegularExpression::MultilineOption);
    const QString name = DocumentCodec::charsetName(to);
    // From the end, so that the places before stay.
    QList<QRegularExpressionMatch> matches;
    for (auto it = directive.globalMatch(recoded.text); it.hasNext();)
        matches.prepend(it.next());
    for (const QRegularExpressionMatch &match : matches) {
        const QString was = match.captured(1);
        // A value that DocumentCodec knows no encoding for is left alone, as is one that already
        // names the target.
        if (!DocumentCodec::encodingOfCharset(was) || was.compare(name, Qt::CaseInsensitive) == 0)
            continue;
        // The matches come last to first, so prepending puts the list of changes back into the
        // order of the file.
        recoded.changes.prepend(QStringLiteral("AddDefaultCharset %1 → %2").arg(was, name));
        recoded.text.replace(match.capturedStart(1), match.capturedLength(1), name);
    }
}

Recoded recoded(QString text, SiteFileKind kind, TextEncoding to)
{
    Recoded result{std::move(text), {}, 0, std::nullopt};
    switch (kind) {
    case SiteFileKind::Page:
        redeclarePage(result, to);
        break;
    case SiteFileKind::StyleSheet:
        redeclareStyleSheet(result, to);
        break;
    case SiteFileKind::ServerSettings:
        redeclareServer(result, to);
        break;
    // The other kinds have no declaration to rewrite; their characters are still checked below.
    default:
        break;
    }
    // Taken from the text after its declaration was rewritten, since that can shift everything
    // behind it and the ranges must fit the text countUnheld walks through. For UTF-8 the page is
    // not parsed, as the count returns at once.
    const std::vector<PageLinks::Range> scripts =
        kind == SiteFileKind::Page && to != TextEncoding::Utf8 ? PageLinks::ofPage(result.text).scripts
                                                              : std::vector<PageLinks::Range>();
    countUnheld(result.text, to, scripts, result);
    return result;
}

// The byte order mark survives only when the code page stays the same: UTF-8 with a mark converted
// to UTF-8 keeps it, UTF-16 converted to UTF-8 loses it.
DocumentFormat formatIn(const DocumentFormat &from, TextEncoding to)
{
    DocumentFormat format = from;
    if (to != from.encoding) {
        format.encoding = to;
        format.byteOrderMark = false;
    }
    format.declarationDecides = false;
    return format;
}

bool beyondAscii(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; });
}

// The code page a style sheet's @charset names; none without one we write.
std::optional<TextEncoding> declaredBySheet(const QString &text)
{
    const QRegularExpressionMatch match = sheetCharset(text);
    return match.hasMatch() ? DocumentCodec::encodingOfCharset(match.captured(1)) : std::nullopt;
}

// The code page to read the file in instead of the one its bytes alone tell.
std::optional<TextEncoding> readingOf(const FileText &file, SiteFileKind kind, std::optional<TextEncoding> site)
{
    // Plain ASCII text gives no cause for another reading, and an encoding that needs a byte order
    // mark is not second-guessed.
    if (!beyondAscii(file.text) || DocumentCodec::needsByteOrderMark(file.format.encoding))
        return std::nullopt;
    if (kind == SiteFileKind::StyleSheet) {
        // A sheet's own declaration goes before the site's code page. When it agrees with the
        // bytes the answer is none, and the site's is not tried either.
        if (const std::optional<TextEncoding> declared = declaredBySheet(file.text))
            return declared == file.format.encoding ? std::nullopt : declared;
    }
    // Only an assumed code page gives way to the site's; one that was declared or detected stays.
    if (file.basis == CodePageBasis::Assumed && site && *site != file.format.encoding)
        return site;
    return std::nullopt;
}

QString codePageOf(const SiteRecode::Plan &plan)
{
    const QString name = DocumentCodec::encodingName(plan.from);
    if (SiteRecode::takesSiteCodePage(plan))
        return name + QStringLiteral(" (как у страниц сайта)");
    return plan.basis == CodePageBasis::Assumed ? name + QStringLiteral(" (принята: по байтам не ясно)") : name;
}

} // namespace

namespace SiteRecode {

QStringList filesOf(const QString &folder)
{
    return SiteFiles::list(folder, {SiteFileKind::Page, SiteFileKind::StyleSheet, SiteFileKind::Script,
                                    SiteFileKind::ServerSettings});
}

// Each page that tells its code page by itself has one vote; pages read in another one are left
// out, so the site's answer cannot confirm itself. Three pages in one code page and one in UTF-8
// give the former. In a tie the encoding that comes first in the map's order wins, as max_element
// keeps the first of equals.
std::optional<TextEncoding> siteCodePage(const std::vector<Plan> &plans)
{
    std::map<TextEncoding, int> told;
    for (const Plan &plan : plans) {
        if (plan.kind == SiteFileKind::Page && !plan.readAs
            && (plan.basis == CodePageBasis::Declaration || plan.basis == CodePageBasis::Detection))
            ++told[plan.from.encoding];
    }
    const auto most = std::max_element(told.begin(), told.end(),
                                       [](const auto &a, const auto &b) { return a.second < b.second; });
    return most == told.end() ? std::nullopt : std::optional(most->first);
}

bool takesSiteCodePage(const Plan &plan)
{
    return plan.readAs && plan.basis == CodePageBasis::Assumed;
}

Plan plan(const QString &path, TextEncoding to, std::optional<TextEncoding> site)
{
    Plan plan;
    plan.path = path;
    plan.kind = SiteFiles::kindOf(QFileInfo(path).fileName());
    plan.to = to;
    FileText file = FileText::readToRewrite(path);
    if (file.failure.isEmpty()) {
        // This stays the basis of the first reading even if the file is read again below;
        // takesSiteCodePage looks at it together with readAs.
        plan.basis = file.basis;
        plan.readAs = readingOf(file, plan.kind, site);
        // The second reading replaces the first entirely, so the identity and format stored below
        // belong to the text that is examined.
        if (plan.readAs)
            file = FileText::readToRewrite(path, plan.readAs);
    }
    plan.identity = file.identity;
    plan.from = file.format;
    if (!file.failure.isEmpty()) {
        plan.verdict = Plan::Verdict::Unreadable;
        plan.reason = file.failure;
        return plan;
    }
    if (file.format.binary) {
        plan.verdict = Plan::Verdict::Unreadable;
        plan.reason = QStringLiteral("в нём не текст");
        return plan;
    }
    const QString fromName = codePageOf(plan);
    // Worked out before the text is moved away below. ASCII text has the same bytes in the old
    // code page and the new, so no change of code page is listed for it; an encoding that needs a
    // byte order mark is the exception, as its bytes do differ.
    const bool ascii = std::all_of(file.text.cbegin(), file.text.cend(), [](QChar c) { return c.unicode() < 0x80; })
                       && !DocumentCodec::needsByteOrderMark(file.format.encoding);
    const Recoded result = recoded(std::move(file.text), plan.kind, to);
    // Only a page can carry a missing character as a reference, and not within its scripts or
    // styles. Three of them in a page's text still let it convert; a single one in a .js file or a
    // page's script stops the file.
    if (result.unheld && (plan.kind != SiteFileKind::Page || result.unheldInScript)) {
        plan.verdict = Plan::Verdict::Stopped;
        // The code is written in hexadecimal with at least four digits: the euro sign gives
        // U+20ac.
        plan.reason = QStringLiteral("в %1 нет знака «%2» (U+%3)%4")
                          .arg(DocumentCodec::encodingName(to), *result.unheld)
                          .arg(result.unheld->unicode(), 4, 16, QLatin1Char('0'))
                          .arg(result.unheldInScript ? QStringLiteral(", а в скрипте или стиле страницы ссылка &#…; "
                                                                      "не станет знаком")
                                                     : QString());
        return plan;
    }
    if (!ascii && plan.from.encoding != to)
        plan.changes << QStringLiteral("%1 → %2").arg(fromName, DocumentCodec::encodingName(to));
    if (plan.from.byteOrderMark && plan.from.encoding != to)
        plan.changes << QStringLiteral("без метки порядка байтов");
    plan.changes += result.changes;
    // Only pages come here with a count above zero; any other kind has returned as stopped.
    if (result.references > 0)
        plan.changes << QStringLiteral("знаков, которых нет в %1, станут ссылками &#…;: %2")
                            .arg(DocumentCodec::encodingName(to))
                            .arg(result.references);
    // The verdict rests on the list alone, so a new step that alters the bytes must add a line to
    // it, or the file counts as unchanged.
    plan.verdict = plan.changes.isEmpty() ? Plan::Verdict::Unchanged : Plan::Verdict::Convert;
    return plan;
}

// The plan's verdict is not looked at here, so choosing the plans to convert is up to the caller.
Converted convert(const Plan &plan)
{
    Converted converted;
    // Read with the plan's readAs, so the text is decoded the way it was when planned.
    FileText file = FileText::readToRewrite(plan.path, plan.readAs);
    if (!file.failure.isEmpty()) {
        converted.failure = file.failure;
        return converted;
    }
    if (file.identity != plan.identity) {
        converted.failure = QStringLiteral("файл изменился после просмотра изменений");
        return converted;
    }
    // Must come before the text is moved into recoded; these bytes are what the record's checksum
    // and its copy are made from.
    converted.before = FileText::bytes(file.text, file.format);
    const Recoded result = recoded(std::move(file.text), plan.kind, plan.to);
    converted.after = FileText::bytes(result.text, formatIn(file.format, plan.to));
    return converted;
}

Written write(const Plan &plan, const QString &site, const QString &backupFolder, const QString &recordsFolder)
{
    Written written{plan.path, std::nullopt, {}};
    const Converted converted = convert(plan);
    if (!converted.failure.isEmpty()) {
        written.failure = converted.failure;
        return written;
    }
    bool backedUp = false;
    if (std::optional<QString> failure = RunBackups::save(plan.path, converted.after, true, backupFolder, &backedUp)) {
        written.failure = *failure;
        return written;
    }
    // The identity is taken after the save, so it describes the file as converted; restore
    // compares against it.
    RecodeRecord::Entry entry{plan.path, RunBackups::backupPath(plan.path, backupFolder),
                              RecodeRecord::checksumOf(converted.before), FileIdentity::of(plan.path)};
    if (!backedUp) {
        // The backup holds the file from before this run: the bytes from
        // just before go with the record.
        QFile backup(entry.restoreFrom);
        // An existing backup serves as it is when it holds exactly the bytes from before;
        // otherwise the record gets a copy of its own.
        if (!backup.open(QIODevice::ReadOnly) || backup.readAll() != converted.before) {
            entry.restoreFrom = RecodeRecord::copyPath(recordsFolder, site, plan.path);
            QDir().mkpath(QFileInfo(entry.restoreFrom).absolutePath());
            QSaveFile copy(entry.restoreFrom);
            // By now the file itself is converted, so this failure means only that it cannot be
            // put back, and no entry is returned for it.
            if (!copy.open(QIODevice::WriteOnly) || copy.write(converted.before) != converted.before.size()
                || !copy.commit())
                written.failure = QStringLiteral("записан, но вернуть его не из чего: %1").arg(copy.errorString());
        }
    }
    if (written.failure.isEmpty())
        written.entry = std::move(entry);
    return written;
}

std::optional<QString> restore(const RecodeRecord::Entry &entry, const QString &backupFolder)
{
    // Checked first, so that edits made since the conversion are not overwritten.
    if (FileIdentity::of(entry.path) != entry.written)
        return QStringLiteral("файл изменился после перекодирования");
    QFile from(entry.restoreFrom);
    const QByteArray bytes = from.open(QIODevice::ReadOnly) ? from.readAll() : QByteArray();
    // The checksum alone would not do: a source that cannot be opened yields empty bytes, which
    // match the checksum of a file that was empty before. The error state tells the two apart.
    if (from.error() != QFileDevice::NoError || RecodeRecord::checksumOf(bytes) != entry.checksum)
        return QStringLiteral("его прежнего содержимого больше нет в «%1»").arg(QDir::toNativeSeparators(entry.restoreFrom));
    // What was converted can be made again: no backup of it.
    return RunBackups::save(entry.path, bytes, false, backupFolder);
}

} // namespace SiteRecode
