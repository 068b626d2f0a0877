/*
 * Counts and replaces matches in a file on disk in two passes. The count reads the file and keeps
 * its identity; the replacement reads it again, goes on only if the identity is the same, builds
 * the new text in memory and hands its bytes to the save with a backup. Both passes step through
 * the matches in the same way, and a failure comes back as text in the result, with the count left
 * at 0.
 */
#include "core/search/filereplace.h"

#include "core/document/filetext.h"
#include "core/document/runbackups.h"
#include "core/search/replacementtemplate.h"

namespace {

// The expression reads valid UTF-16 only; a file with a lone surrogate is
// searched as the editor shows it.
bool searchable(QStringView text)
{
    return text.isValidUtf16();
}

} // namespace

namespace FileReplace {

qsizetype matches(QStringView text, const SearchPattern &pattern)
{
    qsizetype found = 0;
    for (auto match = pattern.find(text, 0, text.size()); match;
         match = pattern.find(text, SearchPattern::continueAfter(text, *match), text.size()))
        ++found;
    return found;
}

Count count(const QString &path, const SearchPattern &pattern)
{
    Count counted{path, 0, {}, {}};
    const FileText file = FileText::read(path);
    counted.identity = file.identity;
    if (!file.failure.isEmpty())
        counted.failure = file.failure;
    else if (!searchable(file.text))
        counted.failure = QStringLiteral("в нём есть знаки, которые поиск не читает");
    else
        counted.count = matches(file.text, pattern);
    return counted;
}

QString replaced(QStringView text, const SearchPattern &pattern, const QString &replacement, LineBreak lineBreak,
                 qsizetype *count)
{
    const ReplacementTemplate expansion(replacement, pattern, DocumentCodec::lineBreakText(lineBreak).toString());
    QString result;
    result.reserve(text.size());
    // The source up to here is dealt with. With matches at 2 to 4 and 7 to 9 in a text of 12
    // units, 0 to 2, 4 to 7 and 9 to 12 are copied around the two expansions.
    qsizetype copied = 0;
    qsizetype found = 0;
    for (auto match = pattern.find(text, 0, text.size()); match;
         match = pattern.find(text, SearchPattern::continueAfter(text, *match), text.size())) {
        result += text.sliced(copied, match->start - copied);
        expansion.appendTo(result, text, *match);
        copied = match->end();
        ++found;
    }
    result += text.sliced(copied);
    if (count)
        *count = found;
    return result;
}

Outcome replace(const Count &counted, const SearchPattern &pattern, const QString &replacement,
                const QString &backupFolder)
{
    Outcome outcome;
    const FileText file = FileText::readToRewrite(counted.path);
    if (!file.failure.isEmpty()) {
        outcome.failure = file.failure;
        return outcome;
    }
    if (file.identity != counted.identity) {
        outcome.failure = QStringLiteral("файл изменился после подсчёта совпадений");
        return outcome;
    }
    qsizetype found = 0;
    const QString text = replaced(file.text, pattern, replacement, file.format.lineBreak, &found);
    // Without a match nothing is saved, and the outcome has neither a count nor a failure.
    if (found == 0)
        return outcome;
    if (std::optional<QString> failure = RunBackups::save(counted.path, FileText::bytes(text, file.format), true, backupFolder)) {
        outcome.failure = *failure;
        return outcome;
    }
    // Set only once the save went through, so that a failed save reports no replacements.
    outcome.count = found;
    return outcome;
}

} // namespace FileReplace
