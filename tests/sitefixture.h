/*
 * Builds a small web site on disk whose links and encodings are partly right and partly wrong in
 * known ways. The constructor works out the site's folder and touches no file; write() creates the
 * folders and files, so it has to run before anything is read through path(). The files refer to
 * each other by name, letter case and anchor, so a change in one can change what a link in another
 * leads to.
 */
#pragma once
// A small old site of the tests' own, written into a folder "school": pages
// in Windows-1251, KOI8-R and CP866 with Cyrillic file names, links written
// in several ways (percent-encoded in UTF-8 and in Windows-1251, not
// encoded, in the wrong letter case, to missing files and anchors, paths of
// this computer), a style sheet, pictures and a server settings file.

#include "testfiles.h"

#include <QDir>
#include <QString>

struct SiteFixture {
    QString root;

    // The folder the site is made in; its name is "school".
    explicit SiteFixture(const QString &parent) : root(QDir(parent).filePath(QStringLiteral("school"))) {}

    QString path(const QString &name) const { return QDir(root).filePath(name); }

    static QString indexPage()
    {
        return QStringLiteral(
            "<html>\r\n<head>\r\n"
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
            "<title>Школа</title>\r\n"
            "<link rel=\"stylesheet\" href=\"css/site.css\">\r\n"
            "</head>\r\n"
            "<body background=\"%D1%84%D0%BE%D0%BD.gif\">\r\n"
            "<a name=\"local\"></a>\r\n"
            "<p>Добро пожаловать на сайт нашей школы. Здесь новости, расписание и фотографии.</p>\r\n"
            "<a href=\"news.html\">Новости</a> <a href=\"News.html\">Новости</a>\r\n"      // 10: case
            "<a href=\"нет.html\">Нет такой</a>\r\n"                                     // 11: missing
            "<img src=\"%D1%84%D0%BE%D1%82%D0%BE/%D0%BA%D0%BE%D1%82.gif\">\r\n"           // 12: fine
            "<img src=\"%F4%EE%F2%EE/%EA%EE%F2.gif\">\r\n"                                 // 13: windows-1251
            "<img src=\"фото/кот.gif\">\r\n"                                              // 14: not encoded
            "<a href=\"news.html#archive\">Архив</a> <a href=\"news.html#nowhere\">?</a>\r\n" // 15: anchor
            "<a href=\"#top\">Наверх</a> <a href=\"#local\">Здесь</a> <a href=\"#lost\">?</a>\r\n" // 16
            "<img src=\"C:\\Sites\\school\\фото\\кот.gif\">\r\n"                           // 17: this computer
            "<a href=\"file:///home/user/elsewhere/x.html\">x</a>\r\n"                     // 18
            "<img src=\"/home/someone/pic.gif\">\r\n"                                      // 19
            "<a href=\"/css/site.css\">css</a> <a href=\"../outside.html\">?</a>\r\n"       // 20
            "<a href=\"http://example.com/\">web</a> <a href=\"mailto:a@b.ru\">mail</a>\r\n" // 21
            "<!-- <a href=\"comment.html\"> -->\r\n"
            "<script>var s = '<a href=\"script.html\">';</script>\r\n"
            "<form action=\"send.php\"></form>\r\n"                                       // 24
            "<div style=\"background: url('Фото/кот.gif')\"></div>\r\n"                    // 25
            "<a href=\"NEWS.HTML?x=1&amp;y=2#archive\">q</a> <img src=\"PIC.gif\">\r\n"    // 26
            "</body>\r\n</html>\r\n");
    }

    // writeAll() checks with QVERIFY, which ends writeAll() alone: after a failed file the rest
    // are still written, with the test already marked as failed.
    void write() const
    {
        writeAll(path("index.html"), windows1251(indexPage()));
        writeAll(path("news.html"),
                 encoded("KOI8-R", QStringLiteral("<html><head><meta charset=\"koi8-r\"></head><body>\n"
                                                  "<h1 id=\"archive\">Архив новостей школы</h1>\n"
                                                  "<p>Весной прошёл праздник, летом ремонт, осенью первый звонок.</p>\n"
                                                  "<a href=\"index.html\">На главную</a>\n</body></html>\n")));
        // This page declares no character set, so only its bytes can tell the encoding. Its second
        // link differs from index.html in one capital letter.
        writeAll(path("sub/страница.htm"),
                 encoded("IBM866", QStringLiteral("<p>Страница в кодировке DOS, очень старая и всё ещё нужная.</p>\r\n"
                                                  "<a href=\"../index.html\">Главная</a>\r\n"
                                                  "<a href=\"../Index.html\">Главная</a>\r\n")));
        // print.css is written next to this sheet; Missing.css is written nowhere.
        writeAll(path("css/site.css"), "@import \"print.css\";\r\n@import url(Missing.css);\r\n"
                                       "body { background: url(\"../\xD1\x84\xD0\xBE\xD1\x82\xD0\xBE/\xD0\x9A\xD0\xBE"
                                       "\xD1\x82.gif\") }\r\n");
        writeAll(path("css/print.css"), "p { color: black }\r\n");
        writeAll(path("фото/кот.gif"), "GIF89a");
        writeAll(path("фон.gif"), "GIF89a");
        // PIC.gif on the index page matches neither of these two names exactly, and both once case
        // is ignored. On a file system that ignores case the second write would replace the first
        // file.
        writeAll(path("Pic.gif"), "GIF89a");
        writeAll(path("pic.GIF"), "GIF89a");
        writeAll(path(".htaccess"), "AddDefaultCharset windows-1251\n");
    }
};
