#include "wizards/wizardsupport.h"

#include "core/layout/designfont.h"
#include "dialogs/dialogparts.h"
#include "dialogs/fittedwindow.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>

void makeFixedSizeWizard(QDialog *dialog, const QString &caption, QLayout *content,
                         const WizardButtons &buttons)
{
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    FittedWindow::layOut(dialog, content, buttons.layout);
}

WizardButtons createWizardButtons(QDialog *dialog)
{
    const QFont font = DesignFont::comicSans(12);
    auto makeButton = [&](const char *name, const char *caption) {
        QPushButton *button = DialogParts::button(dialog, name, QString::fromUtf8(caption));
        button->setFont(font);
        return button;
    };
    WizardButtons buttons{makeButton("Command1", "Вставить"), makeButton("Command2", "Отмена"),
                          new QHBoxLayout};
    buttons.layout->addStretch();
    buttons.layout->addWidget(buttons.insert);
    buttons.layout->addWidget(buttons.cancel);
    // Enter inserts, unless the focus is on Отмена or in a field that takes Enter itself.
    buttons.insert->setDefault(true);
    buttons.cancel->setAutoDefault(true);
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

QPixmap svgPicture(const QString &resource, const QSize &size)
{
    QPixmap pixmap(size);
    // A new pixmap has undefined content, so parts the SVG does not paint would otherwise show
    // garbage.
    pixmap.fill(Qt::white);
    QSvgRenderer renderer(resource);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}
