#pragma once
// UTF-16 text in one string with a movable gap at the last edit, so that a
// run of edits near one another costs about their own length.

#include <QString>

#include <utility>

class GapBuffer
{
public:
    // Takes the text over without copying it.
    void assign(QString text);
    // Makes room for this many units in all, so that they go in without
    // moving what is in.
    void reserve(qsizetype size);
    // Replaces removed units at pos by text; pos and removed must lie within.
    void replace(qsizetype pos, qsizetype removed, QStringView text);
    // Puts text before everything, so that a text taken in from its end
    // backwards is copied once.
    void prepend(QStringView text);
    qsizetype size() const { return units_.size() - (gapEnd_ - gapStart_); }
    // The text as the part before the gap and the part after it.
    std::pair<QStringView, QStringView> parts() const;

private:
    void moveGap(qsizetype pos);
    void widenGap(qsizetype needed);

    QString units_;
    qsizetype gapStart_ = 0;
    qsizetype gapEnd_ = 0;
};
