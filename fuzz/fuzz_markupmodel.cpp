// Fuzzes the markup model that follows edits against a fresh reading of the
// whole text: the input is a text and then edits, the text held as two
// parts around a gap; after each edit both must hold the same.

#include "core/markup/markupmodel.h"
#include "core/search/gapbuffer.h"
#include "tests/markupdump.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

const std::array<QString, 24> pieces{
    QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("</"), QStringLiteral("<!--"), QStringLiteral("-->"),
    QStringLiteral("<script>"), QStringLiteral("</script>"), QStringLiteral("<style>"), QStringLiteral("<title>"),
    QStringLiteral("</title>"), QStringLiteral("<textarea>"), QStringLiteral("<b>"), QStringLiteral("</b>"),
    QStringLiteral("<p>"), QStringLiteral("<li>"), QStringLiteral("<td>"), QStringLiteral("</table>"),
    QStringLiteral("&amp;"), QStringLiteral("&not"), QStringLiteral("\u2029"), QStringLiteral("слово"),
    QStringLiteral("<!DOCTYPE x>"), QStringLiteral("<a href='"), QStringLiteral("<div>"),
};

constexpr qsizetype longestText = 1 << 12;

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

// Asks what readers ask, anywhere; none may fail.
void askAround(const MarkupModel &model, const QString &text, int pos)
{
    for (int element = model.elementAt(pos); element >= 0; element = model.parentOf(element))
        model.element(element);
    model.openElementAt(pos);
    const int tag = model.tagAt(pos);
    if (tag >= 0) {
        model.partner(tag);
        model.attributes(TextParts(text), tag);
    }
    const auto found = model.pieces(pos, pos + 40);
    if (pos < text.size() && (found.empty() || found.front().start > pos || found.front().end <= pos))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Input input(data, size);
    QString text;
    for (std::uint8_t length = input.next(); length > 0 && !input.atEnd(); --length)
        text += pieceOf(input.next());
    GapBuffer buffer;
    buffer.assign(text);
    MarkupModel model;
    model.read(buffer.parts());
    while (!input.atEnd() && text.size() < longestText) {
        const auto pos = qsizetype(input.next() | input.next() << 8) % (text.size() + 1);
        const qsizetype removed = std::min<qsizetype>(input.next() % 8, text.size() - pos);
        const QString added = pieceOf(input.next()) + pieceOf(input.next()).left(input.next() % 2);
        text.replace(pos, removed, added);
        buffer.replace(pos, removed, added);
        model.followEdit(buffer.parts(), int(pos), int(removed), int(added.size()));
        MarkupModel fresh;
        fresh.read(TextParts(text));
        if (MarkupDump::all(model, text) != MarkupDump::all(fresh, text))
            std::abort();
        askAround(model, text, int(pos));
    }
    return 0;
}
