#include "services/ContainerService.h"

#include "models/ConfigModel.h"

namespace corvane {

ContainerService::ContainerService(QObject *parent) : QObject(parent) {}

ContainerService::~ContainerService()
{
    // The client goes quietly: nobody is left to hear that it went down.
    if (MqttConnection *old = m_client) {
        QObject::disconnect(old, nullptr, this, nullptr);
        old->disconnectFromBroker();
        delete old;
    }
}

void ContainerService::connectAsConfigured()
{
    // Start-up connections try practically without end.
    if (appConfig().isLocal) {
        m_maxConnectionAttempts = 16777215;
        connect();
    }
    if (appConfig().autoConnect && !appConfig().autoConnectTo.isEmpty()) {
        m_ip = appConfig().autoConnectTo;
        m_maxConnectionAttempts = 16777215;
        connect();
    }
}

} // namespace corvane
