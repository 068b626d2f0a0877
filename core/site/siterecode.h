#pragma once
// Converting the files of a site from the code page of their bytes into
// another: the text of each page, style sheet, script and server settings
// file kept, what declares the code page rewritten (<meta charset>, the
// http-equiv content, CSS @charset, AddDefaultCharset), a character the new
// code page cannot hold written as a character reference in a page, and a
// style sheet or script holding one left as it is. First a plan for every
// file, then its new bytes once it is still the file planned, written with
// a record to put it back from.

#include "core/document/document.h"
#include "core/site/recoderecord.h"
#include "core/site/sitefiles.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace SiteRecode {

struct Plan {
    enum class Verdict {
        Convert,    // its bytes change
        Unchanged,  // already so
        Stopped,    // a character the code page cannot hold, outside a page
        Unreadable, // or refused for another reason
    };
    QString path;
    SiteFileKind kind = SiteFileKind::Other;
    FileIdentity identity;
    DocumentFormat from;
    CodePageBasis basis = CodePageBasis::Assumed;
    // Read in this code page, not the one its bytes alone tell: a style
    // sheet's @charset, or the site's for a file that does not tell.
    std::optional<TextEncoding> readAs;
    TextEncoding to = TextEncoding::Utf8;
    Verdict verdict = Verdict::Unchanged;
    QStringList changes; // what changes, in Russian
    QString reason;      // why it is stopped or unreadable
};

// The files a site's code page is about, sorted.
QStringList filesOf(const QString &folder);
// What converting the file into the code page would do. A file whose
// bytes do not tell their code page is taken to be in the site's, when
// that is known.
Plan plan(const QString &path, TextEncoding to, std::optional<TextEncoding> site = std::nullopt);
// The code page most pages of the site tell by their declaration or their
// letters; none when none does.
std::optional<TextEncoding> siteCodePage(const std::vector<Plan> &plans);
// Whether the plan took the file's code page for the site's.
bool takesSiteCodePage(const Plan &plan);

struct Converted {
    QByteArray before;
    QByteArray after;
    QString failure; // the file changed since it was planned, or cannot be read
};
Converted convert(const Plan &plan);

// Writes a planned conversion through the normal save with its backup;
// the entry of the record that puts it back, and why it failed. The
// bytes from before are copied under the records' folder when the backup
// holds an older version.
struct Written {
    QString path;
    std::optional<RecodeRecord::Entry> entry;
    QString failure;
};
Written write(const Plan &plan, const QString &site, const QString &backupFolder, const QString &recordsFolder);

// Puts a file back from the record, once nobody has changed it since;
// returns why not.
std::optional<QString> restore(const RecodeRecord::Entry &entry, const QString &backupFolder);

} // namespace SiteRecode
