#pragma once
// The files of a site folder as a tree: folders, pages, pictures, style
// sheets and scripts, each with its icon; a picture's tooltip shows it small
// with its size. It follows the folder on disk.

#include <QFileSystemModel>

class SiteModel : public QFileSystemModel
{
    Q_OBJECT
public:
    explicit SiteModel(QObject *parent);

    QVariant data(const QModelIndex &index, int role) const override;

private:
    QString pictureToolTip(const QString &path) const;
};
