#pragma once

#include "services/CatalogueLoad.h"
#include "services/MqttConnection.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QNetworkAccessManager;

namespace corvane {

struct ContainerModel;

// The connection to the device's MQTT broker. It reports received messages,
// the connection going up or down, and attempts starting or ending as signals;
// the application root owns it and hands it to the store.
class ContainerService : public QObject
{
    Q_OBJECT
public:
    explicit ContainerService(QObject *parent = nullptr);
    ~ContainerService() override;

    // ---- device link (ContainerService.cpp, ContainerService_mqtt.cpp) ----
    // Connects as the launch configuration asks (local mode, autoConnect), trying
    // practically without end. The root calls it right after creating the link,
    // before anyone listens.
    void connectAsConfigured();

    // The device's broker port; tests point it elsewhere.
    int brokerPort() const { return m_brokerPort; }
    void setBrokerPort(int port) { m_brokerPort = port; }
    // Host name or address of the broker, that is of the device.
    const QString &ip() const { return m_ip; }
    void setIp(const QString &ip) { m_ip = ip; }
    // CONNECT attempts per connect().
    int maxConnectionAttempts() const { return m_maxConnectionAttempts; }
    void setMaxConnectionAttempts(int attempts) { m_maxConnectionAttempts = attempts; }
    bool isConnected() const { return m_isConnected; }

    // libmosquitto refuses keep-alives below 5 s, so 5 s it is (the device asks for 2).
    static constexpr int keepAliveSeconds = 5;
    // The device state topics, in subscription order.
    static const QStringList &deviceTopics();

    // Starts a new client for ip(); outcome only through the signals.
    void connect();
    void disconnect();
    void subscribeTopics();
    // The current client, or null before the first connect.
    MqttConnection *client() const { return m_client; }
    bool clientConnected() const;
    bool publish(const QString &topic, const QByteArray &payload, int qos, bool retain);

    // ---- catalogue and version downloads (ContainerService_catalogue.cpp) ----
    using Catalogue = std::vector<std::unique_ptr<ContainerModel>>;
    using Origin = CatalogueOrigin;
    using Load = CatalogueLoad;
    // Fetches the catalogue from `dataUrl` (or its fallbacks) and calls `done` with the
    // entries read, in document order. Never fails: a failure gives what was read so far.
    // `done` is not called when `context` is destroyed first.
    void getAll(QObject *context, std::function<void(Catalogue)> done);
    // The same, saying where the catalogue came from. A download that gives no
    // catalogue falls back to the copy saved from `dataUrl` before the other
    // fallbacks; one read whole is saved for the next time. With `savedFirst`, the
    // saved copy is handed over first (`early`) while the download goes on.
    void loadCatalogue(QObject *context, bool savedFirst, std::function<void(Load)> done);
    // Starts loadCatalogue's work now, saved copy first; the next load for the same
    // address takes the result over instead of asking again. At start-up the saved
    // copy, the download, or its failure and the fallback, and the reading run
    // while the window is built.
    void prefetchCatalogue();
    // The published build number, or "-1" on any failure.
    void getBuildnumber(QObject *context, std::function<void(QString)> done);
    // The HTTP client of the GUI thread: the version check and the licence texts
    // go through it (each catalogue load has its own, on its own thread).
    static QNetworkAccessManager &networkAccess();
    // Reads a catalogue document already decoded to UTF-8. Stops at the first invalid
    // entry; `error` gets the reason ("" when all was read).
    static Catalogue parseCatalogue(std::string_view utf8, QString *error);

signals:
    // A publication on a device topic, its payload one character per byte; also
    // the probe ("null", "0") some seconds after each connection came up.
    void messageReceived(const QString &topic, const QString &message);
    void connectedChanged(bool connected);
    // An attempt to connect started (true) or ended (false).
    void connectingChanged(bool connecting);

private:
    Q_DISABLE_COPY_MOVE(ContainerService)

    void onClientConnected();
    void adoptClient(MqttConnection *client);
    QPointer<MqttConnection> m_client;
    bool m_forwarding = false;
    int m_brokerPort = 1883;
    QString m_ip = QStringLiteral("127.0.0.1");
    int m_maxConnectionAttempts = 3;
    bool m_isConnected = false;

    struct Run;
    std::shared_ptr<Run> startRun(const QString &address, bool savedFirst, const char *name);
    std::shared_ptr<Run> m_prefetch;
};

} // namespace corvane
