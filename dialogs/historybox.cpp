#include "dialogs/historybox.h"

#include <QLineEdit>

HistoryBox::HistoryBox(Setting<QStringList> &list, QWidget *parent)
    : QComboBox(parent)
    , history_(list)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxCount(SearchHistory::kept);
    setMinimumContentsLength(28);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Matching the typed text against the list would change what is typed.
    setCompleter(nullptr);
    load();
    setEditText(QString());
    // The text being typed stays as it is.
    connect(&list, &StoredSetting::changed, this, [this] {
        const QString text = currentText();
        const QSignalBlocker quiet(this);
        load();
        setEditText(text);
    });
}

void HistoryBox::remember()
{
    history_.remember(currentText());
}

void HistoryBox::load()
{
    clear();
    addItems(history_.texts());
}
