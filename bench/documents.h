#pragma once
// Generated HTML documents of a given size for the benchmarks.

#include <QString>

inline QString generatedHtml(qsizetype size)
{
    static const QString row = QStringLiteral(
        "<tr><td><font face=\"Arial\">Ячейка с текстом</font></td>"
        "<td><a href=\"page.html\">ссылка</a> <img src=\"pic.gif\"></td></tr>\r\n"
        "<!-- comment --><p class=\"text\">Plain words of a paragraph, <b>bold</b>.</p>\r\n");
    QString out;
    out.reserve(size + row.size());
    while (out.size() < size)
        out += row;
    out.truncate(size);
    return out;
}
