#pragma once
// What the three wizards share: their fixed-size window, their Insert and
// Cancel buttons, pictures drawn from SVG and the insertion into the document.

#include <QString>
#include <QStringList>

class EditorHost;
class QDialog;
class QHBoxLayout;
class QPixmap;
class QPushButton;
class QSize;

struct WizardButtons {
    QPushButton *insert;  // Command1
    QPushButton *cancel;  // Command2, rejects the dialog
    QHBoxLayout *layout;
};

// A fixed-size dialog with a close button only, its size set by its layout.
void makeFixedSizeWizard(QDialog *dialog, const QString &caption);

WizardButtons createWizardButtons(QDialog *dialog);

// The SVG resource drawn at the given size.
QPixmap svgPicture(const QString &resource, const QSize &size);

// Each piece through AddText, in order, the whole as one undoable step.
void insertPieces(EditorHost &host, const QStringList &pieces);
