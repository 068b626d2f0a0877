#pragma once
// What the three wizards share: their fixed-size window, their Insert and
// Cancel buttons and pictures drawn from SVG.

#include <QString>

class QDialog;
class QHBoxLayout;
class QLayout;
class QPixmap;
class QPushButton;
class QSize;

struct WizardButtons {
    QPushButton *insert;  // Command1, the default: Enter presses it
    QPushButton *cancel;  // Command2, rejects the dialog
    QHBoxLayout *layout;
};

WizardButtons createWizardButtons(QDialog *dialog);

// A fixed-size dialog with a close button only: the designed content above
// its buttons, scrolled where the screen has too little room for it.
void makeFixedSizeWizard(QDialog *dialog, const QString &caption, QLayout *content,
                         const WizardButtons &buttons);

// The SVG resource drawn at the given size.
QPixmap svgPicture(const QString &resource, const QSize &size);
