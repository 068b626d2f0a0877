#include "core/document/documentload.h"

#include "core/document/document.h"

#include <QTimer>

#include <new>

namespace {

// Characters put in per step: a few hundredths of a second.
constexpr qsizetype unitsPerStep = 1 << 20;

} // namespace

DocumentLoad::DocumentLoad(Document &document, DecodedDocument decoded, QObject *parent)
    : QObject(parent)
    , document_(document)
    , decoded_(std::move(decoded))
{
}

void DocumentLoad::start()
{
    previousFormat_ = document_.format();
    previousModified_ = document_.isModified();
    previousText_ = document_.text();
    total_ = decoded_.text.size();
    document_.setFormat(decoded_.format);
    try {
        document_.beginText(std::move(decoded_.text));
    } catch (const std::bad_alloc &) {
        // Nothing of the old text is gone yet.
        document_.setFormat(previousFormat_);
        outOfMemory_ = true;
        finish(false);
        return;
    }
    step();
}

void DocumentLoad::step()
{
    if (over_)
        return;
    if (cancelled_) {
        document_.abandonText();
        document_.setFormat(previousFormat_);
        document_.setText(std::move(previousText_));
        document_.setModified(previousModified_);
        finish(false);
        return;
    }
    bool complete = false;
    try {
        complete = document_.textStep(unitsPerStep);
    } catch (const std::bad_alloc &) {
        outOfMemory_ = true;
        cancel();
        step();
        return;
    }
    done_ = std::min(total_, done_ + unitsPerStep);
    if (complete) {
        finish(true);
        return;
    }
    // Before the news: whoever hears it may run the event loop, and the
    // next step is due in it.
    QTimer::singleShot(0, this, &DocumentLoad::step);
    emit progressChanged(int(100 * done_ / std::max<qsizetype>(total_, 1)));
}

void DocumentLoad::cancel()
{
    cancelled_ = true;
}

void DocumentLoad::finish(bool loaded)
{
    over_ = true;
    previousText_.clear();
    emit finished(loaded);
}
