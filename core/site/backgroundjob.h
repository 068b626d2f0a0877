#pragma once
// Runs a piece of work on a thread of its own. What it reports arrives as
// calls on the owner's thread, in order, and only from the last job started;
// a job can be asked to stop, and is waited for when the owner goes.

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

class BackgroundJob : public QObject
{
    Q_OBJECT
public:
    // What the work gets: whether it is to stop, and the way to report.
    class Control
    {
    public:
        bool stopRequested() const { return stop_; }
        // Runs on the owner's thread, unless a later job has started.
        void post(std::function<void()> call) const;

    private:
        friend class BackgroundJob;
        BackgroundJob *owner_ = nullptr;
        int generation_ = 0;
        std::atomic<bool> stop_{false};
    };

    explicit BackgroundJob(QObject *parent = nullptr);
    ~BackgroundJob() override;

    // A job still running is stopped and waited for first.
    void start(std::function<void(Control &)> work);
    // Within a job: work(k) for k from 0 to count, on up to threads threads
    // at once, until all are done or the job is asked to stop; progress(done)
    // on the job's thread about every reportEveryMs.
    static void forEach(const Control &control, qsizetype count, int threads,
                        const std::function<void(qsizetype)> &work,
                        const std::function<void(qsizetype done)> &progress);
    static constexpr int reportEveryMs = 50;
    void stop();
    // From start until the work has returned and its last post has run.
    bool isRunning() const { return running_; }

private:
    std::unique_ptr<QThread> thread_;
    std::shared_ptr<Control> control_;
    int generation_ = 0;
    bool running_ = false;
};
