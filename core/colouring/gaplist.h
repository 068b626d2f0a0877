#pragma once
// A sorted list of records keyed by text positions, with a gap at the last
// edit: the records after the gap keep their positions relative to one
// shared shift, so an edit costs the records it touches and the distance
// from the previous edit, not the length of the list.

#include <algorithm>
#include <cstddef>
#include <vector>

// Shift(record, delta) adds delta to every position of a record.
template<typename T, typename Shift>
class GapList
{
public:
    std::size_t size() const { return buffer_.size() - gapLength(); }
    bool empty() const { return size() == 0; }

    // The record at an index, with its true positions.
    T at(std::size_t i) const
    {
        if (i < gapBegin_)
            return buffer_[i];
        T record = buffer_[i + gapLength()];
        Shift()(record, shift_);
        return record;
    }

    // Puts a record (true positions) in place of the one at an index.
    void set(std::size_t i, T record)
    {
        if (i < gapBegin_) {
            buffer_[i] = record;
            return;
        }
        Shift()(record, -shift_);
        buffer_[i + gapLength()] = record;
    }

    void clear() { assign({}); }
    void assign(std::vector<T> records)
    {
        buffer_ = std::move(records);
        gapBegin_ = gapEnd_ = buffer_.size();
        shift_ = 0;
    }
    std::vector<T> toVector() const
    {
        std::vector<T> records;
        records.reserve(size());
        for (std::size_t i = 0; i < size(); ++i)
            records.push_back(at(i));
        return records;
    }

    // The first index whose record does not satisfy pred; pred must hold for
    // a prefix of the list.
    template<typename Pred>
    std::size_t partitionPoint(Pred pred) const
    {
        std::size_t lo = 0;
        std::size_t hi = size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (pred(at(mid)))
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }

    // Replaces the records [first, last) by records (true positions).
    template<typename It>
    void replace(std::size_t first, std::size_t last, It begin, It end)
    {
        moveGap(last);
        gapBegin_ = first;
        const auto count = std::size_t(end - begin);
        if (gapLength() < count)
            widenGap(count);
        std::copy(begin, end, buffer_.begin() + std::ptrdiff_t(gapBegin_));
        gapBegin_ += count;
    }

    // Adds delta to the positions of every record from index first on.
    void shiftFrom(std::size_t first, int delta)
    {
        if (delta == 0)
            return;
        moveGap(first);
        shift_ += delta;
    }

private:
    std::size_t gapLength() const { return gapEnd_ - gapBegin_; }

    void moveGap(std::size_t index)
    {
        if (index < gapBegin_) {
            for (std::size_t i = gapBegin_; i-- > index;) {
                T &moved = buffer_[--gapEnd_];
                moved = buffer_[i];
                Shift()(moved, -shift_);
            }
        } else {
            for (; gapBegin_ < index; ++gapBegin_, ++gapEnd_) {
                T &moved = buffer_[gapBegin_];
                moved = buffer_[gapEnd_];
                Shift()(moved, shift_);
            }
            return;
        }
        gapBegin_ = index;
    }

    void widenGap(std::size_t needed)
    {
        const std::size_t tail = buffer_.size() - gapEnd_;
        const std::size_t gap = std::max(needed, buffer_.size() / 8 + 16);
        buffer_.resize(gapBegin_ + gap + tail);
        std::copy_backward(buffer_.begin() + std::ptrdiff_t(gapEnd_),
                           buffer_.begin() + std::ptrdiff_t(gapEnd_ + tail), buffer_.end());
        gapEnd_ = gapBegin_ + gap;
    }

    std::vector<T> buffer_;
    std::size_t gapBegin_ = 0;
    std::size_t gapEnd_ = 0;
    int shift_ = 0; // added to the positions of the records after the gap
};
