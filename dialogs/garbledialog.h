#pragma once
// Shows the pieces of garbled text found and what each becomes once
// repaired; the user keeps or drops each before they are put in.

#include "core/document/garbledtext.h"

#include <QDialog>

#include <vector>

class QTreeWidget;

class GarbleDialog : public QDialog
{
    Q_OBJECT
public:
    GarbleDialog(const std::vector<GarbledText::Repair> &repairs, QWidget *parent);

    // The repairs left ticked.
    std::vector<GarbledText::Repair> chosen() const;

private:
    std::vector<GarbledText::Repair> repairs_;
    QTreeWidget *list_;
};
