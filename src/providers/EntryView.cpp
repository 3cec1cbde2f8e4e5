/*
 * Caches what the store says about one entry name in three maps and signals a map only when a
 * fresh read differs. Changing the store or the name reads all three; later signals from the
 * store's parts refresh the card or the live map, while the detail map stays as it was.
 */
#include "providers/EntryView.h"

#include "providers/ContainerProvider.h"

namespace corvane {

EntryView::EntryView(QObject *parent) : QObject(parent) {}

void EntryView::setStore(ContainerProvider *store)
{
    if (m_store == store)
        return;
    // Without this the old store's signals would go on triggering reads, and setting it again
    // later would connect its signals twice.
    if (m_store) {
        m_store->cart().disconnect(this);
        m_store->device().disconnect(this);
        m_store->catalogue().disconnect(this);
        m_store->catalogue().displayed().disconnect(this);
    }
    m_store = store;
    if (store) {
        // What a card shows changes with a status pass, the installed list or a new catalogue.
        const Device *device = &store->device();
        connect(&store->cart(), &Cart::statusesChanged, this, &EntryView::readCard);
        connect(device, &Device::installedContainersChanged, this, &EntryView::readCard);
        connect(&store->catalogue(), &Catalogue::containersLoaded, this, &EntryView::readCard);
        connect(device, &Device::deviceIpChanged, this, &EntryView::readLive);
        connect(device, &Device::deviceArchitecturesChanged, this, &EntryView::readLive);
        connect(&store->catalogue().displayed(), &ContainerFilterModel::architecturesChanged, this,
                &EntryView::readLive);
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
    // Compared on its own, since readLive may have moved m_live away from m_detail: with detail A
    // and live B, reading A signals only liveChanged.
    if (detail != m_live) {
        m_live = detail;
        emit liveChanged();
    }
    readCard();
}

void EntryView::readCard()
{
    // With no store the map is empty, so the flags read false and the texts empty.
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
