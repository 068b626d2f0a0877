#pragma once
// An editable text field whose drop-down lists the last texts it was used
// with, kept in a setting between runs and shared by every field of that
// setting in every window.

#include "core/search/searchhistory.h"

#include <QComboBox>

class HistoryBox : public QComboBox
{
    Q_OBJECT
public:
    HistoryBox(Setting<QStringList> &list, QWidget *parent);

    // Puts the current text first in the list.
    void remember();

private:
    void load();

    SearchHistory history_;
};
