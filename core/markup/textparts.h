#pragma once
// A text held as two consecutive parts around a gap, as a gap buffer gives
// it, read by position across both.

#include <QString>
#include <QStringView>

#include <algorithm>
#include <string_view>
#include <utility>

class TextParts
{
public:
    // Past the end of the text.
    static constexpr int end = -1;

    TextParts() = default;
    TextParts(QStringView whole) : first_(whole) {}
    TextParts(std::pair<QStringView, QStringView> parts) : first_(parts.first), second_(parts.second) {}

    int size() const { return int(first_.size() + second_.size()); }
    // The unit at pos, which must lie within.
    char16_t at(int pos) const
    {
        return pos < first_.size() ? first_[pos].unicode() : second_[pos - first_.size()].unicode();
    }
    // The unit at pos, or end past the text.
    int peek(int pos) const { return pos < size() ? int(at(pos)) : end; }
    // The first position at or after from that holds c; size() when none does.
    int find(char16_t c, int from) const
    {
        const qsizetype split = first_.size();
        if (from < split) {
            const qsizetype at = first_.indexOf(QChar(c), from);
            if (at >= 0)
                return int(at);
            from = int(split);
        }
        const qsizetype at = second_.indexOf(QChar(c), from - split);
        return at < 0 ? size() : int(at + split);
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
};
