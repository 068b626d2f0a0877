#pragma once
// Russian for the texts of Qt's own dialogs that Qt's Russian translation
// leaves in English; installed after Qt's, so it is asked first.

#include <QTranslator>

class QtRussianSupplement : public QTranslator
{
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override;
    bool isEmpty() const override { return false; }
};
