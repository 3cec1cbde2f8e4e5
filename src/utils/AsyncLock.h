#pragma once

#include <QObject>

#include <deque>
#include <functional>

namespace corvane {

// First-come-first-served lock for asynchronous steps on one thread. A request
// is granted on a later turn of the event loop, after the code that made it has
// returned, and requests are granted strictly in the order they were made.
class AsyncLock : public QObject
{
    Q_OBJECT
public:
    using Critical = std::function<void()>;
    explicit AsyncLock(QObject *parent = nullptr) : QObject(parent) {}

    // Runs `critical` while holding the lock; the lock is released when it returns.
    void synchronized(Critical critical);
    bool isLocked() const { return m_locked; }

private:
    void grantNext();

    std::deque<Critical> m_waiting;
    bool m_locked = false;
    bool m_grantScheduled = false;
};

} // namespace corvane
