/*
 * Shows a SearchHistory as the drop-down of an editable box and fills the list anew whenever a
 * text is remembered.
 */
#include "dialogs/historybox.h"

#include <QLineEdit>

HistoryBox::HistoryBox(const QString &settingsKey, QWidget *parent)
    : QComboBox(parent)
    , history_(settingsKey)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxCount(SearchHistory::kept);
    setMinimumContentsLength(28);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Matching the typed text against the list would change what is typed.
    setCompleter(nullptr);
    load();
    // Filling an empty box selects its first entry, so the field is emptied again.
    setEditText(QString());
}

void HistoryBox::remember()
{
    const QString text = currentText();
    history_.remember(text);
    // Reloading empties the field for a moment. Listeners must not see that, as the text ends up
    // unchanged.
    const QSignalBlocker quiet(this);
    load();
    setEditText(text);
}

void HistoryBox::load()
{
    clear();
    addItems(history_.texts());
}
