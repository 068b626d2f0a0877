#include "core/document/textsnapshot.h"

#include "core/document/document.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

// Units copied between looks at the clock.
constexpr qsizetype unitsPerLook = 1 << 16;

} // namespace

TextSnapshot::TextSnapshot(const Document &document, QObject *parent)
    : QObject(parent)
    , document_(document)
{
    next_.setSingleShot(true);
    next_.setInterval(0);
    connect(&next_, &QTimer::timeout, this, &TextSnapshot::step);
    // What follows the copied part is copied as it is then.
    connect(&document, &Document::edited, this, [this](const TextEdit &edit) {
        if (running_ && edit.documentPos < copy_.size())
            copy_.truncate(edit.documentPos);
    });
    // A copy of a text that goes is no use.
    connect(&document, &Document::textAboutToBeReplaced, this, [this] {
        running_ = false;
        next_.stop();
        copy_.clear();
    });
}

void TextSnapshot::start()
{
    if (running_)
        return;
    running_ = true;
    copy_.clear();
    // Room for it all at once: the copy moves no characters as it grows.
    const int length = document_.rawLength();
    copy_.reserve(length + (length >> 4));
    next_.start();
}

void TextSnapshot::step()
{
    if (copyStep(stepMs))
        finish();
    else
        next_.start();
}

void TextSnapshot::finishNow()
{
    if (!running_)
        start();
    next_.stop();
    copyStep(-1);
    finish();
}

void TextSnapshot::finish()
{
    running_ = false;
    emit finished(std::exchange(copy_, QString()));
}

bool TextSnapshot::copyStep(qint64 budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    const qsizetype length = document_.rawLength();
    while (copy_.size() < length) {
        const qsizetype from = copy_.size();
        const auto [first, second] = document_.rawPartsBetween(int(from), int(std::min(length, from + unitsPerLook)));
        copy_.append(first);
        copy_.append(second);
        if (budgetMs >= 0 && clock.elapsed() >= budgetMs)
            return copy_.size() == length;
    }
    return true;
}
