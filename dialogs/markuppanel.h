#pragma once
// The panel under the editing surface that lists the markup findings; a
// double click or Enter on an entry asks to go to its place.

#include <QFrame>

class MarkupFindingsModel;
class QModelIndex;
class QTableView;

class MarkupPanel : public QFrame
{
    Q_OBJECT
public:
    MarkupPanel(MarkupFindingsModel *model, QWidget *parent);

signals:
    // A position in the document.
    void placeChosen(int position);
    // The panel's close button hid it.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(const QModelIndex &index);

    MarkupFindingsModel *model_;
    QTableView *list_;
};
