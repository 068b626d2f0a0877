// Fuzzes the markup model that follows edits against a fresh reading of the
// whole text: the input is a text and then edits, the text held as two
// parts around a gap; after each edit both must hold the same.

#include "core/document/gapbuffer.h"
#include "core/markup/markupmodel.h"
#include "editinput.h"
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
    EditInput input(data, size, pieces);
    QString text = input.text();
    GapBuffer buffer;
    buffer.assign(text);
    MarkupModel model;
    model.read(buffer.parts());
    while (!input.atEnd() && text.size() < longestText) {
        const auto [pos, removed, added] = input.edit(text.size());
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
