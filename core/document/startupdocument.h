#pragma once
// The skeleton every new document starts from.

#include <QString>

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

} // namespace StartupDocument
