#include "wizards/frmmaster2.h"

#include "core/wizards/picturesnippet.h"
#include "dialogs/dialogparts.h"
#include "editor/editorhost.h"
#include "wizards/folderlists.h"
#include "wizards/wizardsupport.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

struct InsertionKind {
    const char *name;
    const char *caption;
    PictureInsertion kind;
};
// kinds_[i] is the radio button for row i, which is how selectedKind gets from a checked button
// back to its PictureInsertion value.
const std::array<InsertionKind, 3> insertionKinds{{
    {"Option1", "Обычный обьект картинка", PictureInsertion::Object},
    {"Option2", "Вставить в другой обьект размноженную картинку (в качестве фона)",
     PictureInsertion::RepeatedBackground},
    {"Option3", "Вставить в другой обьект неразмноженную картинку (в качестве фона)",
     PictureInsertion::SingleBackground},
}};

const QSize previewSize(160, 160);

} // namespace

QString frmMaster2::startFolder(const QString &programPath)
{
    // Plain concatenation, so programPath has to end with a separator: "C:/App/" gives
    // "C:/App/Фоновые картинки".
    return programPath + QStringLiteral("Фоновые картинки");
}

frmMaster2::frmMaster2(EditorHost &host, QWidget *owner)
    : QDialog(owner)
    , host_(host)
{
    setObjectName(QStringLiteral("frmMaster2"));
    drive1_ = new DriveListBox(this);
    drive1_->setObjectName(QStringLiteral("Drive1"));
    dir1_ = new DirListBox(this);
    dir1_->setObjectName(QStringLiteral("Dir1"));
    dir1_->setAccessibleName(QStringLiteral("Папки"));
    dir1_->setFixedSize(230, 180);
    file1_ = new FileListBox(QStringLiteral("*.gif;*.bmp;*.jpg"), this);
    file1_->setObjectName(QStringLiteral("File1"));
    file1_->setAccessibleName(QStringLiteral("Картинки в папке"));
    file1_->setFixedSize(180, 210);
    image1_ = new QLabel(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setAccessibleName(QStringLiteral("Просмотр картинки"));
    image1_->setFrameShape(QFrame::Box);
    image1_->setFixedSize(previewSize);
    image1_->setScaledContents(true);
    image1_->setPixmap(svgPicture(QStringLiteral(":/wizards/nopicture.svg"), previewSize));

    auto *layout = new QVBoxLayout;
    layout->addWidget(createKinds());
    auto *browser = new QHBoxLayout;
    auto *folders = new QVBoxLayout;
    folders->addWidget(drive1_);
    folders->addWidget(dir1_);
    browser->addLayout(folders);
    browser->addWidget(file1_);
    browser->addWidget(image1_, 0, Qt::AlignTop);
    layout->addLayout(browser);
    const WizardButtons buttons = createWizardButtons(this);
    makeFixedSizeWizard(this, QStringLiteral("Мастер вставки картинки"), layout, buttons);

    connect(drive1_, &DriveListBox::driveChanged, this, &frmMaster2::changeDrive);
    connect(dir1_, &DirListBox::pathChanged, file1_, &FileListBox::setPath);
    connect(dir1_, &DirListBox::pathChanged, drive1_, &DriveListBox::selectDriveOf);
    connect(file1_, &FileListBox::fileSelected, this, &frmMaster2::showPreview);
    connect(buttons.insert, &QPushButton::clicked, this, &frmMaster2::insert);

    DialogParts::nameUnlabelledList(drive1_, QStringLiteral("Диск"));
    kinds_[0]->setChecked(true);
    if (!dir1_->setPath(startFolder(host_.programPath())))
        dir1_->setPath(QDir::homePath());
}

QWidget *frmMaster2::createKinds()
{
    auto *frame = new QGroupBox(QStringLiteral("Виды вставок"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *layout = new QVBoxLayout(frame);
    for (std::size_t i = 0; i < insertionKinds.size(); ++i) {
        auto *option = new QRadioButton(QString::fromUtf8(insertionKinds[i].caption), frame);
        option->setObjectName(QLatin1String(insertionKinds[i].name));
        layout->addWidget(option);
        kinds_[i] = option;
    }
    return frame;
}

void frmMaster2::changeDrive(const QString &folder)
{
    // A volume that cannot be read leaves the folder and file lists as they were.
    dir1_->setPath(folder);
}

void frmMaster2::showPreview(const QString &name)
{
    QPixmap picture;
    // A file that fails to load leaves the previous picture, or the initial placeholder, on show.
    if (picture.load(pictureFilePath(file1_->path(), name)))
        image1_->setPixmap(picture);
}

PictureInsertion frmMaster2::selectedKind() const
{
    for (std::size_t i = 0; i < insertionKinds.size(); ++i) {
        if (kinds_[i]->isChecked())
            return insertionKinds[i].kind;
    }
    // A fallback for no checked button; the constructor checks the first one and sibling radio
    // buttons are exclusive.
    return PictureInsertion::Object;
}

void frmMaster2::insert()
{
    const QString name = file1_->currentName();
    // Without a selected file the user gets a message and the wizard stays open.
    if (name.isEmpty()) {
        QMessageBox::information(this, windowTitle(),
                                 QStringLiteral("Выберите картинку в списке файлов."));
        return;
    }
    insertPieces(host_, {pictureSnippet(selectedKind(), pictureFilePath(file1_->path(), name))});
    accept();
}
