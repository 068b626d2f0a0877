#pragma once
// Keeps a recovery copy of one window's document while it has unsaved
// changes: taken a few seconds after typing stops, and at least once a
// minute while it goes on, and written in the background; removed when the
// document is saved or its changes are dropped.

#include "core/document/textsnapshot.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>

class Document;
class QLockFile;

class RecoveryCopy : public QObject
{
    Q_OBJECT
public:
    // How long after the last change a copy is taken, and how long at most
    // while changes go on.
    struct Pauses {
        std::chrono::milliseconds afterTyping{3000};
        std::chrono::milliseconds longest{60000};
    };
    // The copies' file names end so.
    static constexpr char suffix[] = ".recovery";

    // The copy is kept in the folder; a lock beside it tells other
    // processes that it is in use.
    RecoveryCopy(Document &document, const QString &folder, QObject *parent);
    ~RecoveryCopy() override;

    void setPauses(const Pauses &pauses);

    // The copy's file; empty while none was taken.
    const QString &filePath() const { return filePath_; }

    // Takes a copy of the document now, in short steps between events; the
    // file is written in the background.
    void take();
    bool isTaking() const { return snapshot_.isRunning(); }
    // The changes were dropped: the copy goes.
    void remove();
    // Writes every window's copy of unsaved changes and waits until they are
    // on disk: for the end of the process.
    static void writeAllNow();
    // Goes on with an older copy of the document, once restored from it,
    // whose lock this one now holds.
    void adopt(const QString &filePath, std::unique_ptr<QLockFile> lock);
    // Waits for the writes and removals under way.
    static void waitForWrites();
    // The lock beside a copy's file; only a process that is gone leaves it
    // to others, however old it is.
    static std::unique_ptr<QLockFile> lockOf(const QString &filePath);

signals:
    // A copy could not be written, and why; empty when copies are written again.
    void writeFailed(const QString &reason);

private:
    void written(const QString &failure);
    void textChanged();
    void modifiedChanged(bool modified);
    void write(const QString &rawText);
    void claimFile();
    void dropFile();

    Document &document_;
    QString folder_;
    QString filePath_;
    QString failure_; // why the last copy was not written
    std::unique_ptr<QLockFile> lock_;
    TextSnapshot snapshot_;
    QTimer idle_;
    QTimer longest_;

    static QList<RecoveryCopy *> &all();
};
