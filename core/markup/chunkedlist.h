#pragma once
// Records sorted by their text positions, kept in chunks of a few hundred:
// an edit rebuilds the chunk it falls in and moves the later chunks by one
// shift each, so it costs about a chunk and the number of chunks, not the
// number of records. T has start and end positions and shift(delta).

#include <algorithm>
#include <utility>
#include <vector>

// Records appended in blocks of a chunk's size, which a list takes over as
// its chunks without copying them.
template <typename T>
class RecordBlocks
{
public:
    static constexpr int blockSize = 512;

    void push_back(const T &record)
    {
        // A first block grows as a vector does: most edits fill only part of one.
        if (blocks_.empty() || blocks_.back().size() == std::size_t(blockSize)) {
            blocks_.emplace_back();
            if (blocks_.size() > 1)
                blocks_.back().reserve(std::size_t(blockSize));
        }
        blocks_.back().push_back(record);
        ++size_;
    }
    std::size_t size() const { return size_; }
    T &operator[](std::size_t index) { return blocks_[index / blockSize][index % blockSize]; }
    const T &operator[](std::size_t index) const { return blocks_[index / blockSize][index % blockSize]; }
    std::vector<std::vector<T>> &blocks() { return blocks_; }
    const std::vector<std::vector<T>> &blocks() const { return blocks_; }

private:
    std::vector<std::vector<T>> blocks_;
    std::size_t size_ = 0;
};

template <typename T>
class ChunkedList
{
public:
    static constexpr int chunkSize = RecordBlocks<T>::blockSize;

    int size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // The record with its true positions.
    T at(int index) const
    {
        const Chunk &chunk = chunks_[chunkOf(index)];
        T record = chunk.items[std::size_t(index - chunk.first)];
        record.shift(chunk.shift);
        return record;
    }
    // The record as stored, for its fields other than positions; changing
    // them makes its chunk's summary stale.
    T &fields(int index)
    {
        Chunk &chunk = chunks_[chunkOf(index)];
        chunk.summaryValid = false;
        return chunk.items[std::size_t(index - chunk.first)];
    }
    const T &fields(int index) const
    {
        const Chunk &chunk = chunks_[chunkOf(index)];
        return chunk.items[std::size_t(index - chunk.first)];
    }
    // The same for records taken about in order: hint is the chunk of the
    // last one, looked at first.
    T &fields(int index, std::size_t &hint)
    {
        hint = chunkNear(index, hint);
        chunks_[hint].summaryValid = false;
        return chunks_[hint].items[std::size_t(index - chunks_[hint].first)];
    }
    const T &fields(int index, std::size_t &hint) const
    {
        hint = chunkNear(index, hint);
        return chunks_[hint].items[std::size_t(index - chunks_[hint].first)];
    }

    void assign(RecordBlocks<T> records)
    {
        chunks_.clear();
        size_ = 0;
        for (std::vector<T> &block : records.blocks()) {
            Chunk chunk;
            chunk.first = size_;
            size_ += int(block.size());
            chunk.items = std::move(block);
            chunks_.push_back(std::move(chunk));
        }
    }

    // Puts fresh records (true positions) in place of [first, last) and
    // moves every record from last on by delta.
    void replace(int first, int last, RecordBlocks<T> fresh, int delta)
    {
        if (chunks_.empty()) {
            assign(std::move(fresh));
            return;
        }
        const std::size_t from = first < size_ ? chunkOf(first) : chunks_.size() - 1;
        std::size_t to = last > first ? chunkOf(last - 1) : from;
        if (from == to && replaceInChunk(from, first, last, fresh, delta))
            return;
        const int firstIndex = chunks_[from].first;
        std::vector<T> records;
        records.reserve(std::size_t(chunkSize) * 2 + fresh.size());
        for (int k = firstIndex; k < first; ++k)
            records.push_back(shifted(chunks_[from], k - firstIndex, 0));
        for (const std::vector<T> &block : fresh.blocks())
            records.insert(records.end(), block.begin(), block.end());
        const auto takeTail = [&](const Chunk &chunk, int fromIndex) {
            for (int k = fromIndex; k < chunk.first + int(chunk.items.size()); ++k)
                records.push_back(shifted(chunk, k - chunk.first, delta));
        };
        takeTail(chunks_[to], std::max(last, chunks_[to].first));
        // A small chunk joins the next one.
        if (records.size() < std::size_t(chunkSize) / 4 && to + 1 < chunks_.size()) {
            ++to;
            takeTail(chunks_[to], chunks_[to].first);
        }
        std::vector<Chunk> built = chunksOf(std::move(records));
        chunks_.erase(chunks_.begin() + std::ptrdiff_t(from), chunks_.begin() + std::ptrdiff_t(to) + 1);
        chunks_.insert(chunks_.begin() + std::ptrdiff_t(from), std::make_move_iterator(built.begin()),
                       std::make_move_iterator(built.end()));
        int index = firstIndex;
        for (std::size_t c = from; c < chunks_.size(); ++c) {
            if (c >= from + built.size())
                chunks_[c].shift += delta;
            chunks_[c].first = index;
            index += int(chunks_[c].items.size());
        }
        size_ = index;
    }

    // The first index whose record ends after pos; size() when none does.
    int firstEndingAfter(int pos) const
    {
        return partition([pos](int, int end) { return end <= pos; });
    }
    // The first index whose record starts at or after pos.
    int firstStartingFrom(int pos) const
    {
        return partition([pos](int start, int) { return start < pos; });
    }

