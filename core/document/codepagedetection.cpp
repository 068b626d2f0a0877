#include "core/document/codepagedetection.h"

#include <enca.h>

#include <QByteArray>

#include <algorithm>
#include <memory>
#include <type_traits>

namespace {

struct Known {
    const char *encaName;
    TextEncoding encoding;
};

// As enca names them; a code page the program does not write tells nothing.
constexpr Known known[] = {
    {"CP1251", TextEncoding::Windows1251},
    {"KOI8-R", TextEncoding::Koi8R},
    {"IBM866", TextEncoding::Cp866},
    {"ISO-8859-5", TextEncoding::Iso88595},
};

struct AnalyserDeleter {
    void operator()(EncaAnalyser analyser) const { enca_analyser_free(analyser); }
};
using Analyser = std::unique_ptr<std::remove_pointer_t<EncaAnalyser>, AnalyserDeleter>;

Analyser russianAnalyser()
{
    Analyser analyser(enca_analyser_alloc("ru"));
    if (!analyser)
        return analyser;
    // UTF-8 is told apart before; the bytes are taken as they are, and an
    // answer that is not sure is no answer.
    enca_set_multibyte(analyser.get(), 0);
    enca_set_interpreted_surfaces(analyser.get(), 0);
    enca_set_ambiguity(analyser.get(), 0);
    enca_set_garbage_test(analyser.get(), 1);
    return analyser;
}

} // namespace

namespace CodePageDetection {

std::optional<TextEncoding> detect(QByteArrayView bytes)
{
    // Each call its own analyser: it keeps state and may run in any thread.
    const Analyser analyser = russianAnalyser();
    if (!analyser)
        return std::nullopt;
    const QByteArrayView start = bytes.first(std::min(bytes.size(), lookedAt));
    const EncaEncoding found = enca_analyse_const(
        analyser.get(), reinterpret_cast<const unsigned char *>(start.data()), std::size_t(start.size()));
    if (!enca_charset_is_known(found.charset))
        return std::nullopt;
    const QByteArrayView name(enca_charset_name(found.charset, ENCA_NAME_STYLE_ICONV));
    for (const Known &page : known) {
        if (name == QByteArrayView(page.encaName))
            return page.encoding;
    }
    return std::nullopt;
}

} // namespace CodePageDetection
