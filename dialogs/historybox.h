#pragma once
// An editable text field whose drop-down lists the last texts it was used
// with, kept in the settings between runs.

#include "core/search/searchhistory.h"

#include <QComboBox>

class HistoryBox : public QComboBox
{
    Q_OBJECT
public:
    HistoryBox(const QString &settingsKey, QWidget *parent);

    // Puts the current text first in the list.
    void remember();

private:
    void load();

    SearchHistory history_;
};
