#pragma once
// The link audit of a site folder: every address of its pages and style
// sheets checked against the folder as the site's root, as a server on
// Linux would take it, and the fix where the right target is certain.

#include "core/document/document.h"
#include "core/site/backgroundjob.h"
#include "core/site/pagelinks.h"

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

struct LinkFinding {
    enum class Kind {
        Missing,       // no such file, or outside the site
        WrongCase,     // the file's name differs in letter case
        OtherCodePage, // Cyrillic percent-encoded in another code page than the name's
        NotEncoded,    // Cyrillic written as it is
        MissingAnchor, // no element with that id, no <a> with that name
        LocalPath,     // a path of this computer
    };
    QString file; // the page or style sheet, full path
    PageLink link;
    Kind kind = Kind::Missing;
    QString message; // in Russian
    // The address to write instead, as the file writes it; empty when the
    // right target is not certain.
    QString fix;
};

// A file of the site as it was read for the audit.
struct AuditedFile {
    QString path;
    FileIdentity identity; // of the file read; none for an open page's text
    bool open = false;     // the text was an open page's
    size_t textHash = 0;   // of the text read
    TextEncoding encoding = TextEncoding::Windows1251;
    PageLinks links;       // while it is audited
    QString failure;       // why it could not be read
};

class LinkAudit
{
public:
    struct Result {
        std::vector<AuditedFile> files;
        std::vector<LinkFinding> findings; // by file, then by place
        bool stopped = false;
    };

    // The texts of the pages open in the program's windows, by canonical
    // path: they are audited as they are there.
    using OpenTexts = QHash<QString, QString>;

    // Audits every page and style sheet under root; progress(done, total).
    static Result run(const BackgroundJob::Control &control, const QString &root, const OpenTexts &open,
                      const std::function<void(qsizetype done, qsizetype total)> &progress);
};
