/*
 * Builds the About box: a picture on the left, three framed texts and the closing button in a
 * column on the right. The constructor does all the work, and the texts come from one helper that
 * gives them the same font, frame and width. The size follows from the contents and cannot be
 * changed by the user.
 */
#include "dialogs/frmabout.h"

#include "core/colouring/contrast.h"
#include "core/layout/designfont.h"
#include "editor/surfacecolours.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

// The text labels wrap at this width, so a longer text makes the box taller and not wider.
constexpr int textWidth = 250;
constexpr auto contactAddress = QLatin1String("tessarin@example.com");

// An invalid colour leaves the text in the palette's own colour, as for the list of features.
QLabel *addLabel(QWidget *parent, const char *name, const QString &text, const QColor &colour)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(DesignFont::comicSans(9.75, true));
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setWordWrap(true);
    label->setFixedWidth(textWidth);
    if (colour.isValid()) {
        QPalette palette = label->palette();
        // The colour is passed along with the window's background and the least contrast for text,
        // so the one drawn may differ from the one asked for.
        palette.setColor(QPalette::WindowText,
                         Contrast::shown(colour, palette.color(QPalette::Window), SurfaceColours::leastTextContrast));
        label->setPalette(palette);
    }
    return label;
}

} // namespace

frmAbout::frmAbout(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("О программе Tessarin"));

    const QPixmap picture = QIcon(QStringLiteral(":/icons/about.svg")).pixmap(QSize(120, 200));
    auto *picture1 = new QLabel(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setAccessibleName(QStringLiteral("Эмблема программы: страница с тэгами"));
    picture1->setPixmap(picture);
    // The size is counted in the units of the layout, not in the picture's pixels: 240 by 400
    // pixels at a ratio of 2 make a label of 120 by 200.
    picture1->setFixedSize(picture.deviceIndependentSize().toSize());

    QLabel *label1 = addLabel(this, "Label1", QStringLiteral("Tessarin v1.0"), QColor(0, 0, 255));
    QLabel *label2 = addLabel(this, "Label2",
                              QStringLiteral("Программа полностью Freeware\n"
                                             "Особенности:\n"
                                             "-Легкий ввод тэгов\n"
                                             "-Мастера для тэгов\n"
                                             "-Встроенные скрипты\n"
                                             "-Маленький размер"),
                              QColor());
    QLabel *label3 = addLabel(this, "Label3",
                              QStringLiteral("Поразличым вопросам обращаться ")
                                  + contactAddress,
                              QColor(0, 0, 192));

    auto *command1 = new QPushButton(QStringLiteral("ОК"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setFont(DesignFont::comicSans(12));
    connect(command1, &QPushButton::clicked, this, &QDialog::accept);

    auto *grid = new QGridLayout(this);
    // The picture spans all four rows, so its height does not stretch the first text's row alone.
    grid->addWidget(picture1, 0, 0, 4, 1, Qt::AlignTop);
    grid->addWidget(label1, 0, 1);
    grid->addWidget(label2, 1, 1);
    grid->addWidget(label3, 2, 1);
    grid->addWidget(command1, 3, 1, Qt::AlignRight | Qt::AlignBottom);
    // Keeps the window at the size its contents ask for, also when fonts make the labels larger.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}
