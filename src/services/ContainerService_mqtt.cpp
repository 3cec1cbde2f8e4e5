// The device connection: one MQTT client at a time, its reports to the
// listener lists, the topic subscriptions and the architecture probe.
#include "services/ContainerService.h"

#include "services/MqttConnection.h"
#include "utils/DebugLog.h"
#include "utils/Durations.h"

#include <QTimer>

namespace corvane {

namespace {
int g_brokerPort = 1883;
}

void ContainerService::setBrokerPort(int port)
{
    g_brokerPort = port;
}

int ContainerService::brokerPort()
{
    return g_brokerPort;
}

const QStringList &ContainerService::deviceTopics()
{
    static const QStringList topics{
        QStringLiteral("/corvane/_ip"),
        QStringLiteral("/corvane/_online"),
        QStringLiteral("/corvane/_authenticate"),
        QStringLiteral("/corvane/_installed"),
        QStringLiteral("/corvane/_running"),
        QStringLiteral("/corvane/_arch"),
        QStringLiteral("/corvane/_version"),
        QStringLiteral("/corvane/_errors"),
        QStringLiteral("/corvane/_capabilities"),
        QStringLiteral("/corvane/_processing"),
        QStringLiteral("/corvane/_locked"),
        QStringLiteral("/corvane/_replication"),
        QStringLiteral("/corvane/_screens_available"),
        QStringLiteral("/corvane/_screens_settings"),
        QStringLiteral("/corvane/_replication_source"),
        QStringLiteral("/corvane/_replication_enabled"),
    };
    return topics;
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
    // reports would fight. If it was up, the listeners learn it is down.
    if (MqttConnection *old = m_client) {
        const bool wasUp = old->isConnected();
        QObject::disconnect(old, nullptr, this, nullptr);
        old->disconnectFromBroker();
        old->deleteLater();
        if (wasUp) {
            isConnected = false;
            nofityAllConnectionListerners(false);
        }
    }
    m_client = client;
    m_forwarding = false;
}

void ContainerService::connect()
{
    auto *client =
        new MqttConnection(ip, g_brokerPort, keepAliveSeconds, maxConnectionAttempts, this);
    adoptClient(client);

    QObject::connect(client, &MqttConnection::connected, this,
                     &ContainerService::onClientConnected);
    QObject::connect(client, &MqttConnection::connectFailed, this, [this](const QString &error) {
        nofityAllConnectingListerners(false);
        debugLine(QStringLiteral("Failed to connect to mqtt : ") + error);
    });
    QObject::connect(client, &MqttConnection::connectionLost, this, [this] {
        debugLine(QStringLiteral("MQTT::AutoReconnect"));
        isConnected = false;
        nofityAllConnectionListerners(false);
    });
    QObject::connect(client, &MqttConnection::disconnected, this, [this] {
        debugLine(QStringLiteral("MQTT::Disconnected"));
        isConnected = false;
        nofityAllConnectionListerners(false);
    });
    QObject::connect(client, &MqttConnection::messageReceived, this,
                     [this](const QString &topic, const QByteArray &payload) {
                         // One character per byte: the byte value is the character code.
                         if (m_forwarding)
                             notifyMessageAllListeners(topic, QString::fromLatin1(payload));
                     });

    nofityAllConnectingListerners(true);
    client->start();
}

void ContainerService::onClientConnected()
{
    nofityAllConnectingListerners(false);
    isConnected = true;
    nofityAllConnectionListerners(true);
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

    const quint64 generation = m_generation;
    QTimer::singleShot(durations::subscribeSettle, Qt::PreciseTimer, this, [this, generation] {
        QTimer::singleShot(durations::probeDelay, Qt::PreciseTimer, this, [this, generation] {
            // Not a publication: lets the store check that the device announced its architecture.
            if (generation == m_generation)
                notifyMessageAllListeners(QStringLiteral("null"), QStringLiteral("0"));
        });
    });
}

void ContainerService::disconnect()
{
    debugLine(QStringLiteral("MQTT::Disconnecting"));
    if (m_client && m_client->disconnectFromBroker())
        nofityAllConnectingListerners(false); // the attempts under way end here
    debugLine(QStringLiteral("MQTT::Exiting normally"));
}

void ContainerService::reset()
{
    if (MqttConnection *old = m_client) {
        QObject::disconnect(old, nullptr, this, nullptr);
        old->disconnectFromBroker();
        delete old;
    }
    m_client = nullptr;
    m_forwarding = false;
    ++m_generation;
    isConnected = false;
    ip = QStringLiteral("127.0.0.1");
    maxConnectionAttempts = 3;
    messageListeners.clear();
    connectionListeners.clear();
    connectingListeners.clear();
    m_prefetch.reset();
}

} // namespace corvane
