#pragma once
// The panel beside the source that shows the site's folder as a tree of its
// pages, pictures, style sheets and scripts. A double click or Enter on a
// page, style sheet or script asks for it to be opened; a picture can be
// dragged into the source.

#include <QFrame>
#include <QWidgetList>

class QLabel;
class QModelIndex;
class QToolButton;
class QTreeView;
class SiteModel;

class SitePanel : public QFrame
{
    Q_OBJECT
public:
    explicit SitePanel(QWidget *parent);

    // An empty folder shows how to choose one.
    void setFolder(const QString &folder);
    const QString &folder() const { return folder_; }
    QTreeView *tree() const { return tree_; }
    // What Tab reaches in the panel, in order.
    QWidgetList focusOrder() const;

signals:
    void fileChosen(const QString &path);
    // The panel's close button hid it.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showFolder();
    void choose(const QModelIndex &index);

    SiteModel *model_;
    QToolButton *close_;
    QTreeView *tree_;
    QLabel *caption_;
    QLabel *hint_;
    QString folder_;
};
