#pragma once
// A text held as two consecutive parts around a gap, as a gap buffer gives
// it, read by position across both.

#include <QString>
#include <QStringView>

#include <algorithm>
#include <string_view>
#include <utility>

// A stretch of one part of a text, read by the text's positions as if the
// text ended with it.
class TextRun
{
public:
    static constexpr int end = -1;

    TextRun(const QChar *atZero, int stop) : atZero_(atZero), stop_(stop) {}
    int size() const { return stop_; }
    char16_t at(int pos) const { return atZero_[pos].unicode(); }
    int peek(int pos) const { return pos < stop_ ? int(at(pos)) : end; }
    int find(char16_t c, int from) const
    {
        const qsizetype at = QStringView(atZero_ + from, stop_ - from).indexOf(QChar(c));
        return at < 0 ? stop_ : from + int(at);
    }
    QStringView view(int from, int to) const { return QStringView(atZero_ + from, to - from); }

private:
    const QChar *atZero_; // where position 0 would be
    int stop_;
};

class TextParts
{
public:
    // Past the end of the text.
    static constexpr int end = -1;

    TextParts() = default;
    TextParts(QStringView whole) : first_(whole), size_(int(whole.size())) {}
    TextParts(std::pair<QStringView, QStringView> parts)
        : first_(parts.first), second_(parts.second), size_(int(parts.first.size() + parts.second.size()))
    {
    }

    int size() const { return size_; }
    // The unit at pos, which must lie within.
    char16_t at(int pos) const
    {
        return pos < first_.size() ? first_[pos].unicode() : second_[pos - first_.size()].unicode();
    }
    // The unit at pos, or end past the text.
    int peek(int pos) const { return pos < size_ ? int(at(pos)) : end; }
    // The first position in [from, to) that holds c; to when none does.
    int find(char16_t c, int from, int to) const
    {
        const qsizetype split = first_.size();
        if (from < split) {
            const qsizetype at = first_.first(std::min<qsizetype>(split, to)).indexOf(QChar(c), from);
            if (at >= 0)
                return int(at);
            from = int(split);
        }
        if (from >= to)
            return to;
        const qsizetype at = second_.first(to - split).indexOf(QChar(c), from - split);
        return at < 0 ? to : int(at + split);
    }
    int find(char16_t c, int from) const { return find(c, from, size()); }
    // The first position in [from, to) that holds a or b; to when none does.
    int findEither(char16_t a, char16_t b, int from, int to) const
    {
        // The next piece of markup is mostly near: look at the units one by
        // one first, then search for each.
        const int near = std::min(to, from + 64);
        for (int pos = from; pos < near; ++pos) {
            const char16_t c = at(pos);
            if (c == a || c == b)
                return pos;
        }
        if (near == to)
            return to;
        const int first = find(a, near, to);
        return find(b, near, first);
    }
    // The part that holds pos, which must lie within, from pos on.
    TextRun runAt(int pos) const
    {
        if (pos < first_.size())
            return TextRun(first_.data(), int(first_.size()));
        return TextRun(second_.data() - first_.size(), size_);
    }
    // Whether the text at pos is the ASCII word, letters in any case.
    bool startsWithCaseBlind(int pos, std::u16string_view word) const
    {
        if (pos + int(word.size()) > size())
            return false;
        for (std::size_t k = 0; k < word.size(); ++k) {
            char16_t c = at(pos + int(k));
            if (c >= u'A' && c <= u'Z')
                c = char16_t(c + (u'a' - u'A'));
            if (c != word[k])
                return false;
        }
        return true;
    }
    QString mid(int pos, int length) const
    {
        const qsizetype split = first_.size();
        const qsizetype inFirst = std::clamp<qsizetype>(split - pos, 0, length);
        QString out = first_.sliced(std::min<qsizetype>(pos, split), inFirst).toString();
        out.append(second_.sliced(std::max<qsizetype>(0, pos - split), length - inFirst));
        return out;
    }

private:
    QStringView first_;
    QStringView second_;
    int size_ = 0;
};
