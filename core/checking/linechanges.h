#pragma once
// How many lines a new text changes in an old one. Lines are matched
// regardless of order, so a line that stays anywhere counts as kept.

#include <QStringView>

namespace LineChanges {

// The larger of the old lines that go and the new lines that come.
int count(QStringView before, QStringView after);

} // namespace LineChanges
