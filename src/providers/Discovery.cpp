/*
 * Keeps found devices as name and address pairs and hands them out as a list of maps; a pass is
 * delegated to the service, and each find is merged by name.
 */
#include "providers/Discovery.h"

#include "services/ServiceDiscovery.h"

#include <algorithm>

namespace corvane {

Discovery::Discovery(ServiceDiscovery &service, QObject *parent)
    : QObject(parent), m_service(service)
{
}

QVariantList Discovery::discoveredDevicesList() const
{
    QVariantList list;
    list.reserve(m_devices.size());
    for (const auto &[name, address] : m_devices)
        list.append(
            QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("address"), address}});
    return list;
}

void Discovery::serviceDiscovery()
{
    m_service.serviceDiscovery();
}

void Discovery::addDiscoveredDevice(const QString &name, const QString &address)
{
    const auto known = std::find_if(m_devices.begin(), m_devices.end(),
                                    [&name](const auto &device) { return device.first == name; });
    // The name is the key: two devices reporting the same name share one entry, which holds the
    // address reported last.
    if (known == m_devices.end()) {
        m_devices.append({name, address});
        emit discoveredDevicesChanged();
    } else if (known->second != address) {
        known->second = address;
        emit discoveredDevicesChanged();
    }
    // Sent for a repeated find too, when the list stayed as it was.
    emit notified();
}

} // namespace corvane
