#pragma once
// A document's text as the tag colouring reads it: line by line, in text()
// positions, never copied whole.

#include "core/colouring/tagtext.h"
#include "core/document/linewalk.h"

#include <QString>

#include <optional>

class Document;

class DocumentTagText final : public TagText
{
public:
    explicit DocumentTagText(const Document &document);

    qint32 size() const override { return size_; }
    qint32 indexOf(char16_t c, qint32 from) override;
    QStringView peek(qint32 pos, qint32 n) override;

private:
    // Makes the line that holds textPos the current one; false past the end.
    bool seek(qint32 textPos);
    void load(qint32 textStart);

    const Document &document_;
    qint32 size_;
    std::optional<LineWalk> line_;
    qint32 lineStart_ = 0; // the text position of the current line
    QString text_;         // its characters and its line break
};
