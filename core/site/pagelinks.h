#pragma once
// The links a page or a style sheet makes, with where each address stands
// in its text, the places (anchors) a page offers to links, and where its
// scripts and styles stand: what the site's tools read of a file.
// Everything that reads a page's markup for them is here.

#include <QSet>
#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

struct PageLink {
    enum class Kind { Href, Src, Background, Action, CssUrl, CssImport };
    Kind kind = Kind::Href;
    QString address;      // character references decoded
    qsizetype start = 0;  // where the address is written in the text
    qsizetype length = 0;
    int line = 0;         // 1-based, once lines are counted
    qsizetype column = 0; // where it starts in its line

    // An attribute's value, whose references are decoded; not a style's url().
    bool inAttribute() const { return kind != Kind::CssUrl && kind != Kind::CssImport; }
};

struct PageLinks {
    // A stretch of the text, start and end.
    using Range = std::pair<qsizetype, qsizetype>;

    std::vector<PageLink> links;
    QSet<QString> anchors; // the ids of its elements and the names of its <a>
    std::vector<Range> scripts; // the text of its <script> and <style> elements

    // A page: href, src, background and action of its tags, and the url()
    // and @import of its <style> elements and style attributes; nothing in
    // comments, scripts or other raw text.
    static PageLinks ofPage(QStringView html);
    // A style sheet: its url() and @import.
    static PageLinks ofStyleSheet(QStringView css);
    // Gives each link the line of the text it starts on, and its column.
    void countLines(QStringView text);
};
