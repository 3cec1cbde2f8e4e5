#include "providers/ContainerProvider.h"

#include "services/ContainerService.h"
#include "services/ServiceDiscovery.h"
#include "utils/UserEvent.h"

namespace corvane {

struct ContainerProvider::OwnedLinks
{
    ContainerService containerService;
    ServiceDiscovery discovery;
    UserEvent userEvent;
};

ContainerProvider::ContainerProvider(ContainerService &containerService,
                                     ServiceDiscovery &discovery, UserEvent &userEvent,
                                     QObject *parent)
    : QObject(parent), m_statusLock(this), m_containerService(&containerService),
      m_discovery(&discovery), m_userEvent(&userEvent), m_cartList(this), m_all(this),
      m_displayed(this)
{
    registerDeviceHandlers();
    subscribeToDiscovery();

    connectInstalledRows();
    // Install needs an authenticated device as well as something to install.
    connect(this, &ContainerProvider::authenticatedChanged, this, [this] {
        if (m_installable)
            emit installEnabledChanged();
    });
}

ContainerProvider::ContainerProvider(QObject *parent)
    : ContainerProvider(std::make_unique<OwnedLinks>(), parent)
{
}

ContainerProvider::ContainerProvider(std::unique_ptr<OwnedLinks> links, QObject *parent)
    : ContainerProvider(links->containerService, links->discovery, links->userEvent, parent)
{
    m_ownedLinks = std::move(links);
}

ContainerProvider::~ContainerProvider()
{
    // What the links report while the store comes apart is not for it.
    QObject::disconnect(m_containerService, nullptr, this, nullptr);
    QObject::disconnect(m_discovery, nullptr, this, nullptr);
}

void ContainerProvider::setContext(QObject *context)
{
    if (m_context == context)
        return;
    m_context = context;
    emit contextChanged();
}

void ContainerProvider::setSelectedContainerName(const QString &value)
{
    assign(m_selectedContainerName, value, &ContainerProvider::selectedContainerNameChanged);
}

} // namespace corvane
