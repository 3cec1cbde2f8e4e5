#include "providers/EntryView.h"

#include "providers/ContainerProvider.h"

namespace corvane {

EntryView::EntryView(QObject *parent) : QObject(parent) {}

void EntryView::setStore(ContainerProvider *store)
{
    if (m_store == store)
        return;
    if (m_store)
        m_store->disconnect(this);
    m_store = store;
    if (store) {
        // What a card shows changes with a status pass, the installed list or a new catalogue.
        connect(store, &ContainerProvider::statusesChanged, this, &EntryView::readCard);
        connect(store, &ContainerProvider::installedContainersChanged, this, &EntryView::readCard);
        connect(store, &ContainerProvider::containersLoaded, this, &EntryView::readCard);
        connect(store, &ContainerProvider::deviceIpChanged, this, &EntryView::readLive);
        connect(store, &ContainerProvider::deviceArchitecturesChanged, this, &EntryView::readLive);
        connect(store, &ContainerProvider::architecturesChanged, this, &EntryView::readLive);
    }
    emit storeChanged();
    readAll();
}

void EntryView::setEntryName(const QString &name)
{
    if (m_entryName == name)
        return;
    m_entryName = name;
    emit entryNameChanged();
    readAll();
}

void EntryView::readAll()
{
    const QVariantMap detail = m_store ? m_store->detailOf(m_entryName) : QVariantMap();
    if (detail != m_detail) {
        m_detail = detail;
        emit detailChanged();
    }
    readCard();
    readLive();
}

void EntryView::readCard()
{
    const QVariantMap card = m_store ? m_store->cardOf(m_entryName) : QVariantMap();
    if (card != m_card) {
        m_card = card;
        emit cardChanged();
    }
}

void EntryView::readLive()
{
    const QVariantMap live = m_store ? m_store->detailOf(m_entryName) : QVariantMap();
    if (live != m_live) {
        m_live = live;
        emit liveChanged();
    }
}

} // namespace corvane
