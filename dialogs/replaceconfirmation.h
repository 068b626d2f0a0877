#pragma once
// The list of files a replacement in a folder will change, each with its
// number of matches, to be confirmed before anything is written; the user
// may leave files out.

#include <QDialog>
#include <QStringList>

#include <vector>

class QLabel;
class QTreeWidget;

class ReplaceConfirmation : public QDialog
{
    Q_OBJECT
public:
    struct File {
        QString path;
        qsizetype count = 0;
        bool open = false; // changed in its window, not written
    };

    ReplaceConfirmation(const QString &folder, const std::vector<File> &files, QWidget *parent);

    // The paths left ticked.
    QStringList chosen() const;

private:
    void showTotal();

    QTreeWidget *list_;
    QLabel *total_;
};
