#include "core/preview/sourcetags.h"

#include <algorithm>
#include <array>

namespace {

using namespace Qt::StringLiterals;

// Elements without content or end tag.
constexpr std::array<QStringView, 15> voidElements{
    u"area", u"base", u"br", u"col", u"embed", u"hr", u"img", u"input",
    u"keygen", u"link", u"meta", u"param", u"source", u"track", u"wbr",
};
// Elements whose content is text up to their end tag (scripts run in the preview,
// so noscript is one of them).
constexpr std::array<QStringView, 9> textElements{
    u"script", u"style", u"textarea", u"title", u"xmp", u"iframe",
    u"noembed", u"noframes", u"noscript",
};

template <typename Names>
bool isOneOf(const QString &name, const Names &names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool endsName(QChar c)
{
    return c.isSpace() || c == u'/' || c == u'>';
}

// Reads one text at a time; pos_ moves forward only.
class Scanner
{
public:
    explicit Scanner(QStringView text) : text_(text), size_(int(text.size())) {}

    struct Scanned {
        std::vector<SourceTags::Tag> tags;
        QStringList names;
    };
    Scanned run();

private:
    int find(QStringView what, int from) const
    {
        const qsizetype at = text_.indexOf(what, from, Qt::CaseInsensitive);
        return at < 0 ? size_ : int(at);
    }
    int nameEnd(int from) const
    {
        while (from < size_ && !endsName(text_[from]))
            ++from;
        return from;
    }
    // After the ">" of a tag whose attributes start at from; -1 if it has none.
    int tagEnd(int from) const;
    void startTag(int at);
    void endTag(int at);

    QStringView text_;
    int size_;
    int pos_ = 0;
    Scanned out_;
    std::vector<int> open_;
};

int Scanner::tagEnd(int from) const
{
    for (int k = from; k < size_; ++k) {
        const QChar c = text_[k];
        if (c == u'>')
            return k + 1;
        if (c != u'=')
            continue;
        // A quoted value may hold ">".
        ++k;
        while (k < size_ && text_[k].isSpace())
            ++k;
        if (k < size_ && (text_[k] == u'"' || text_[k] == u'\'')) {
            const qsizetype close = text_.indexOf(text_[k], k + 1);
            if (close < 0)
                return -1;
            k = int(close);
        } else {
            --k;
        }
    }
    return -1;
}

void Scanner::startTag(int at)
{
    const int nameStop = nameEnd(at + 1);
    const int end = tagEnd(nameStop);
    if (end < 0) {
        // A tag cut off by the end of the text makes no element.
        pos_ = size_;
        return;
    }
    const QString name = text_.mid(at + 1, nameStop - at - 1).toString().toLower();
    const int index = int(out_.tags.size());
    out_.tags.push_back({at, end, open_.empty() ? -1 : open_.back()});
    out_.names.append(name);
    pos_ = end;
    if (isOneOf(name, voidElements))
        return;
    open_.push_back(index);
    if (isOneOf(name, textElements))
        pos_ = find(QString(u"</"_s + name), end);
}

void Scanner::endTag(int at)
{
    const int nameStop = nameEnd(at + 2);
    const qsizetype close = text_.indexOf(u'>', nameStop);
    pos_ = close < 0 ? size_ : int(close) + 1;
    if (close < 0)
        return;
    const QString name = text_.mid(at + 2, nameStop - at - 2).toString().toLower();
    // An end tag closes the nearest open element of its name and all inside
    // it; one that matches none is dropped.
    const auto match = std::find_if(open_.rbegin(), open_.rend(),
                                    [&](int tag) { return out_.names.at(tag) == name; });
    if (match == open_.rend())
        return;
    const auto first = match.base() - 1;
    for (auto it = first; it != open_.end(); ++it)
        out_.tags[std::size_t(*it)].end = pos_;
    open_.erase(first, open_.end());
}

Scanner::Scanned Scanner::run()
{
    while (pos_ < size_) {
        const qsizetype lt = text_.indexOf(u'<', pos_);
        if (lt < 0 || lt + 1 >= size_)
            break;
        const int at = int(lt);
        const QChar next = text_[at + 1];
        if (text_.mid(at, 4) == u"<!--") {
            const int close = find(u"-->", at + 2);
            pos_ = std::min(close + 3, size_);
        } else if (next == u'!' || next == u'?') {
            const qsizetype close = text_.indexOf(u'>', at + 2);
            pos_ = close < 0 ? size_ : int(close) + 1;
        } else if (next == u'/' && at + 2 < size_ && isAsciiLetter(text_[at + 2])) {
            endTag(at);
        } else if (isAsciiLetter(next)) {
            startTag(at);
        } else {
            pos_ = at + 1;
        }
    }
    for (int tag : open_)
        out_.tags[std::size_t(tag)].end = size_ + 1;
    return std::move(out_);
}

} // namespace

SourceTags SourceTags::scan(QStringView text)
{
    auto [tags, names] = Scanner(text).run();
    return SourceTags(std::move(tags), std::move(names));
}

int SourceTags::start(int tag) const
{
    if (tag < 0 || tag >= count())
        return -1;
    const Tag &t = tags_[std::size_t(tag)];
    return t.removed ? -1 : t.start;
}

QList<int> SourceTags::elementsAt(int pos) const
{
    const auto after = std::upper_bound(tags_.begin(), tags_.end(), pos,
                                        [](int p, const Tag &t) { return p < t.start; });
    QList<int> around;
    // Every element around pos is the last one started before it or one of
    // its parents.
    for (int tag = int(after - tags_.begin()) - 1; tag >= 0; tag = tags_[std::size_t(tag)].parent) {
        const Tag &t = tags_[std::size_t(tag)];
        if (!t.removed && pos < t.end)
            around.append(tag);
    }
    return around;
}

void SourceTags::adjust(int pos, int removed, int added)
{
    const int delta = added - removed;
    const int removedEnd = pos + removed;
    for (Tag &t : tags_) {
        if (t.start >= removedEnd) {
            t.start += delta;
        } else if (t.start >= pos) {
            t.start = pos;
            t.removed = true;
        }
        if (t.end > removedEnd)
            t.end += delta;
        else if (t.end > pos)
            t.end = pos;
    }
}
