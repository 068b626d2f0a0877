/*
 * Runs one job at a time on its own thread and queues its reports to the owner's thread. Each
 * start raises generation_, and a queued call runs only if its generation is still the current
 * one. Stopping is cooperative: the work must look at stopRequested, as start and the destructor
 * wait until it returns.
 */
#include "core/site/backgroundjob.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

void BackgroundJob::Control::post(std::function<void()> call) const
{
    QMetaObject::invokeMethod(
        owner_,
        [owner = owner_, generation = generation_, call = std::move(call)] {
            if (generation == owner->generation_)
                call();
        },
        Qt::QueuedConnection);
}

BackgroundJob::BackgroundJob(QObject *parent)
    : QObject(parent)
{
}

BackgroundJob::~BackgroundJob()
{
    stop();
    if (thread_)
        thread_->wait();
}

void BackgroundJob::stop()
{
    if (control_)
        control_->stop_ = true;
}

void BackgroundJob::start(std::function<void(Control &)> work)
{
    stop();
    if (thread_)
        thread_->wait();
    control_ = std::make_shared<Control>();
    control_->owner_ = this;
    control_->generation_ = ++generation_;
    running_ = true;
    thread_.reset(QThread::create([control = control_, work = std::move(work)] {
        work(*control);
        // Posted after the work's own reports, so isRunning() turns false only once they have run.
        control->post([owner = control->owner_] { owner->running_ = false; });
    }));
    thread_->start();
}

void BackgroundJob::forEach(const Control &control, qsizetype count, int threads,
                            const std::function<void(qsizetype)> &work,
                            const std::function<void(qsizetype)> &progress)
{
    std::atomic<qsizetype> next{0};
    std::atomic<qsizetype> done{0};
    QThreadPool pool;
    // With count 2 and threads 8 two workers start; count 0 still starts one, which finds no item
    // and ends.
    const int started = int(std::clamp<qsizetype>(count, 1, std::max(threads, 1)));
    pool.setMaxThreadCount(started);
    for (int k = 0; k < started; ++k) {
        pool.start([&] {
            for (qsizetype item = next++; item < count && !control.stopRequested(); item = next++) {
                work(item);
                ++done;
            }
        });
    }
    while (!pool.waitForDone(reportEveryMs))
        progress(done);
    progress(done);
}
