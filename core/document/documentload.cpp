#include "core/document/documentload.h"

#include "core/document/document.h"

#include <QThread>
#include <QTimer>

namespace {

// Characters put in per step: a few hundredths of a second.
constexpr qsizetype unitsPerStep = 1 << 20;

} // namespace

DocumentLoad::DocumentLoad(Document &document, QByteArray bytes, QObject *parent)
    : QObject(parent)
    , document_(document)
    , bytes_(std::move(bytes))
{
}

DocumentLoad::~DocumentLoad()
{
    if (decoder_)
        decoder_->wait();
}

void DocumentLoad::start()
{
    previousFormat_ = document_.format();
    previousModified_ = document_.isModified();
    previousText_ = document_.text();
    decoder_ = QThread::create([this] {
        decoded_ = DocumentCodec::decode(bytes_);
        bytes_ = QByteArray();
    });
    connect(decoder_, &QThread::finished, this, &DocumentLoad::build);
    connect(decoder_, &QThread::finished, decoder_, &QObject::deleteLater);
    decoder_->start();
}

void DocumentLoad::build()
{
    decoder_ = nullptr;
    if (cancelled_) {
        finish(false);
        return;
    }
    total_ = decoded_.text.size();
    document_.setFormat(decoded_.format);
    document_.beginText(std::move(decoded_.text));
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
    const bool complete = document_.textStep(unitsPerStep);
    done_ = std::min(total_, done_ + unitsPerStep);
    if (complete) {
        finish(true);
        return;
    }
    emit progressChanged(int(100 * done_ / std::max<qsizetype>(total_, 1)));
    QTimer::singleShot(0, this, &DocumentLoad::step);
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
