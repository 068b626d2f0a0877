#pragma once
// The folder of the site a window works on: the one chosen with Файл →
// "Открыть папку сайта…" while the document lies in it (or has no file),
// else the folder of the document's file once the file is there; none
// before either.

#include <QObject>
#include <QString>

class Document;

class SiteFolder : public QObject
{
    Q_OBJECT
public:
    SiteFolder(const Document &document, QObject *parent);

    const QString &path() const { return path_; }
    void choose(const QString &folder);

signals:
    void changed(const QString &path);

private:
    void update();

    const Document &document_;
    QString chosen_;
    QString path_;
};
