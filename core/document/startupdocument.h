#pragma once
// The skeleton every new document starts from, unless a template gives another.

#include "core/document/documentcodec.h"

#include <QString>

// What a new document starts as: its text, the format it is written in and
// where the caret goes.
struct StartDocument {
    QString text;
    DocumentFormat format;
    qint32 caret = 0;
};

namespace StartupDocument {

inline QString text()
{
    return QStringLiteral(
        "<!--Сделано в Tessarin-->\r\n"
        "<html>\r\n"
        "<head>\r\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
        "<title></title>\r\n"
        "</head>\r\n"
        "<body>\r\n"
        "\r\n"
        "</body>\r\n"
        "</html>");
}

// The empty line inside the body.
constexpr qint32 caret = 153;

inline StartDocument start()
{
    return {text(), {}, caret};
}

} // namespace StartupDocument
