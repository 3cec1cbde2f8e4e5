/*
 * Collects the devices that the discovery service reports as name and address pairs and hands them
 * out as a list of maps; subscribeToDiscovery() has to run before a search starts, or the reports
 * of that search reach nobody here.
 */
#include "providers/ContainerProvider.h"

#include "services/ServiceDiscovery.h"

#include <algorithm>

namespace corvane {

void ContainerProvider::subscribeToDiscovery()
{
    connect(m_discovery, &ServiceDiscovery::deviceDiscovered, this,
            [this](const DnsSDEntry &entry) { addDiscoveredDevice(entry.name, entry.address); });
}

QVariantList ContainerProvider::discoveredDevicesList() const
{
    QVariantList list;
    list.reserve(m_discoveredDevices.size());
    for (const auto &[name, address] : m_discoveredDevices)
        list.append(
            QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("address"), address}});
    return list;
}

void ContainerProvider::serviceDiscovery()
{
    m_discovery->serviceDiscovery();
}

void ContainerProvider::addDiscoveredDevice(const QString &name, const QString &address)
{
    const auto known = std::find_if(m_discoveredDevices.begin(), m_discoveredDevices.end(),
                                    [&name](const auto &device) { return device.first == name; });
    // The name is the key: a new one goes to the end, a known one with another address is updated
    // in its place, and an unchanged pair emits no list signal.
    if (known == m_discoveredDevices.end()) {
        m_discoveredDevices.append({name, address});
        emit discoveredDevicesChanged();
    } else if (known->second != address) {
        known->second = address;
        emit discoveredDevicesChanged();
    }
    notify();
}

} // namespace corvane
