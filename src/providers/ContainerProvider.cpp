#include "providers/ContainerProvider.h"

#include "services/ContainerService.h"
#include "utils/DebugLog.h"

namespace corvane {

ContainerProvider::ContainerProvider(QObject *parent)
    : QObject(parent), m_statusLock(this), m_all(this), m_displayed(this), m_cartList(this)
{
    // Taking the service may already start a connection (local mode, autoConnect).
    m_containerService = &ContainerService::instance();

    // [creation: device link]
    registerDeviceHandlers();

    // [creation: discovery]
    subscribeToDiscovery();

    // [creation: device panel]
    connectInstalledRows();
}

ContainerProvider::~ContainerProvider() = default;

void ContainerProvider::setContext(QObject *context)
{
    if (m_context == context)
        return;
    m_context = context;
    emit contextChanged();
}

void ContainerProvider::setSectionFilter(const QString &value)
{
    assign(m_sectionFilter, value, &ContainerProvider::sectionFilterChanged);
}

void ContainerProvider::setSubSectionFilter(const QString &value)
{
    assign(m_subSectionFilter, value, &ContainerProvider::subSectionFilterChanged);
}

void ContainerProvider::setLicenseFilter(const QStringList &value)
{
    assign(m_licenseFilter, value, &ContainerProvider::licenseFilterChanged);
}

void ContainerProvider::setNameFilter(const QString &value)
{
    assign(m_nameFilter, value, &ContainerProvider::nameFilterChanged);
}

void ContainerProvider::setPublicFilter(bool value)
{
    assign(m_publicFilter, value, &ContainerProvider::publicFilterChanged);
}

void ContainerProvider::setSelectedContainerName(const QString &value)
{
    assign(m_selectedContainerName, value, &ContainerProvider::selectedContainerNameChanged);
}

QVariantList ContainerProvider::discoveredDevicesList() const
{
    QVariantList list;
    list.reserve(m_discoveredDevices.size());
    for (const auto &[name, address] : m_discoveredDevices)
        list.append(QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("address"), address}});
    return list;
}

void ContainerProvider::onConnectingStatusChanged(bool value)
{
    debugLine(QStringLiteral("Connecting status : ") + boolText(value));
    // Reports take effect in arrival order, each after the report that made it has returned.
    m_statusLock.synchronized([this, value] {
        assign(m_connecting, value, &ContainerProvider::connectingChanged);
        notify();
    });
}

} // namespace corvane