    // Walks the records in order without looking each up.
    class Cursor
    {
    public:
        Cursor(const ChunkedList &list, int index) : list_(&list) { seek(index); }
        int index() const { return index_; }
        bool valid() const { return index_ >= 0 && index_ < list_->size_; }
        T get() const
        {
            const Chunk &chunk = list_->chunks_[chunk_];
            T record = chunk.items[std::size_t(index_ - chunk.first)];
            record.shift(chunk.shift);
            return record;
        }
        const T &fields() const
        {
            const Chunk &chunk = list_->chunks_[chunk_];
            return chunk.items[std::size_t(index_ - chunk.first)];
        }
        void next()
        {
            if (++index_ < list_->size_ && index_ >= list_->chunks_[chunk_].first + int(list_->chunks_[chunk_].items.size()))
                ++chunk_;
        }
        void previous()
        {
            if (--index_ >= 0 && index_ < list_->chunks_[chunk_].first)
                --chunk_;
        }
        void seek(int index)
        {
            index_ = index;
            chunk_ = list_->size_ > 0 ? list_->chunkOf(std::clamp(index, 0, list_->size_ - 1)) : 0;
        }

    private:
        const ChunkedList *list_;
        std::size_t chunk_ = 0;
        int index_ = 0;
    };

    // The last index at or before from whose summary value is below bound,
    // or -1: summary(record) gives a value per record, and each chunk keeps
    // the least of its records' values.
    template <typename Value>
    int lastBelow(int from, int bound, Value value) const
    {
        if (from < 0 || size_ == 0)
            return -1;
        std::size_t c = chunkOf(std::min(from, size_ - 1));
        for (int k = std::min(from, size_ - 1);; ) {
            const Chunk &chunk = chunks_[c];
            if (k == chunk.first + int(chunk.items.size()) - 1 && least(chunk, value) >= bound) {
                k = chunk.first - 1;
            } else {
                for (; k >= chunk.first; --k) {
                    if (value(chunk.items[std::size_t(k - chunk.first)]) < bound)
                        return k;
                }
            }
            if (c == 0)
                return -1;
            --c;
        }
    }

private:
    struct Chunk {
        int first = 0; // index of the first record
        int shift = 0; // added to the stored positions
        std::vector<T> items;
        mutable int summary = 0;
        mutable bool summaryValid = false;
    };

    static T shifted(const Chunk &chunk, int slot, int delta)
    {
        T record = chunk.items[std::size_t(slot)];
        record.shift(chunk.shift + delta);
        return record;
    }

    template <typename Value>
    static int least(const Chunk &chunk, Value value)
    {
        if (!chunk.summaryValid) {
            int low = value(chunk.items.front());
            for (const T &item : chunk.items)
                low = std::min(low, value(item));
            chunk.summary = low;
            chunk.summaryValid = true;
        }
        return chunk.summary;
    }

    // Replaces within one chunk when the chunk keeps some records and does
    // not grow too large.
    bool replaceInChunk(std::size_t c, int first, int last, const RecordBlocks<T> &fresh, int delta)
    {
        Chunk &chunk = chunks_[c];
        const std::size_t kept = chunk.items.size() - std::size_t(last - first);
        if (kept + fresh.size() > std::size_t(chunkSize) || kept + fresh.size() == 0)
            return false;
        const auto at = chunk.items.begin() + (first - chunk.first);
        const auto after = chunk.items.erase(at, at + (last - first));
        std::vector<T> added;
        added.reserve(fresh.size());
        for (const std::vector<T> &block : fresh.blocks()) {
            for (T record : block) {
                record.shift(-chunk.shift);
                added.push_back(record);
            }
        }
        const auto tail = chunk.items.insert(after, added.begin(), added.end()) + std::ptrdiff_t(added.size());
        for (auto it = tail; it != chunk.items.end(); ++it)
            it->shift(delta);
        chunk.summaryValid = false;
        const int counted = int(fresh.size()) - (last - first);
        for (std::size_t later = c + 1; later < chunks_.size(); ++later) {
            chunks_[later].shift += delta;
            chunks_[later].first += counted;
        }
        size_ += counted;
        return true;
    }

    // Records in chunks of about the same size, none over chunkSize.
    static std::vector<Chunk> chunksOf(std::vector<T> records)
    {
        std::vector<Chunk> chunks;
        const std::size_t count = (records.size() + chunkSize - 1) / chunkSize;
        for (std::size_t c = 0; c < count; ++c) {
            Chunk chunk;
            chunk.items.assign(records.begin() + std::ptrdiff_t(records.size() * c / count),
                               records.begin() + std::ptrdiff_t(records.size() * (c + 1) / count));
            chunks.push_back(std::move(chunk));
        }
        return chunks;
    }

    std::size_t chunkNear(int index, std::size_t hint) const
    {
        for (std::size_t c = hint; c < chunks_.size() && c <= hint + 1; ++c) {
            if (index >= chunks_[c].first && index < chunks_[c].first + int(chunks_[c].items.size()))
                return c;
        }
        return chunkOf(index);
    }

    std::size_t chunkOf(int index) const
    {
        const auto after = std::upper_bound(chunks_.begin(), chunks_.end(), index,
                                            [](int i, const Chunk &c) { return i < c.first; });
        return std::size_t(after - chunks_.begin()) - 1;
    }

    // The first index whose record fails before(start, end), which holds
    // for a prefix of the list.
    template <typename Before>
    int partition(Before before) const
    {
        const auto chunk = std::partition_point(chunks_.begin(), chunks_.end(), [&](const Chunk &c) {
            const T &last = c.items.back();
            return before(last.start + c.shift, last.end + c.shift);
        });
        if (chunk == chunks_.end())
            return size_;
        const auto item = std::partition_point(chunk->items.begin(), chunk->items.end(), [&](const T &t) {
            return before(t.start + chunk->shift, t.end + chunk->shift);
        });
        return chunk->first + int(item - chunk->items.begin());
    }

    std::vector<Chunk> chunks_;
    int size_ = 0;
};
