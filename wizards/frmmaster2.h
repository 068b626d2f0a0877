#pragma once
// The picture wizard: the user browses for a picture, sees it in a preview
// and inserts a picture element or a background attribute naming it.

#include <QDialog>

#include <array>

class DirListBox;
class DriveListBox;
class FileListBox;
class EditorHost;
class QLabel;
class QRadioButton;
enum class PictureInsertion;

class frmMaster2 : public QDialog
{
    Q_OBJECT
public:
    frmMaster2(EditorHost &host, QWidget *owner);

    // The folder of the program's own files where browsing starts.
    static QString startFolder(const QString &programPath);

private:
    QWidget *createKinds();
    void changeDrive(const QString &folder);
    void showPreview(const QString &name);
    PictureInsertion selectedKind() const;
    void insert();

    EditorHost &host_;
    std::array<QRadioButton *, 3> kinds_{};
    DriveListBox *drive1_ = nullptr;
    DirListBox *dir1_ = nullptr;
    FileListBox *file1_ = nullptr;
    QLabel *image1_ = nullptr;
};
