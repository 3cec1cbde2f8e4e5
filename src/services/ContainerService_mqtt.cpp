// The device connection: one MQTT client at a time, its reports to the
// signals, the topic subscriptions and the architecture probe.
#include "services/ContainerService.h"

#include "services/DeviceTopics.h"
#include "services/MqttConnection.h"
#include "utils/DebugLog.h"
#include "utils/Durations.h"

#include <QTimer>

namespace corvane {

const QStringList &ContainerService::deviceTopics()
{
    return subscribedTopicNames();
}

bool ContainerService::clientConnected() const
{
    return m_client && m_client->isConnected();
}

bool ContainerService::publish(const QString &topic, const QByteArray &payload, int qos,
                               bool retain)
{
    return clientConnected() && m_client->publish(topic, payload, qos, retain);
}

void ContainerService::adoptClient(MqttConnection *client)
{
    // A client that is replaced goes quietly: two clients acting on the same
    // reports would fight. If it was up, whoever listens learns it is down.
    if (MqttConnection *old = m_client) {
        const bool wasUp = old->isConnected();
        QObject::disconnect(old, nullptr, this, nullptr);
        old->disconnectFromBroker();
        old->deleteLater();
        if (wasUp) {
            m_isConnected = false;
            emit connectedChanged(false);
        }
    }
    m_client = client;
    m_forwarding = false;
}

void ContainerService::connect()
{
    auto *client =
        new MqttConnection(m_ip, m_brokerPort, keepAliveSeconds, m_maxConnectionAttempts, this);
    adoptClient(client);

    QObject::connect(client, &MqttConnection::connected, this,
                     &ContainerService::onClientConnected);
    QObject::connect(client, &MqttConnection::connectFailed, this, [this](const QString &error) {
        emit connectingChanged(false);
        debugLine(QStringLiteral("Failed to connect to mqtt : ") + error);
    });
    QObject::connect(client, &MqttConnection::connectionLost, this, [this] {
        debugLine(QStringLiteral("MQTT::AutoReconnect"));
        m_isConnected = false;
        emit connectedChanged(false);
    });
    QObject::connect(client, &MqttConnection::disconnected, this, [this] {
        debugLine(QStringLiteral("MQTT::Disconnected"));
        m_isConnected = false;
        emit connectedChanged(false);
    });
    QObject::connect(client, &MqttConnection::messageReceived, this,
                     [this](const QString &topic, const QByteArray &payload) {
                         // One character per byte: the byte value is the character code.
                         if (m_forwarding)
                             emit messageReceived(topic, QString::fromLatin1(payload));
                     });

    emit connectingChanged(true);
    client->start();
}

void ContainerService::onClientConnected()
{
    emit connectingChanged(false);
    m_isConnected = true;
    emit connectedChanged(true);
    debugLine(QStringLiteral("MQTT::Connected"));
    m_forwarding = true;
    subscribeTopics();
}

void ContainerService::subscribeTopics()
{
    if (!m_client)
        return;
    for (const QString &topic : deviceTopics())
        m_client->subscribe(topic, 1); // a topic already held is not sent again

    QTimer::singleShot(durations::subscribeSettle, Qt::PreciseTimer, this, [this] {
        QTimer::singleShot(durations::probeDelay, Qt::PreciseTimer, this, [this] {
            // Not a publication: lets the store check that the device announced its architecture.
            emit messageReceived(topicName(topics::probe), QStringLiteral("0"));
        });
    });
}

void ContainerService::disconnect()
{
    debugLine(QStringLiteral("MQTT::Disconnecting"));
    if (m_client && m_client->disconnectFromBroker())
        emit connectingChanged(false); // the attempts under way end here
    debugLine(QStringLiteral("MQTT::Exiting normally"));
}

} // namespace corvane
