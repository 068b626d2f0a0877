/*
 * Turns audit findings into text replacements and saves a file with them applied, provided its
 * text is still the one audited.
 */
#include "core/site/linkfixes.h"

#include "core/document/filetext.h"
#include "core/document/runbackups.h"

#include <algorithm>

namespace LinkFixes {

std::vector<TextReplacement> replacementsOf(const std::vector<LinkFinding> &fixes)
{
    std::vector<TextReplacement> replacements;
    replacements.reserve(fixes.size());
    for (const LinkFinding &fix : fixes)
        replacements.push_back({fix.link.start, fix.link.length, fix.fix});
    // Findings may come in any order; the replacements leave here by rising position.
    std::sort(replacements.begin(), replacements.end(),
              [](const TextReplacement &a, const TextReplacement &b) { return a.position < b.position; });
    return replacements;
}

std::optional<QString> write(const AuditedFile &audited, const std::vector<LinkFinding> &fixes,
                             const QString &backupFolder)
{
    const FileText file = FileText::readToRewrite(audited.path);
    if (!file.failure.isEmpty())
        return file.failure;
    // The positions in the fixes count from the start of the audited text. In a changed text they
    // would overwrite the wrong characters, so nothing is written then.
    if (file.identity != audited.identity || qHash(file.text) != audited.textHash)
        return QStringLiteral("файл изменился после проверки; проверьте ссылки ещё раз");
    return RunBackups::save(audited.path, FileText::bytes(replaced(file.text, replacementsOf(fixes)), file.format), true, backupFolder);
}

} // namespace LinkFixes
