#pragma once
// A standard open, save and colour dialog object: settings kept between
// calls, Qt's own dialogs shown modally over the owner window.

#include <QObject>
#include <QString>

class QWidget;

class CommonDialog : public QObject
{
    Q_OBJECT
public:
    CommonDialog(const QString &objectName, QWidget *owner);

    // Settings; FileName and Color keep the last confirmed choice.
    QString FileName;
    QString Filter;     // "description|pattern;pattern"
    QString DefaultExt; // e.g. "(*.html)": the extension a typed name gets
    QString InitDir;
    quint32 Color = 0;  // 0x00BBGGRR
    // The open dialog takes only a file that exists; else a name as typed.
    bool fileMustExist = true;

    // Each returns whether the user confirmed.
    bool ShowOpen();
    bool ShowSave();
    bool ShowColor();

    // The caller could not open or save that file: the next file dialog
    // does not start in its folder.
    void attemptFailed(const QString &path);

    // The bare extension of a DefaultExt setting ("(*.html)" gives "html").
    static QString defaultSuffix(const QString &defaultExt);

private:
    bool showFileDialog(bool save);

    QWidget *owner_;
    QString failedFolder_;
};
