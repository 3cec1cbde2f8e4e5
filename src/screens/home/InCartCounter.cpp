/*
 * Follows one store at a time: setting it moves the signal connection, and each notification leads
 * to a full recount that signals only a changed number.
 */
#include "InCartCounter.h"

#include "providers/ContainerProvider.h"

namespace corvane {

QObject *InCartCounter::store() const
{
    return m_store.data();
}

void InCartCounter::setStore(QObject *store)
{
    // An object of another type casts to null and counts as no store.
    auto *provider = qobject_cast<ContainerProvider *>(store);
    if (m_store == provider)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = provider;
    if (m_store)
        connect(m_store, &ContainerProvider::notified, this, &InCartCounter::recount);
    emit storeChanged();
    recount();
}

void InCartCounter::recount()
{
    int n = 0;
    if (m_store) {
        for (const auto &c : m_store->containers())
            n += c->inCart ? 1 : 0;
    }
    if (n == m_count)
        return;
    m_count = n;
    emit countChanged();
}

} // namespace corvane
