#pragma once
// The picture wizard's drive, folder and file lists: each shows what
// folderbrowsing reads and reports the user's choice.

#include <QComboBox>
#include <QHash>
#include <QListWidget>
#include <QTreeWidget>

// The mounted volumes, the root first; each has its current folder, the one
// last shown on it.
class DriveListBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DriveListBox(QWidget *parent = nullptr);

    // Selects the volume holding the path, without a notice; the path is its
    // current folder.
    void selectDriveOf(const QString &path);

signals:
    // The user chose another volume: its current folder, its root before it had one.
    void driveChanged(const QString &folder);

private:
    void choose(int index);

    QHash<QString, QString> currentFolders_; // by the volume's root
    int selected_ = -1;
};

// The folders on the path to the current folder and its subfolders;
// activating one makes it current.
class DirListBox : public QTreeWidget
{
    Q_OBJECT
public:
    explicit DirListBox(QWidget *parent = nullptr);

    QString path() const { return path_; }
    // Fails, changing nothing, when the folder cannot be reached.
    bool setPath(const QString &path);

signals:
    void pathChanged(const QString &path);

protected:
    // Enter opens the current folder, as a double click does.
    void keyPressEvent(QKeyEvent *event) override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;

private:
    QString path_;
};

// The files of a folder that match a pattern list such as "*.gif;*.jpg".
class FileListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit FileListBox(const QString &pattern, QWidget *parent = nullptr);

    QString path() const { return path_; }
    void setPath(const QString &path);
    QString pattern() const { return pattern_; }
    // The current file's name, the one the preview follows, whether the
    // mouse selected it or the keyboard moved there; empty while there is none.
    QString currentName() const;

signals:
    void fileSelected(const QString &name);

private:
    QString path_;
    QString pattern_;
};
