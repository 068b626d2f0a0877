/*
 * Audits the links of a site's pages and style sheets in two parallel passes. The first reads the
 * files and collects their links and anchors; the second resolves the links against the site index
 * and writes findings. The passes cannot be merged, because a link may point to an anchor in a
 * page read later. In the second pass a Checker takes one file, sorts each address by its form,
 * walks its path segment by segment and, when the target is found, checks the fragment. Workers
 * write to their own slots and keep walks in thread-local caches.
 */
#include "core/site/linkaudit.h"

#include "core/document/filetext.h"
#include "core/site/linkaddress.h"
#include "core/site/siteindex.h"
#include "core/site/sitefiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <atomic>

namespace {

// The folders of this computer a root-relative address may name by mistake.
constexpr QLatin1StringView machineFolders[] = {
    QLatin1StringView("/home/"), QLatin1StringView("/root/"),  QLatin1StringView("/Users/"),
    QLatin1StringView("/tmp/"),  QLatin1StringView("/media/"), QLatin1StringView("/mnt/"),
};

// The single-byte code pages a Cyrillic name may have been percent-encoded in.
constexpr TextEncoding cyrillicCodePages[] = {TextEncoding::Windows1251, TextEncoding::Koi8R, TextEncoding::Cp866,
                                              TextEncoding::Iso88595};

bool isSingleByte(TextEncoding encoding)
{
    return std::find(std::begin(cyrillicCodePages), std::end(cyrillicCodePages), encoding)
           != std::end(cyrillicCodePages);
}

bool beyondAscii(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; });
}

// The bytes of a written segment: its %XX as bytes, other characters as UTF-8.
QByteArray bytesOf(QStringView segment)
{
    return QByteArray::fromPercentEncoding(segment.toUtf8());
}

// True for a segment such as "%E0", ASCII as written but with bytes from 0x80 up once decoded.
// Characters typed unescaped do not count: bytesOf gives them as UTF-8, so their bytes say nothing
// about a code page.
bool escapesBeyondAscii(const QByteArray &bytes, QStringView segment)
{
    return !beyondAscii(segment) && std::any_of(bytes.begin(), bytes.end(), [](char b) { return uchar(b) >= 0x80; });
}

std::optional<QString> utf8Name(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end an error; otherwise the decoder would wait for
    // more bytes and report none.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString name = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return name;
}

