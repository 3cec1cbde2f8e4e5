#pragma once

#include "services/MqttConnection.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

class QNetworkAccessManager;

namespace corvane {

struct ContainerModel;

// The one connection of the process to the device's MQTT broker. It reports
// received messages, the connection going up or down, and attempts starting
// or ending to its listener lists, in registration order.
class ContainerService : public QObject
{
    Q_OBJECT
public:
    using Message = std::map<QString, QString>; // {"topic", "message"}
    using MessageListener = std::function<void(const Message &)>;
    using StatusListener = std::function<void(bool)>;

    // The process-wide instance, created on first access.
    static ContainerService &instance();

    std::vector<MessageListener> messageListeners;
    std::vector<StatusListener> connectionListeners;
    std::vector<StatusListener> connectingListeners;

    void notifyMessageAllListeners(const QString &topic, const QString &message);
    void nofityAllConnectionListerners(bool value);
    void nofityAllConnectingListerners(bool value);

    // ---- device link (ContainerService.cpp, ContainerService_mqtt.cpp) ----
    // The device's broker port; tests point it elsewhere.
    static void setBrokerPort(int port);
    static int brokerPort();
    // libmosquitto refuses keep-alives below 5 s, so 5 s it is (the device asks for 2).
    static constexpr int keepAliveSeconds = 5;
    // The device state topics, in subscription order.
    static const QStringList &deviceTopics();

    QString ip = QStringLiteral("127.0.0.1");
    bool isConnected = false;
    int maxConnectionAttempts = 3;

    // Starts a new client for `ip`; outcome only through the listeners.
    void connect();
    void disconnect();
    void subscribeTopics();
    // The current client, or null before the first connect.
    MqttConnection *client() const { return m_client; }
    bool clientConnected() const;
    bool publish(const QString &topic, const QByteArray &payload, int qos, bool retain);

    // Back to a fresh service (no client, no listeners, no pending probe): for test fixtures.
    void reset();

    // ---- catalogue and version downloads (ContainerService_catalogue.cpp) ----
    using Catalogue = std::vector<std::unique_ptr<ContainerModel>>;
    // Fetches the catalogue from `dataUrl` (or its fallbacks) and calls `done` with the
    // entries read, in document order. Never fails: a failure gives what was read so far.
    // `done` is not called when `context` is destroyed first.
    void getAll(QObject *context, std::function<void(Catalogue)> done);
    // Starts getAll's work now, on a thread of its own; the next getAll for the same
    // address takes the result over instead of asking again. At start-up the download,
    // or its failure and the fallback, and the reading run while the window is built.
    void prefetchCatalogue();
    // The published build number, or "-1" on any failure.
    void getBuildnumber(QObject *context, std::function<void(QString)> done);
    // The one HTTP client of the process: the catalogue, the version check and the
    // licence texts all go through it.
    QNetworkAccessManager &networkAccess();
    // Reads a catalogue document already decoded to UTF-8. Stops at the first invalid
    // entry; `error` gets the reason ("" when all was read).
    static Catalogue parseCatalogue(std::string_view utf8, QString *error);

private:
    ContainerService();
    Q_DISABLE_COPY_MOVE(ContainerService)

    void onClientConnected();
    void adoptClient(MqttConnection *client);
    QPointer<MqttConnection> m_client;
    bool m_forwarding = false;
    quint64 m_generation = 0; // pending probes of an earlier generation are dropped by reset()

    QNetworkAccessManager *m_network = nullptr;
    struct Prefetch;
    std::shared_ptr<Prefetch> m_prefetch;
};

} // namespace corvane
