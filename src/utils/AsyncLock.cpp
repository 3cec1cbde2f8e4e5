/*
 * Queues callbacks and runs one per posted event, each grant posting the next while others wait.
 */
#include "utils/AsyncLock.h"

#include <QMetaObject>

namespace corvane {

void AsyncLock::synchronized(Critical critical)
{
    m_waiting.push_back(std::move(critical));
    // A request made inside a running callback only queues here; grantNext() posts its grant once
    // that callback returns.
    if (!m_locked && !m_grantScheduled) {
        m_grantScheduled = true;
        QMetaObject::invokeMethod(this, &AsyncLock::grantNext, Qt::QueuedConnection);
    }
}

void AsyncLock::grantNext()
{
    m_grantScheduled = false;
    if (m_locked || m_waiting.empty())
        return;
    Critical critical = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_locked = true;
    critical();
    m_locked = false;
    if (!m_waiting.empty()) {
        m_grantScheduled = true;
        QMetaObject::invokeMethod(this, &AsyncLock::grantNext, Qt::QueuedConnection);
    }
}

} // namespace corvane
