#pragma once
// Qt's font dialog with what the platform's font dialog offers besides: a
// colour list beside strike-out and underline, and style names in Russian.

#include <QFontDialog>

class QComboBox;

class FontDialog : public QFontDialog
{
    Q_OBJECT
public:
    // Without effects there is no strike-out, underline or colour to choose.
    FontDialog(bool effects, QWidget *parent);

    // 0x00BBGGRR; a colour outside the list is added to it.
    void setCurrentColour(quint32 colour);
    quint32 currentColour() const;
    // Offers and takes only sizes from smallest to largest points.
    void limitSizes(int smallest, int largest);

private:
    void addColourList(QWidget *effects);
    void showStylesTranslated();
    void showColourInSample();

    QComboBox *colours_ = nullptr;
};
