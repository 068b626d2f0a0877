#pragma once
// Copies a document's raw text in short steps between events, going on
// from an edit made meanwhile in the part already copied, so that a copy of
// a large document never holds up typing. The copy is a string of its own:
// whoever takes it may keep it while the text is edited on. A copy under way
// when the whole text is replaced is dropped.

#include <QObject>
#include <QString>
#include <QTimer>

class Document;

class TextSnapshot : public QObject
{
    Q_OBJECT
public:
    // About how long one step copies before the events get their turn.
    static constexpr int stepMs = 1;

    explicit TextSnapshot(const Document &document, QObject *parent = nullptr);

    // Starts a copy unless one is under way; finished follows when it is whole.
    void start();
    bool isRunning() const { return running_; }
    // Copies the rest at once and sends finished.
    void finishNow();

signals:
    // The document's raw text (as Document::rawText() gives it), as it is
    // when the copy ends.
    void finished(const QString &rawText);

private:
    // Copies for about budgetMs (without limit when negative); true once
    // the copy is whole.
    bool copyStep(qint64 budgetMs);
    void step();
    void finish();

    const Document &document_;
    // The raw text of the document up to its length.
    QString copy_;
    bool running_ = false;
    QTimer next_;
};
