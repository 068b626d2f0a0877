#pragma once
// Tidy's report messages in Russian, by Tidy's name of the message.

#include <QString>
#include <QStringList>

#include <optional>

namespace TidyMessages {

// The message with its arguments put in (%1, %2, ... in Tidy's order);
// nothing for a message the table does not know.
std::optional<QString> russian(const QString &key, const QStringList &arguments);

} // namespace TidyMessages
