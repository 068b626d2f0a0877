#include "core/site/linkfixes.h"

#include "core/document/filetext.h"
#include "core/document/runbackups.h"

#include <algorithm>

namespace LinkFixes {

QString applied(QStringView text, std::vector<LinkFinding> fixes)
{
    std::sort(fixes.begin(), fixes.end(),
              [](const LinkFinding &a, const LinkFinding &b) { return a.link.start < b.link.start; });
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    for (const LinkFinding &fix : fixes) {
        result += text.sliced(copied, fix.link.start - copied);
        result += fix.fix;
        copied = fix.link.start + fix.link.length;
    }
    result += text.sliced(copied);
    return result;
}

std::optional<QString> write(const AuditedFile &audited, const std::vector<LinkFinding> &fixes,
                             const QString &backupFolder)
{
    const FileText file = FileText::readToRewrite(audited.path);
    if (!file.failure.isEmpty())
        return file.failure;
    if (file.identity != audited.identity || qHash(file.text) != audited.textHash)
        return QStringLiteral("файл изменился после проверки; проверьте ссылки ещё раз");
    return RunBackups::save(audited.path, FileText::bytes(applied(file.text, fixes), file.format), true, backupFolder);
}

} // namespace LinkFixes
