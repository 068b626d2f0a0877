// Fuzzes the tag colouring that follows edits against the rule step by step:
// the input is a text and then edits, each compared after it is made.

#include "core/colouring/tagcolouring.h"
#include "core/colouring/tagtext.h"
#include "tests/tagrulereference.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

// Picked by the remainder of a byte divided by 8, so 0x83 (131) gives piece 3, "!--".
const std::array<QString, 8> pieces{
    QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("<td>"), QStringLiteral("!--"),
    QStringLiteral("a href"), QStringLiteral("\r\n"), QStringLiteral("x"), QStringLiteral("<b <i>"),
};

// The rule is quadratic on some shapes; longer texts add nothing.
constexpr qsizetype longestText = 1 << 12;

// Hands out the input's bytes one at a time without copying them. Past the end it gives 0, so an
// edit begun on the last byte can still be read in full.
class Input
{
public:
    Input(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    bool atEnd() const { return at_ >= size_; }
    std::uint8_t next() { return atEnd() ? 0 : data_[at_++]; }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

QString pieceOf(std::uint8_t byte)
{
    return byte < 0x80 ? QString(QLatin1Char(char(byte))) : pieces[byte % pieces.size()];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Input input(data, size);
    QString text;
    // The first byte is the number of pieces in the starting text, at most 255.
    for (std::uint8_t length = input.next(); length > 0 && !input.atEnd(); --length)
        text += pieceOf(input.next());
    TagColouring colouring;
    StringTagText whole(text);
    // This one object follows all the edits below, so a mistake in its kept state can show up in a
    // later step.
    colouring.colourAll(whole);
    while (!input.atEnd() && text.size() < longestText) {
        // The remainder by size + 1 lets an edit fall at the very end, and keeps the divisor above
        // zero for an empty text.
        const auto pos = qsizetype(input.next() | input.next() << 8) % (text.size() + 1);
        // At most 7 characters go, fewer near the end of the text.
        const qsizetype removed = std::min<qsizetype>(input.next() % 8, text.size() - pos);
        const QString added = pieceOf(input.next()) + pieceOf(input.next()).left(input.next() % 2);
        text.replace(pos, removed, added);
        StringTagText edited(text);
        const auto change = colouring.followEdit(edited, qint32(pos), qint32(removed), qint32(added.size()));
        const auto reference = TagRuleReference::colourRuns(text);
        // Both must agree on whether there is a colouring at all; the runs are compared only when
        // the reference has some.
        if (change.has_value() != reference.has_value() || (reference && colouring.runs() != *reference))
            std::abort();
    }
    return 0;
}
