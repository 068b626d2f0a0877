#pragma once
// Generated HTML documents of a given size for the benchmarks, and the
// files they are written to.

#include "core/document/documentcodec.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

// The benchmark's folder for its files, there until it ends.
inline QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The text in the format of a new document: Windows-1251, CR LF, no byte
// order mark.
inline void writeDocument(const QString &path, const QString &text)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(DocumentCodec::encode(text, {}));
}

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

// A generated document of the size with the sought text put in once, 2000
// characters before its end, and where it was put.
struct DocumentWithMatch {
    QString text;
    qsizetype match;
};

inline DocumentWithMatch generatedHtmlWithMatch(qsizetype size, const QString &sought)
{
    DocumentWithMatch document{generatedHtml(size - 2000), 0};
    document.match = document.text.size();
    document.text += sought + generatedHtml(2000);
    return document;
}

// A minified page: its whole text on one line, of about the size.
inline QString generatedOneLineHtml(qsizetype size)
{
    static const QString item = QStringLiteral(
        "<div class=\"item\"><a href=\"page.html\">Ссылка на страницу</a><span class=\"x\">"
        "Текст абзаца, <b>жирный</b> и обычный.</span><img src=\"p.gif\" alt=\"\"></div>");
    QString out = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"windows-1251\"><title>Страница</title>"
                                 "</head><body>");
    out.reserve(size + item.size());
    while (out.size() < size - 14)
        out += item;
    out += QStringLiteral("</body></html>");
    return out;
}
