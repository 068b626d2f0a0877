// Fuzzes the tag colouring that follows edits against the rule step by step:
// the input is a text and then edits, each compared after it is made.

#include "core/colouring/tagcolouring.h"
#include "core/colouring/tagtext.h"
#include "editinput.h"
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    EditInput input(data, size, pieces);
    QString text = input.text();
    TagColouring colouring;
    StringTagText whole(text);
    colouring.colourAll(whole);
    while (!input.atEnd() && text.size() < longestText) {
        const auto [pos, removed, added] = input.edit(text.size());
        text.replace(pos, removed, added);
        StringTagText edited(text);
        const auto change = colouring.followEdit(edited, qint32(pos), qint32(removed), qint32(added.size()));
        const auto reference = TagRuleReference::colourRuns(text);
        if (change.has_value() != reference.has_value() || (reference && colouring.runs() != *reference))
            std::abort();
    }
    return 0;
}
