#pragma once

#include "providers/Cart.h"
#include "providers/Catalogue.h"
#include "providers/Device.h"
#include "providers/Discovery.h"
#include "providers/Notices.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace corvane {

class ContainerService;
class ServiceDiscovery;
class UserEvent;

// The store: the root of the application state. It owns one object per
// concern and wires them; screens bind to those objects' properties and call
// their operations. Every change also ends in one `notified()` here.
class ContainerProvider : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContainerProvider)
    Q_PROPERTY(corvane::Catalogue *catalogue READ cataloguePointer CONSTANT FINAL)
    Q_PROPERTY(corvane::Cart *cart READ cartPointer CONSTANT FINAL)
    Q_PROPERTY(corvane::Device *device READ devicePointer CONSTANT FINAL)
    Q_PROPERTY(corvane::Discovery *discovery READ discoveryPointer CONSTANT FINAL)
    Q_PROPERTY(corvane::Notices *notices READ noticesPointer CONSTANT FINAL)
    // The entry whose detail screen is (to be) shown.
    Q_PROPERTY(QString selectedContainerName READ selectedContainerName WRITE
                   setSelectedContainerName NOTIFY selectedContainerNameChanged FINAL)

public:
    // The device link, discovery and user activity belong to the caller (the
    // application root) and outlive the store.
    ContainerProvider(ContainerService &containerService, ServiceDiscovery &discoveryService,
                      UserEvent &userEvent, QObject *parent = nullptr);
    // A store on its own (tests, tools): it owns a link that never connects by
    // itself, a discovery service and a user event.
    explicit ContainerProvider(QObject *parent = nullptr);
    ~ContainerProvider() override;

    Catalogue &catalogue() { return m_catalogue; }
    const Catalogue &catalogue() const { return m_catalogue; }
    Cart &cart() { return m_cart; }
    const Cart &cart() const { return m_cart; }
    Device &device() { return m_device; }
    const Device &device() const { return m_device; }
    Discovery &discovery() { return m_discovery; }
    Notices &notices() { return m_notices; }
    ContainerService &containerService() const { return m_containerService; }
    ServiceDiscovery &discoveryService() const { return m_discoveryService; }
    UserEvent &userEvent() const { return m_userEvent; }

    QString selectedContainerName() const { return m_selectedContainerName; }
    void setSelectedContainerName(const QString &value);

    // ---- what screens show of one entry (ContainerProvider_detail.cpp) ----
    // An entry as the detail screen shows it, by exact name; an empty map when the
    // catalogue lacks it. Size, sources and description follow the device fields.
    Q_INVOKABLE QVariantMap detailOf(const QString &name) const;
    // What a cart control or strip card shows of an entry, by exact name:
    // {known, name, summary, picture, inCart, beingInstalled, installed}.
    Q_INVOKABLE QVariantMap cardOf(const QString &name) const;
    // The installed container at `row`, when the catalogue lists it: selects it
    // and returns true. Otherwise writes the reason to the debug console.
    Q_INVOKABLE bool selectInstalledContainer(int row);
    // The user edited one of the device panel's fields: raises userEvent.
    Q_INVOKABLE void raiseUserEvent();

signals:
    // The store changed: observers read what they need again.
    void notified();
    void selectedContainerNameChanged();

private:
    struct OwnedLinks;
    ContainerProvider(std::unique_ptr<OwnedLinks> links, QObject *parent);

    Catalogue *cataloguePointer() { return &m_catalogue; }
    Cart *cartPointer() { return &m_cart; }
    Device *devicePointer() { return &m_device; }
    Discovery *discoveryPointer() { return &m_discovery; }
    Notices *noticesPointer() { return &m_notices; }
    void wireDeviceLink();
    void wireConcerns();

    std::unique_ptr<OwnedLinks> m_ownedLinks; // only for a store on its own
    ContainerService &m_containerService;
    ServiceDiscovery &m_discoveryService;
    UserEvent &m_userEvent;
    Notices m_notices;
    Device m_device;
    Catalogue m_catalogue;
    Cart m_cart;
    Discovery m_discovery;
    QString m_selectedContainerName;
};

} // namespace corvane