QString inCodePage(const QByteArray &bytes, TextEncoding encoding)
{
    return DocumentCodec::decode(bytes, encoding)->text;
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// "C:\..." or "C:/...".
bool isDrivePath(QStringView address)
{
    return address.size() >= 3 && isAsciiLetter(address[0]) && address[1] == u':'
           && (address[2] == u'\\' || address[2] == u'/');
}

// "http:", "mailto:"...: a scheme of two letters or more, then a colon.
bool hasScheme(QStringView address)
{
    if (address.isEmpty() || !isAsciiLetter(address[0]))
        return false;
    for (qsizetype k = 1; k < address.size(); ++k) {
        const QChar c = address[k];
        if (c == u':')
            return k >= 2;
        if (!isAsciiLetter(c) && !c.isDigit() && c != u'+' && c != u'.' && c != u'-')
            return false;
    }
    return false;
}

// An address written into an attribute: what references must stand for.
QString forAttribute(QString address)
{
    // "&" goes first; the other way round the "&" of a fresh "&quot;" would be escaped again.
    return address.replace(u'&', QStringLiteral("&amp;")).replace(u'"', QStringLiteral("&quot;"));
}

// How one path was followed. A missing, ambiguous or outside result ends the walk early with
// target still empty, so those flags must be tested before target is used.
struct Walk {
    QString target;      // where the address leads
    QStringList written; // the segments as the fix writes them
    bool missing = false;
    bool outside = false;
    bool ambiguous = false;
    bool wrongCase = false;
    bool notEncoded = false;
    std::optional<TextEncoding> otherCodePage;
    QString missingPart; // the first name not found
};

// The walks of the addresses a thread has met in one audit, by folder and path.
struct Walks {
    quint64 audit = 0;
    QHash<QString, Walk> byAddress;
};

std::atomic<quint64> audits{0};

Walks &walksOf(quint64 audit)
{
    // Each thread has its own cache, so no lock is needed. Walks of an earlier audit are dropped,
    // because the site's files may have changed since.
    thread_local Walks walks;
    if (walks.audit != audit) {
        walks.byAddress.clear();
        walks.audit = audit;
    }
    return walks;
}

// Checks the links of one file. It keeps references to the index, the anchor lookup and the
// thread's walks, which must outlive it.
class Checker
{
public:
    Checker(const QString &file, TextEncoding encoding, const SiteIndex &site,
            const std::function<const QSet<QString> *(const QString &)> &anchorsOf, Walks &walks)
        : file_(file)
        , folder_(QFileInfo(file).absolutePath())
        , encoding_(encoding)
        , site_(site)
        , anchorsOf_(anchorsOf)
        , walks_(walks)
    {
    }

    // Sorts an address by its form and hands it to the matching check. Schemes other than "file:"
    // and addresses starting with "//" are passed over without a finding. The order counts: tested
    // later, "//host/a" would be taken for a path from the site's root.
    void check(const PageLink &link, std::vector<LinkFinding> &into)
    {
        const QString address = link.address;
        if (address.isEmpty())
            return;
        if (address.startsWith(u'#')) {
            checkAnchor(link, file_, address.sliced(1), into);
            return;
        }
        if (isDrivePath(address) || address.startsWith(QLatin1StringView("\\\\"))) {
            localPath(link, QString(address).replace(u'\\', u'/'), into);
            return;
        }
        if (hasScheme(address)) {
            if (address.startsWith(QLatin1StringView("file:"), Qt::CaseInsensitive))
                localPath(link, QUrl(address).toLocalFile(), into);
            return;
        }
        if (address.startsWith(QLatin1StringView("//")) || address.startsWith(QLatin1StringView("\\\\")))
            return;
        // The path ends at "?" or "#", whichever comes first: "a.html?x#b" gives the path "a.html"
        // and the tail "?x#b", which a fix carries over unchanged.
        const qsizetype tailAt = std::min(address.indexOf(u'?') < 0 ? address.size() : address.indexOf(u'?'),
                                          address.indexOf(u'#') < 0 ? address.size() : address.indexOf(u'#'));
        const QString path = address.first(tailAt);
        const QString tail = address.sliced(tailAt);
        if (path.startsWith(u'/') && isMachinePath(path)) {
            localPath(link, path, into);
            return;
        }
        walk(link, path, tail, into);
    }

private:
    bool isMachinePath(const QString &path) const
    {
        const QString resolved = site_.root() + QDir::cleanPath(path);
        // The site wins: when it has its own "/media/a.png", the address is not a local path, even
        // though it begins like a folder of this computer.
        if (QFileInfo::exists(resolved))
            return false;
        return std::any_of(std::begin(machineFolders), std::end(machineFolders),
                           [&path](QLatin1StringView folder) { return path.startsWith(folder); })
               || QFileInfo::exists(path);
    }

    // Takes one written segment in the folder; false when it leads nowhere.
    bool step(Walk &walk, const QString &segment, QString &folder) const
    {
        // Three readings are tried in turn: the exact UTF-8 name, the bytes in another code page,
        // then a name that differs only in case. The first that fits decides the flag and the
        // spelling kept for the fix.
        const QByteArray bytes = bytesOf(segment);
        const std::optional<QString> name = utf8Name(bytes);
        if (name && site_.exists(folder, *name)) {
            walk.notEncoded = walk.notEncoded || beyondAscii(segment);
            enter(walk, folder, *name, beyondAscii(segment) ? LinkAddress::encoded(*name) : segment);
            return true;
        }
        if (escapesBeyondAscii(bytes, segment)) {
            // The file's own encoding is tried first, as several code pages can read the same
            // bytes: 0xE0 is "а" in Windows-1251 and "Ю" in KOI8-R. The first reading that names
            // an existing entry wins.
            std::vector<TextEncoding> pages{encoding_};
            pages.insert(pages.end(), std::begin(cyrillicCodePages), std::end(cyrillicCodePages));
            for (const TextEncoding page : pages) {
                if (!isSingleByte(page))
                    continue;
                const QString other = inCodePage(bytes, page);
                if (site_.exists(folder, other)) {
                    walk.otherCodePage = page;
                    enter(walk, folder, other, LinkAddress::encoded(other));
                    return true;
                }
            }
        }
        const QStringList similar = site_.namesIgnoringCase(folder, name.value_or(QString()));
        // One near name is a mistake that can be mended; with several, such as "A.png" and "a.PNG"
        // for "a.png", no choice is made and the link gets no fix.
        if (similar.size() == 1) {
            walk.wrongCase = true;
            enter(walk, folder, similar.first(), beyondAscii(segment) || escapesBeyondAscii(bytes, segment)
                                                     ? LinkAddress::encoded(similar.first())
                                                     : similar.first());
            return true;
        }
        walk.ambiguous = similar.size() > 1;
        walk.missing = similar.isEmpty();
        walk.missingPart = name.value_or(segment);
        return false;
    }

    // Goes one level down and records the segment's spelling for the fix. After the last segment,
    // folder is the path of the file itself, which resolve takes as the target.
    static void enter(Walk &walk, QString &folder, const QString &name, const QString &written)
    {
        folder = folder + u'/' + name;
        walk.written << written;
    }

    // Pages of a folder name the same files again and again.
    Walk resolved(const QString &path) const
    {
        // A path from the root means the same on every page, so it is keyed by the root; any other
        // is keyed by the page's folder, where "a.html" may be a different file.
        const QString key = (path.startsWith(u'/') ? site_.root() : folder_) + u'\n' + path;
        if (const auto known = walks_.byAddress.constFind(key); known != walks_.byAddress.cend())
            return *known;
        return *walks_.byAddress.insert(key, resolve(path));
    }

    Walk resolve(const QString &path) const
    {
        Walk walk;
        QString folder = path.startsWith(u'/') ? site_.root() : folder_;
        const QStringList segments = QString(path).replace(u'\\', u'/').split(u'/');
        for (qsizetype k = 0; k < segments.size(); ++k) {
            const QString &segment = segments[k];
            if (segment.isEmpty() || segment == u'.') {
                // The first, empty segment of "/a/b" is left out because walk() puts the leading
                // "/" back itself. Others are kept, so "a/" or "a//b" comes back from join as it
                // was written.
                if (k > 0 || !path.startsWith(u'/'))
                    walk.written << segment;
                continue;
            }
            if (segment == QLatin1StringView("..")) {
                // Stops at the first step above the root, even if later segments would lead back
                // in, as "../site/a.html" might.
                if (folder == site_.root()) {
                    walk.outside = true;
                    return walk;
                }
                folder = QFileInfo(folder).absolutePath();
                walk.written << segment;
                continue;
            }
            if (!step(walk, segment, folder))
                return walk;
        }
        walk.target = folder;
        return walk;
    }

    void walk(const PageLink &link, const QString &path, const QString &tail, std::vector<LinkFinding> &into) const
    {
        // An address such as "?x#b" has no path and stays on the same page, so only its fragment
        // is checked.
        if (path.isEmpty()) {
            anchorIn(link, file_, tail, into);
            return;
        }
        const Walk walk = resolved(path);
        const QString shown = QDir::toNativeSeparators(path);
        if (walk.outside) {
            add(into, link, LinkFinding::Kind::Missing,
                QStringLiteral("Ссылка ведёт за пределы папки сайта: «%1»").arg(shown));
            return;
        }
        // missingPart is decoded when it is valid UTF-8, so the path is compared both as written
        // and as bytes. For "img/a.png" without a folder "img" the message also names "img".
        if (walk.missing) {
            // The name not found told when the path has more to it.
            const bool lastPart = path.endsWith(walk.missingPart) || bytesOf(path).endsWith(walk.missingPart.toUtf8());
            add(into, link, LinkFinding::Kind::Missing,
                lastPart ? QStringLiteral("Файл не найден: «%1»").arg(shown)
                         : QStringLiteral("Файл не найден: «%1» (нет «%2»)").arg(shown, walk.missingPart));
            return;
        }
        if (walk.ambiguous) {
            add(into, link, LinkFinding::Kind::WrongCase,
                QStringLiteral("Регистр букв не совпадает с именем файла, и таких файлов несколько: «%1»")
                    .arg(walk.missingPart));
            return;
        }
        if (!walk.wrongCase && !walk.otherCodePage && !walk.notEncoded) {
            anchorIn(link, walk.target, tail, into);
            return;
        }
        // For "/Img/a.html#b" and a folder named "img", written holds "img" and "a.html", and the
        // fix is "/img/a.html#b".
        const QString fixed = (path.startsWith(u'/') ? QStringLiteral("/") : QString()) + walk.written.join(u'/') + tail;
        const QString relative = QDir(site_.root()).relativeFilePath(walk.target);
        // Different segments may have set several flags. One finding is enough, because fixed
        // already holds the new spelling of each.
        if (walk.wrongCase) {
            add(into, link, LinkFinding::Kind::WrongCase,
                QStringLiteral("Регистр букв не совпадает с именем «%1»: на сервере Linux ссылка не откроется")
                    .arg(QDir::toNativeSeparators(relative)),
                fixed);
        } else if (walk.otherCodePage) {
            add(into, link, LinkFinding::Kind::OtherCodePage,
                QStringLiteral("Имя закодировано в %1, а файл «%2» назван в UTF-8")
                    .arg(DocumentCodec::encodingName(*walk.otherCodePage), QDir::toNativeSeparators(relative)),
                fixed);
        } else if (walk.notEncoded) {
            add(into, link, LinkFinding::Kind::NotEncoded,
                QStringLiteral("Русские буквы в адресе не закодированы: пишите %1").arg(fixed), fixed);
        }
        // Checked against the file that was found, so a link with a wrong name can also get a
        // finding for its anchor.
        anchorIn(link, walk.target, tail, into);
    }

    void anchorIn(const PageLink &link, const QString &page, const QString &tail, std::vector<LinkFinding> &into) const
    {
        const qsizetype hash = tail.indexOf(u'#');
        if (hash >= 0)
            checkAnchor(link, page, tail.sliced(hash + 1), into);
    }

    void checkAnchor(const PageLink &link, const QString &page, const QString &written,
                     std::vector<LinkFinding> &into) const
    {
        const QString anchor = QUrl::fromPercentEncoding(written.toUtf8());
        // An empty fragment and "top" lead to the page's top.
        if (anchor.isEmpty() || anchor.compare(QLatin1StringView("top"), Qt::CaseInsensitive) == 0)
            return;
        // Null for a target whose anchors are not known, such as a picture, a folder or a page
        // that could not be read; nothing is reported then. The comparison is exact in case.
        const QSet<QString> *anchors = anchorsOf_(page);
        if (!anchors || anchors->contains(anchor))
            return;
        add(into, link, LinkFinding::Kind::MissingAnchor,
            QStringLiteral("На странице «%1» нет метки «%2» (id или name)")
                .arg(QDir::toNativeSeparators(QDir(site_.root()).relativeFilePath(page)), anchor));
    }

    // An absolute path of this computer; made relative when it names a
    // file of the site for certain.
    void localPath(const PageLink &link, const QString &path, std::vector<LinkFinding> &into) const
    {
        // The finding is added either way; without a certain target it has no fix.
        const QString target = inSite(path);
        add(into, link, LinkFinding::Kind::LocalPath,
            QStringLiteral("Путь этого компьютера: на сервере ссылка не откроется"),
            target.isEmpty() ? QString() : LinkAddress::from(folder_, target));
    }

    // The file of the site a path of this computer names: under the root
    // itself, or after a folder of the root's name (a copy of the site
    // elsewhere, C:\Sites\site\...); none unless exactly one is found.
    QString inSite(const QString &path) const
    {
        const QString clean = QDir::cleanPath(QUrl::fromPercentEncoding(path.toUtf8()));
        const QString rootName = QFileInfo(site_.root()).fileName();
        const QStringList segments = clean.split(u'/', Qt::SkipEmptyParts);
        QStringList found;
        if (clean.startsWith(site_.root() + u'/'))
            found << clean;
        // With the root "/srv/site", the path "C:/Sites/site/img/a.png" has the root's name at k =
        // 2, and the candidate is "/srv/site/img/a.png".
        for (qsizetype k = 0; k + 1 < segments.size(); ++k) {
            if (segments[k].compare(rootName, Qt::CaseInsensitive) == 0) {
                const QString candidate = site_.root() + u'/' + segments.sliced(k + 1).join(u'/');
                // A path under the root is met twice, once above and once here by the root's name;
                // listed twice it would look ambiguous and lose its fix.
                if (!found.contains(candidate))
                    found << candidate;
            }
        }
        found.removeIf([this](const QString &candidate) {
            return !site_.exists(QFileInfo(candidate).absolutePath(), QFileInfo(candidate).fileName());
        });
        // Two existing candidates, as "site/site/a.html" can give, count as none: a guess could
        // point the link at the wrong file.
        return found.size() == 1 ? found.first() : QString();
    }

    void add(std::vector<LinkFinding> &into, const PageLink &link, LinkFinding::Kind kind, const QString &message,
             const QString &fix = {}) const
    {
        // Only an attribute needs references: "a?x=1&y=2" is written there as "a?x=1&amp;y=2",
        // while a link elsewhere keeps it plain.
        const QString written = fix.isEmpty() || !link.inAttribute() ? fix : forAttribute(fix);
        into.push_back({file_, link, kind, message, written});
    }

    QString file_;
    QString folder_;
    TextEncoding encoding_;
    const SiteIndex &site_;
    const std::function<const QSet<QString> *(const QString &)> &anchorsOf_;
    Walks &walks_;
};

// The text of an open document replaces that on disk; identity and encoding are set only when the
// file is read. A failed read returns with failure set and no links collected.
AuditedFile readFile(const QString &path, const LinkAudit::OpenTexts &open)
{
    AuditedFile audited;
    audited.path = path;
    const bool page = SiteFiles::kindOf(QFileInfo(path).fileName()) == SiteFileKind::Page;
    QString text;
    const auto openText = open.isEmpty() ? open.cend() : open.constFind(QFileInfo(path).canonicalFilePath());
    if (openText != open.cend()) {
        text = *openText;
        audited.open = true;
    } else {
        FileText file = FileText::read(path);
        if (!file.failure.isEmpty()) {
            audited.failure = file.failure;
            return audited;
        }
        audited.identity = file.identity;
        audited.encoding = file.format.encoding;
        text = std::move(file.text);
    }
    audited.textHash = qHash(text);
    audited.links = page ? PageLinks::ofPage(text) : PageLinks::ofStyleSheet(text);
    audited.links.countLines(text);
    return audited;
}

} // namespace

