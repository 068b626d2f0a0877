#pragma once
// The bytes of a fuzz input read as a text and then edits of it: a byte
// below 0x80 stands for itself, any other for one of the pieces, so that
// short inputs reach every kind of markup.

#include <QString>

#include <algorithm>
#include <cstdint>
#include <span>

class EditInput
{
public:
    EditInput(const std::uint8_t *data, std::size_t size, std::span<const QString> pieces)
        : data_(data), size_(size), pieces_(pieces)
    {
    }
    bool atEnd() const { return at_ >= size_; }

    // As many characters or pieces as the first byte says.
    QString text()
    {
        QString text;
        for (std::uint8_t length = next(); length > 0 && !atEnd(); --length)
            text += piece();
        return text;
    }

    struct Edit {
        qsizetype pos;
        qsizetype removed;
        QString added;
    };
    // An edit of a text of the size: where, how many characters go, and
    // one or two characters or pieces in their place.
    Edit edit(qsizetype size)
    {
        const auto pos = qsizetype(next() | next() << 8) % (size + 1);
        const qsizetype removed = std::min<qsizetype>(next() % 8, size - pos);
        QString added = piece();
        added += piece().left(next() % 2);
        return {pos, removed, added};
    }

private:
    std::uint8_t next() { return atEnd() ? 0 : data_[at_++]; }
    QString piece()
    {
        const std::uint8_t byte = next();
        return byte < 0x80 ? QString(QLatin1Char(char(byte))) : pieces_[byte % pieces_.size()];
    }

    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t at_ = 0;
    std::span<const QString> pieces_;
};
