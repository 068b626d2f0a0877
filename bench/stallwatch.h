#pragma once
// Measures how long the main thread went without handling its events while
// something ran: a timer that asks to fire every millisecond notes the
// longest gap between two of its calls.

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

class StallWatch
{
public:
    StallWatch()
    {
        timer_.setInterval(1);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, sinceLast_.restart());
        });
        sinceLast_.start();
        timer_.start();
    }
    // The longest gap so far, in milliseconds, the one still open included.
    qint64 longestMs() const { return std::max(longest_, sinceLast_.elapsed()); }

private:
    QTimer timer_;
    QElapsedTimer sinceLast_;
    qint64 longest_ = 0;
};
