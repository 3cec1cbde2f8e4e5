#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <utility>

namespace corvane {

class ServiceDiscovery;

// Devices found on the network, by name, in the order they were first found.
class Discovery : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Discovery)
    // Each element {"name", "address"}.
    Q_PROPERTY(QVariantList discoveredDevices READ discoveredDevicesList NOTIFY
                   discoveredDevicesChanged FINAL)

public:
    explicit Discovery(ServiceDiscovery &service, QObject *parent = nullptr);

    const QList<std::pair<QString, QString>> &discoveredDevices() const { return m_devices; }
    QVariantList discoveredDevicesList() const;

    // Starts one discovery pass; found devices arrive through addDiscoveredDevice.
    Q_INVOKABLE void serviceDiscovery();
    // A new name goes to the end, a known one keeps its place.
    void addDiscoveredDevice(const QString &name, const QString &address);

signals:
    void discoveredDevicesChanged();
    void notified();

private:
    ServiceDiscovery &m_service;
    QList<std::pair<QString, QString>> m_devices;
};

} // namespace corvane
