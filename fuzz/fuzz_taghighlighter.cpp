// Fuzzes the one-pass tag colouring against the rule step by step.

#include "core/colouring/taghighlighter.h"
#include "tests/tagrulereference.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

// Bytes below 0x80 stand for themselves; the others pick a piece of a tag,
// a line break or Cyrillic text, so that short inputs reach every kind.
const std::array<QString, 16> pieces{
    QStringLiteral("!--"), QStringLiteral("font"), QStringLiteral("/font"), QStringLiteral("/a"),
    QStringLiteral("a href"), QStringLiteral("img src"), QStringLiteral("td"), QStringLiteral("tr"),
    QStringLiteral("table"), QStringLiteral("/td"), QStringLiteral("/tr"), QStringLiteral("/table"),
    QStringLiteral("\r\n"), QStringLiteral("тэг"), QStringLiteral("<"), QStringLiteral(">"),
};

// The rule itself is quadratic on some shapes; longer inputs add nothing.
constexpr std::size_t longestInput = 1 << 14;

QString textOf(const std::uint8_t *data, std::size_t size)
{
    QString text;
    for (std::size_t k = 0; k < std::min(size, longestInput); ++k) {
        if (data[k] < 0x80)
            text += QLatin1Char(char(data[k]));
        else
            text += pieces[data[k] % pieces.size()];
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = textOf(data, size);
    if (TagHighlighter::colourRuns(text) != TagRuleReference::colourRuns(text))
        std::abort();
    return 0;
}
