#pragma once
// What the tag colouring reads: a text in the positions of the document's
// text() (CR LF counts two), looked at forward from where the scan stands.

#include <QStringView>

class TagText
{
public:
    virtual ~TagText() = default;
    virtual qint32 size() const = 0;
    // The first c at or after from; -1 when there is none.
    virtual qint32 indexOf(char16_t c, qint32 from) = 0;
    // The characters from pos on: at least n of them, or up to the end of
    // pos's line, its line break included.
    virtual QStringView peek(qint32 pos, qint32 n) = 0;
};

// A text held whole in one string.
class StringTagText final : public TagText
{
public:
    explicit StringTagText(QStringView text) : text_(text) {}
    qint32 size() const override { return qint32(text_.size()); }
    qint32 indexOf(char16_t c, qint32 from) override;
    QStringView peek(qint32 pos, qint32 n) override;

private:
    QStringView text_;
};
