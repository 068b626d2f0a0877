#pragma once
// Puts the fixes of the link audit into a file's text: each fixed address
// written in place of the one the audit found, the rest left as it was.

#include "core/document/textreplacement.h"
#include "core/site/linkaudit.h"

#include <QString>

#include <vector>

namespace LinkFixes {

// The fixes of a text's links as its replacements, in order; they are the
// audit's findings of this text, with a fix each.
std::vector<TextReplacement> replacementsOf(const std::vector<LinkFinding> &fixes);
// Writes the fixes into a file that is not open, through the normal save
// with its backup, once it is still the file audited (backups are folder's
// for files whose own folder takes none). Returns why not.
std::optional<QString> write(const AuditedFile &audited, const std::vector<LinkFinding> &fixes,
                             const QString &backupFolder);

} // namespace LinkFixes
