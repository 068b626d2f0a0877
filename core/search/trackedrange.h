#pragma once
// A part of a document that follows its edits, such as the selection a search
// keeps to: text put in at either end belongs to it. It is dropped when the
// text is replaced whole.

#include "core/document/keptposition.h"
#include "core/search/textfinder.h"

#include <QObject>

class Document;

class TrackedRange : public QObject
{
    Q_OBJECT
public:
    explicit TrackedRange(const Document *document, QObject *parent = nullptr);

    // In text() positions.
    void set(TextRange range);
    void clear();
    bool isSet() const { return set_; }
    TextRange range() const;

signals:
    void dropped();

private:
    KeptPosition start_;
    KeptPosition end_;
    bool set_ = false;
};
