/*
 * Builds the store's concern objects and connects them with signals, so that they need not listen
 * to each other directly. Messages and connection changes from the device link go to m_device, and
 * found devices go to m_discovery. Reports from m_device then refilter the catalogue or tell the
 * cart, and a loaded catalogue hands its names back to the device. The links are held by
 * reference, whether the caller owns them or the store does.
 */
#include "providers/ContainerProvider.h"

#include "services/ContainerService.h"
#include "services/DeviceTopics.h"
#include "services/ServiceDiscovery.h"
#include "utils/UserEvent.h"

namespace corvane {

namespace {

// A plain prefix test; the view takes pointer and length, so the root is not copied.
bool isDeviceTopic(const QString &topic)
{
    return topic.startsWith(QLatin1StringView(topics::root.data(), qsizetype(topics::root.size())));
}

} // namespace

// Defined here so that the header gets by with forward declarations of the three classes.
struct ContainerProvider::OwnedLinks
{
    ContainerService containerService;
    ServiceDiscovery discovery;
    UserEvent userEvent;
};

// Members are built in the header's declaration order, not in the order written here. The cart
// takes references to the catalogue, the device and the notices, so it must stay declared after
// them.
ContainerProvider::ContainerProvider(ContainerService &containerService,
                                     ServiceDiscovery &discoveryService, UserEvent &userEvent,
                                     QObject *parent)
    : QObject(parent), m_containerService(containerService), m_discoveryService(discoveryService),
      m_userEvent(userEvent), m_notices(this), m_device(containerService, m_notices, this),
      m_catalogue(containerService, this), m_cart(m_catalogue, m_device, m_notices, this),
      m_discovery(discoveryService, this)
{
    wireDeviceLink();
    wireConcerns();
}

ContainerProvider::ContainerProvider(QObject *parent)
    : ContainerProvider(std::make_unique<OwnedLinks>(), parent)
{
}

ContainerProvider::ContainerProvider(std::unique_ptr<OwnedLinks> links, QObject *parent)
    : ContainerProvider(links->containerService, links->discovery, links->userEvent, parent)
{
    // The delegated constructor has already bound references into *links; moving the pointer
    // leaves the objects where they are. m_ownedLinks is declared first and so destroyed last,
    // after the concerns that use them.
    m_ownedLinks = std::move(links);
}

ContainerProvider::~ContainerProvider()
{
    // What the links report while the store comes apart is not for it.
    QObject::disconnect(&m_containerService, nullptr, &m_device, nullptr);
    // Null for signal and slot drops every connection between the pair, including the lambda made
    // in wireDeviceLink().
    QObject::disconnect(&m_discoveryService, nullptr, &m_discovery, nullptr);
}

void ContainerProvider::wireDeviceLink()
{
    connect(&m_containerService, &ContainerService::messageReceived, &m_device, &Device::receive);
    connect(&m_containerService, &ContainerService::connectedChanged, &m_device,
            &Device::onConnectionStatusChanged);
    connect(&m_containerService, &ContainerService::connectingChanged, &m_device,
            &Device::onConnectingStatusChanged);
    // m_discovery is the context object, which ties the lambda to it as receiver and lets the
    // destructor's disconnect find it.
    connect(&m_discoveryService, &ServiceDiscovery::deviceDiscovered, &m_discovery,
            [this](const DnsSDEntry &entry) {
                m_discovery.addDiscoveredDevice(entry.name, entry.address);
            });
}

// What one concern's change means for another.
void ContainerProvider::wireConcerns()
{
    // The device's architecture narrows the catalogue, on every report of it.
    connect(&m_device, &Device::architectureReported, this, [this] {
        // Set before the filters run, so that they work with the architectures just reported.
        m_catalogue.displayed().setDeviceArchitectures(m_device.deviceArchitectures());
        m_catalogue.displayed().applyFilters();
    });
    // Every state topic may change what the statuses read.
    connect(&m_device, &Device::messageFiled, this, [this](const QString &topic) {
        if (isDeviceTopic(topic))
            m_cart.deviceStateChanged();
    });
    // The installed rows open detail screens of the entries the catalogue lists.
    connect(&m_catalogue, &Catalogue::containersLoaded, this, [this] {
        QSet<QString> names;
        for (const auto &entry : m_catalogue.containers())
            names.insert(entry->name);
        m_device.setCatalogueNames(std::move(names));
    });
    // Signal to signal: an observer of the store needs only this one. A further concern needs its
    // own connection here.
    connect(&m_catalogue, &Catalogue::notified, this, &ContainerProvider::notified);
    connect(&m_cart, &Cart::notified, this, &ContainerProvider::notified);
    connect(&m_device, &Device::notified, this, &ContainerProvider::notified);
    connect(&m_discovery, &Discovery::notified, this, &ContainerProvider::notified);
}

void ContainerProvider::setSelectedContainerName(const QString &value)
{
    // Stops here for an equal value, so a two-way binding can't go round in circles.
    if (m_selectedContainerName == value)
        return;
    m_selectedContainerName = value;
    emit selectedContainerNameChanged();
}

bool ContainerProvider::selectInstalledContainer(int row)
{
    const QString name = m_device.installedContainerAt(row);
    // An empty name means the row can't be opened; the present selection stays. Choosing the entry
    // already selected still returns true, though no signal goes out.
    if (name.isEmpty())
        return false;
    setSelectedContainerName(name);
    return true;
}

void ContainerProvider::raiseUserEvent()
{
    m_userEvent.raiseEvent();
}

} // namespace corvane
