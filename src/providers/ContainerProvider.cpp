#include "providers/ContainerProvider.h"

#include "services/ContainerService.h"

namespace corvane {

ContainerProvider::ContainerProvider(QObject *parent)
    : QObject(parent), m_statusLock(this), m_cartList(this), m_all(this), m_displayed(this)
{
    // Taking the service may already start a connection (local mode, autoConnect).
    m_containerService = &ContainerService::instance();

    registerDeviceHandlers();
    subscribeToDiscovery();

    connectInstalledRows();
    // Install needs an authenticated device as well as something to install.
    connect(this, &ContainerProvider::authenticatedChanged, this, [this] {
        if (m_installable)
            emit installEnabledChanged();
    });
}

ContainerProvider::~ContainerProvider() = default;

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
