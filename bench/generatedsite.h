#pragma once
// A generated site for the benchmarks: pages of about 50 KB in
// Windows-1251, named in Latin and Cyrillic letters, linking one another,
// their pictures and style sheets, and each with two broken links, written
// once into the benchmark's folder.

#include "documents.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringEncoder>
#include <QUrl>

inline QString generatedPageName(int k)
{
    return k % 4 == 0 ? QStringLiteral("страница%1.html").arg(k) : QStringLiteral("page%1.html").arg(k);
}

// The text of page k of a site of count pages, about size characters long.
inline QString generatedPage(int k, int count, qsizetype size)
{
    const QString head = QStringLiteral(
        "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
        "<title>Страница %1</title>\r\n<link rel=\"stylesheet\" href=\"css/site.css\">\r\n</head>\r\n"
        "<body background=\"pic/фон.gif\">\r\n<a name=\"top\"></a>\r\n"
        // What an audit finds on each page: a name in the wrong case, a missing picture.
        "<a href=\"PAGE%2.html\">Ещё</a> <img src=\"pic/нет.gif\">\r\n")
                             .arg(k)
                             .arg((k + 1) % count);
    QString page = head;
    page.reserve(size + 1024);
    for (int row = 0; page.size() < size; ++row) {
        const int other = (k + row * 7 + 1) % count;
        const QString address = QString::fromLatin1(QUrl::toPercentEncoding(generatedPageName(other)));
        page += QStringLiteral("<p class=\"text\">Абзац %1 о школе, уроках и выпускниках: <b>мир</b> и труд.</p>\r\n"
                               "<table><tr><td><a href=\"%2\">Ссылка на страницу %3</a></td>"
                               "<td><img src=\"pic/logo.gif\" width=\"10\" height=\"10\"></td>"
                               "<td><a href=\"#top\">Наверх</a></td></tr></table>\r\n")
                    .arg(row)
                    .arg(address)
                    .arg(other);
    }
    page += QStringLiteral("</body>\r\n</html>\r\n");
    return page;
}

// The folder of a generated site of count pages of about size characters,
// made the first time it is asked for.
inline QString generatedSite(int count, qsizetype size)
{
    const QString root = folder().filePath(QStringLiteral("site-%1-%2").arg(count).arg(size));
    if (QDir(root).exists())
        return root;
    QDir().mkpath(root + QStringLiteral("/css"));
    QDir().mkpath(root + QStringLiteral("/pic"));
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    picture.save(root + QStringLiteral("/pic/logo.gif"), "PNG");
    picture.save(root + QStringLiteral("/pic/фон.gif"), "PNG");
    QFile css(root + QStringLiteral("/css/site.css"));
    css.open(QIODevice::WriteOnly);
    css.write("body { background: url(\"../pic/logo.gif\") }\r\n@import url(\"print.css\");\r\n");
    QFile print(root + QStringLiteral("/css/print.css"));
    print.open(QIODevice::WriteOnly);
    print.write("p { color: black }\r\n");
    QStringEncoder windows1251("windows-1251");
    for (int k = 0; k < count; ++k) {
        QFile file(root + u'/' + generatedPageName(k));
        file.open(QIODevice::WriteOnly);
        file.write(windows1251.encode(generatedPage(k, count, size)));
    }
    return root;
}
