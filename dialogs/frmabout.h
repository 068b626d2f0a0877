#pragma once
// The About box: the program's picture, name and version, features and contact.

#include <QDialog>

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *owner);
};
