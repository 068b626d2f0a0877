#pragma once
// The templates a new document starts from: the program's own, kept as
// resource files, and the user's, each a file in a folder of the program's
// data, written in the code page of the document it was saved from. One
// library serves every window, so that a template saved, renamed or removed
// in one is offered so in all at once.

#include "core/document/startupdocument.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

struct PageTemplate {
    QString name; // its button's caption
    bool own = false; // the user's
    bool operator==(const PageTemplate &) const = default;
};

class TemplateLibrary : public QObject
{
    Q_OBJECT
public:
    // The user's templates are kept in the folder, made when the first is saved.
    explicit TemplateLibrary(const QString &folder, QObject *parent = nullptr);

    // The program's own in their order, then the user's by name.
    QList<PageTemplate> templates() const;
    bool hasOwn(const QString &name) const;

    // The document the template starts; none when its file cannot be read,
    // and failure then says why.
    std::optional<StartDocument> document(const PageTemplate &page, QString *failure) const;

    // Why a name cannot be a template's of the user's; empty when it can.
    QString refusal(const QString &name) const;
    // Each returns why it failed; nothing when done. Saving replaces a
    // template of that name.
    std::optional<QString> save(const QString &name, const QByteArray &bytes);
    std::optional<QString> rename(const QString &name, const QString &newName);
    std::optional<QString> remove(const QString &name);

    // Where the caret goes in a template's text: the first empty line after
    // the body's start tag, else the line after it, else the start.
    static qint32 caretIn(const QString &text);

signals:
    // A template of the user's was saved, renamed or removed.
    void changed();

private:
    QString fileOf(const QString &name) const;

    QString folder_;
};