// Blocks the calling thread until both passes end, so it belongs inside a BackgroundJob. When
// stopped is set in the result, files and findings may be incomplete.
LinkAudit::Result LinkAudit::run(const BackgroundJob::Control &control, const QString &root, const OpenTexts &open,
                                 const std::function<void(qsizetype, qsizetype)> &progress)
{
    Result result;
    const SiteIndex site(root);
    QStringList paths;
    for (const QString &path : site.files()) {
        const SiteFileKind kind = SiteFiles::kindOf(QFileInfo(path).fileName());
        if (kind == SiteFileKind::Page || kind == SiteFileKind::StyleSheet)
            paths << path;
    }
    // Each file counts twice, once per pass: with 10 files the first pass reports up to 10 of 20,
    // the second goes on from there.
    const qsizetype total = paths.size() * 2;
    // Sized before the workers start: each item fills its own slot, and no slot moves.
    result.files.resize(std::size_t(paths.size()));
    BackgroundJob::forEach(
        control, paths.size(), QThread::idealThreadCount(),
        [&](qsizetype k) { result.files[std::size_t(k)] = readFile(paths[k], open); },
        [&](qsizetype done) { progress(done, total); });
    // Holds pointers into result.files, so the files must not move and their links must stay until
    // the second pass is over.
    QHash<QString, const QSet<QString> *> anchors;
    for (const AuditedFile &file : result.files) {
        if (file.failure.isEmpty() && SiteFiles::kindOf(QFileInfo(file.path).fileName()) == SiteFileKind::Page)
            anchors.insert(file.path, &file.links.anchors);
    }
    const std::function<const QSet<QString> *(const QString &)> anchorsOf = [&anchors](const QString &page) {
        return anchors.value(page, nullptr);
    };
    std::vector<std::vector<LinkFinding>> byFile(result.files.size());
    const quint64 audit = ++audits;
    BackgroundJob::forEach(
        control, paths.size(), QThread::idealThreadCount(),
        [&](qsizetype k) {
            const AuditedFile &file = result.files[std::size_t(k)];
            Checker checker(file.path, file.encoding, site, anchorsOf, walksOf(audit));
            for (const PageLink &link : file.links.links)
                checker.check(link, byFile[std::size_t(k)]);
        },
        [&](qsizetype done) { progress(paths.size() + done, total); });
    // Joined in file order, so the order of findings does not depend on which worker was faster.
    for (std::vector<LinkFinding> &findings : byFile)
        std::move(findings.begin(), findings.end(), std::back_inserter(result.findings));
    // The links are let go here, not where the result is shown.
    for (AuditedFile &file : result.files)
        file.links = {};
    result.stopped = control.stopRequested();
    return result;
}
