#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <memory>

struct mosquitto;
struct mosquitto_message;

namespace corvane {

// One MQTT 3.1.1 client on libmosquitto, driven by the Qt event loop: socket
// notifiers feed the library, a timer does the keep-alive work, and our own
// precise timer bounds every wait for CONNACK. No library thread is used.
//
// A run starts with up to `maxAttempts` attempts; a TCP connection that cannot
// be opened ends it at once (connectFailed). Once up, a broken link starts
// automatic reconnection: attempts without end, re-subscribing every topic
// this client holds before `connected` is emitted again.
class MqttConnection : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MqttConnection)
public:
    MqttConnection(QString host, int port, int keepAliveSeconds, int maxAttempts,
                   QObject *parent = nullptr);
    ~MqttConnection() override;

    // Starts the attempts on the next turn of the event loop.
    void start();
    // Sends DISCONNECT when up, closes the socket and emits `disconnected`.
    // Returns true when attempts were still under way.
    bool disconnectFromBroker();

    bool isConnected() const { return m_phase == Phase::Up; }
    bool isAttempting() const
    {
        return m_phase == Phase::Resolving || m_phase == Phase::Connecting;
    }
    QStringList subscriptions() const { return m_subscriptions; }

    // One SUBSCRIBE packet; a topic already held is not sent again. Only while up.
    bool subscribe(const QString &topic, int qos);
    // Only while up.
    bool publish(const QString &topic, const QByteArray &payload, int qos, bool retain);

signals:
    void connected();                         // after every accepted CONNACK
    void connectFailed(const QString &error); // the first run gave up
    void connectionLost();                    // broke without being asked; reconnecting
    void disconnected();                      // after disconnectFromBroker()
    void messageReceived(const QString &topic, const QByteArray &payload);

private:
    enum class Phase { Idle, Resolving, Connecting, Up, Closed };
    struct Event
    {
        enum Kind { Connack, Dropped, Message } kind;
        int code = 0;
        QString text;
        QString topic;
        QByteArray payload;
    };

    static void onConnectCb(mosquitto *, void *self, int rc);
    static void onDisconnectCb(mosquitto *, void *self, int rc);
    static void onMessageCb(mosquitto *, void *self, const mosquitto_message *message);

    void resolveAndBegin();
    void beginAttempt();
    void attemptFailed(const QString &error, bool socketError, bool quick);
    void giveUp(const QString &error);
    void becameUp();
    void linkLost();
    void dropClient();
    void syncNotifiers();
    void afterLibraryCall();
    void processEvents();
    void onConnackTimeout();
    void housekeeping();

    QString m_host;
    QString m_address; // resolved once per run
    int m_port;
    int m_keepAlive;
    int m_maxAttempts;
    int m_attempt = 0;
    bool m_reconnecting = false;
    Phase m_phase = Phase::Idle;

    mosquitto *m_mosq = nullptr;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
    QTimer m_connackTimer;
    QTimer m_retryTimer;
    QTimer m_housekeeping;
    std::deque<Event> m_events;
    bool m_processing = false;
    QStringList m_subscriptions;
    int m_lookupId = -1;
};

} // namespace corvane
