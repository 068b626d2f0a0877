/*
 * Edits text by first moving a gap of unused units to the edit. Removed units are swallowed by the
 * gap, and new ones are written into it. The text is whatever lies outside it.
 */
#include "core/document/gapbuffer.h"

#include <algorithm>

void GapBuffer::assign(QString text)
{
    units_ = std::move(text);
    gapStart_ = gapEnd_ = units_.size();
}

void GapBuffer::replace(qsizetype pos, qsizetype removed, QStringView text)
{
    moveGap(pos);
    gapEnd_ += removed;
    widenGap(text.size());
    std::copy(text.begin(), text.end(), units_.begin() + gapStart_);
    gapStart_ += text.size();
}

void GapBuffer::reserve(qsizetype size)
{
    // A size already reached needs no room, and nothing changes.
    widenGap(size - this->size());
}

void GapBuffer::prepend(QStringView text)
{
    moveGap(0);
    widenGap(text.size());
    gapEnd_ -= text.size();
    std::copy(text.begin(), text.end(), units_.begin() + gapEnd_);
}

std::pair<QStringView, QStringView> GapBuffer::parts() const
{
    const QStringView all(units_);
    return {all.first(gapStart_), all.sliced(gapEnd_)};
}

void GapBuffer::moveGap(qsizetype pos)
{
    QChar *units = units_.data();
    // The ranges may overlap, so the copy direction follows the move.
    if (pos < gapStart_)
        std::copy_backward(units + pos, units + gapStart_, units + gapEnd_);
    else
        std::copy(units + gapEnd_, units + gapEnd_ + (pos - gapStart_), units + gapStart_);
    gapEnd_ += pos - gapStart_;
    gapStart_ = pos;
}

void GapBuffer::widenGap(qsizetype needed)
{
    if (gapEnd_ - gapStart_ >= needed)
        return;
    const qsizetype tail = units_.size() - gapEnd_;
    // The spare room grows with the text, so repeated inserts seldom reallocate: 800 units get a
    // gap of at least 164.
    const qsizetype gap = std::max(needed, size() / 8 + 64);
    units_.resize(gapStart_ + gap + tail);
    QChar *units = units_.data();
    std::copy_backward(units + gapEnd_, units + gapEnd_ + tail, units + units_.size());
    gapEnd_ = gapStart_ + gap;
}
