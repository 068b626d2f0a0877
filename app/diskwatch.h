#pragma once
// Notices when another program changes, deletes or renames the document's
// file: offers to load a changed file again, reports a file that went, and
// asks before a save would overwrite another program's version.

#include "core/document/document.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <optional>

class DiskWatch : public QObject
{
    Q_OBJECT
public:
    DiskWatch(Document &document, QWidget *window, QObject *parent);

    enum class SaveDecision { Write, Reload, Cancel };
    // Before the document is written to its file: when the file's size or
    // time differ from those last read or written, asks whether to
    // overwrite it. A file that went is written anew without a question.
    SaveDecision beforeSave(const QString &path);

signals:
    // The user wants the file's new version in place of the document.
    void reloadRequested();

private:
    void watchFile();
    void look();

    Document &document_;
    QWidget *window_;
    QFileSystemWatcher watcher_;
    // Changes come in bursts; the file is looked at once they settle.
    QTimer settle_;
    // The state of the file last told about, so each change is told once.
    std::optional<FileIdentity> told_;
};
