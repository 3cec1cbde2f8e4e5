#include "services/ContainerService.h"

#include "models/ConfigModel.h"

namespace corvane {

ContainerService &ContainerService::instance()
{
    static ContainerService *service = new ContainerService; // lives until the process ends
    return *service;
}

ContainerService::ContainerService()
{
    // Start-up connections try practically without end.
    if (appConfig().isLocal) {
        maxConnectionAttempts = 16777215;
        connect();
    }
    if (appConfig().autoConnect && !appConfig().autoConnectTo.isEmpty()) {
        ip = appConfig().autoConnectTo;
        maxConnectionAttempts = 16777215;
        connect();
    }
}

void ContainerService::notifyMessageAllListeners(const QString &topic, const QString &message)
{
    for (const auto &listener : messageListeners)
        listener({{QStringLiteral("topic"), topic}, {QStringLiteral("message"), message}});
}

void ContainerService::nofityAllConnectionListerners(bool value)
{
    for (const auto &listener : connectionListeners)
        listener(value);
}

void ContainerService::nofityAllConnectingListerners(bool value)
{
    for (const auto &listener : connectingListeners)
        listener(value);
}

} // namespace corvane
