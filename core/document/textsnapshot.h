#pragma once
// Copies a text document's raw text in short steps between events, keeping
// the part already copied in step with edits made meanwhile, so that a copy
// of a large document never holds up typing.

#include <QObject>
#include <QString>
#include <QTimer>

class QTextDocument;

class TextSnapshot : public QObject
{
    Q_OBJECT
public:
    // About how long one step copies before the events get their turn.
    static constexpr int stepMs = 1;

    explicit TextSnapshot(QTextDocument *document, QObject *parent = nullptr);

    // Starts a copy unless one is under way; finished follows when it is whole.
    void start();
    bool isRunning() const { return running_; }
    // Copies the rest at once and sends finished.
    void finishNow();

signals:
    // The document's raw text (as QTextDocument::toRawText() gives it), as it
    // is when the copy ends.
    void finished(const QString &rawText);

private:
    // Copies whole lines for about stepMs; true once the copy is whole.
    bool copyStep(qint64 budgetMs);
    // Whether the copy holds as many characters as the document.
    bool isWhole() const;
    void step();
    void onContentsChange(int pos, int removed, int added);

    QTextDocument *document_;
    // The raw text of the document up to copied_, each line with its break.
    QString copy_;
    int copied_ = 0;
    bool running_ = false;
    QTimer next_;
};
