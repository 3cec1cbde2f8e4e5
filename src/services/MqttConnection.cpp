/*
 * Runs an MQTT client as a state machine on the Qt event loop. A run resolves the host once, then
 * makes attempts until a CONNACK is accepted or attemptFailed gives up; a link lost later goes
 * back through the same attempts with m_reconnecting set. The static library callbacks only queue
 * events, and after a connect, read, write, publish or subscribe afterLibraryCall drains that
 * queue and then matches the socket notifiers to the library's socket. m_phase decides which
 * events and calls still count. Closed is final, since start() only acts in Idle.
 */
#include "services/MqttConnection.h"

#include "utils/Durations.h"

#include <QHostAddress>
#include <QHostInfo>

#include <mosquitto.h>

#include <poll.h>

#include <cerrno>
#include <cstring>

namespace corvane {

namespace {

// The static local runs its initialiser once per process, so many connections can call this;
// libmosquitto needs it before any other of its calls.
void initLibrary()
{
    static const bool done = [] {
        mosquitto_lib_init();
        return true;
    }();
    Q_UNUSED(done);
}

// Only MOSQ_ERR_ERRNO refers to the system error. The caller passes errno in because a later call
// could overwrite it.
QString errorText(int rc, int err)
{
    if (rc == MOSQ_ERR_ERRNO)
        return QString::fromLocal8Bit(std::strerror(err));
    return QString::fromUtf8(mosquitto_strerror(rc));
}

// Packets read per wake-up of the socket at most.
constexpr int packetsPerRead = 256;

bool hasWaitingBytes(int fd)
{
    if (fd < 0)
        return false;
    // A timeout of 0 makes poll return at once, so the check never blocks the event loop.
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN);
}

} // namespace

// The attempt limit is raised to at least 1, so 0 or a negative value still gives one attempt.
MqttConnection::MqttConnection(QString host, int port, int keepAliveSeconds, int maxAttempts,
                               QObject *parent)
    : QObject(parent), m_host(std::move(host)), m_port(port), m_keepAlive(keepAliveSeconds),
      m_maxAttempts(qMax(1, maxAttempts))
{
    initLibrary();
    m_connackTimer.setSingleShot(true);
    // The default coarse timer may be off by some 5 percent; this one bounds the CONNACK wait.
    m_connackTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_connackTimer, &QTimer::timeout, this, &MqttConnection::onConnackTimeout);
    m_retryTimer.setSingleShot(true);
    QObject::connect(&m_retryTimer, &QTimer::timeout, this, &MqttConnection::beginAttempt);
    QObject::connect(&m_housekeeping, &QTimer::timeout, this, &MqttConnection::housekeeping);
}

// Tears down without emitting a signal: queued events are discarded rather than handled.
MqttConnection::~MqttConnection()
{
    if (m_lookupId >= 0)
        QHostInfo::abortHostLookup(m_lookupId);
    m_events.clear();
    dropClient();
}

void MqttConnection::start()
{
    if (m_phase != Phase::Idle)
        return;
    // Set before the deferred call, so isAttempting() is true at once, a second start() does
    // nothing, and a disconnect in between makes resolveAndBegin return.
    m_phase = Phase::Resolving;
    // The caller continues while the attempt is under way.
    QTimer::singleShot(0, this, &MqttConnection::resolveAndBegin);
}

void MqttConnection::resolveAndBegin()
{
    if (m_phase != Phase::Resolving)
        return;
    // A literal IP address needs no lookup.
    if (!QHostAddress(m_host).isNull()) {
        m_address = m_host;
        beginAttempt();
        return;
    }
    // libmosquitto resolves with a blocking getaddrinfo; do it without holding up the window.
    m_lookupId = QHostInfo::lookupHost(m_host, this, [this](const QHostInfo &info) {
        // The lookup is over, so neither the destructor nor disconnectFromBroker may abort this id
        // any more.
        m_lookupId = -1;
        if (m_phase != Phase::Resolving)
            return;
        QString address;
        // Takes the first IPv4 address, or the first address of any kind when there is none: from
        // IPv6, IPv4, IPv4 it picks the second.
        for (const QHostAddress &a : info.addresses()) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                address = a.toString();
                break;
            }
            if (address.isEmpty())
                address = a.toString();
        }
        // A failed lookup ends the run at once, however many attempts are allowed.
        if (info.error() != QHostInfo::NoError || address.isEmpty()) {
            giveUp(info.errorString());
            return;
        }
        m_address = address;
        beginAttempt();
    });
}

// Also the slot of m_retryTimer, so first attempts and reconnections share it. Each attempt gets a
// fresh library client, and the old one goes first.
void MqttConnection::beginAttempt()
{
    if (m_phase == Phase::Closed || m_phase == Phase::Up)
        return;
    dropClient();
    ++m_attempt;
    m_phase = Phase::Connecting;
    // A NULL identifier with a clean session makes libmosquitto send the empty one.
    m_mosq = mosquitto_new(nullptr, true, this);
    if (!m_mosq) {
        attemptFailed(QString::fromLocal8Bit(std::strerror(errno)), true, true);
        return;
    }
    mosquitto_int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_connect_callback_set(m_mosq, &MqttConnection::onConnectCb);
    mosquitto_disconnect_callback_set(m_mosq, &MqttConnection::onDisconnectCb);
    mosquitto_message_callback_set(m_mosq, &MqttConnection::onMessageCb);

    // Cleared so that a value left by an earlier call is not reported as the reason of this
    // failure.
    errno = 0;
    const int rc =
        mosquitto_connect_async(m_mosq, m_address.toUtf8().constData(), m_port, m_keepAlive);
    if (rc != MOSQ_ERR_SUCCESS && rc != MOSQ_ERR_CONN_PENDING) {
        attemptFailed(errorText(rc, errno), true, true);
        return;
    }
    // Started before the events are handled: if they already fail the attempt, attemptFailed must
    // find this timer running in order to stop it.
    m_connackTimer.start(durations::connackTimeout);
    afterLibraryCall();
}

// Decides between another attempt and the end of the run. With m_maxAttempts 3, timeouts of
// attempts 1 and 2 lead to a retry, and that of attempt 3 gives up; a socket error gives up at
// once. While reconnecting, neither limit applies.
void MqttConnection::attemptFailed(const QString &error, bool socketError, bool quick)
{
    m_connackTimer.stop();
    // The phase stays Connecting, so an event left over from this client would count as a failure
    // of the next attempt.
    m_events.clear();
    dropClient();
    // An attempt that ended at once (refused socket, refusing CONNACK) is repeated
    // after a pause, not in a busy loop; one that waited out its CONNACK at once.
    const auto pause = quick ? durations::reconnectRetry : std::chrono::milliseconds(0);
    if (m_reconnecting) {
        m_retryTimer.start(pause); // reconnection only ends when it succeeds
        return;
    }
    if (socketError || m_attempt >= m_maxAttempts) {
        giveUp(error);
        return;
    }
    m_retryTimer.start(pause);
}

void MqttConnection::giveUp(const QString &error)
{
    m_connackTimer.stop();
    m_retryTimer.stop();
    dropClient();
    // Closed is set before the signal, so a handler already sees that no attempt is under way.
    m_phase = Phase::Closed;
    emit connectFailed(error);
}

void MqttConnection::onConnackTimeout()
{
    if (m_phase != Phase::Connecting)
        return;
    // Neither a socket error nor quick: the wait itself was the pause, so the next attempt follows
    // without another.
    attemptFailed(QStringLiteral("no CONNACK within %1 ms (attempt %2 of %3)")
                      .arg(durations::connackTimeout.count())
                      .arg(m_attempt)
                      .arg(m_maxAttempts),
                  false, false);
}

void MqttConnection::becameUp()
{
    m_connackTimer.stop();
    m_phase = Phase::Up;
    if (m_reconnecting) {
        // Clean session: the broker forgot them with the old link.
        for (const QString &topic : std::as_const(m_subscriptions))
            mosquitto_subscribe(m_mosq, nullptr, topic.toUtf8().constData(), 1);
        m_reconnecting = false;
    }
    m_housekeeping.start(durations::mqttHousekeeping);
    // Emitted last, when the phase is Up and the held topics have been requested again, so a
    // handler can subscribe or publish straight away.
    emit connected();
}

void MqttConnection::linkLost()
{
    m_housekeeping.stop();
    m_events.clear();
    dropClient();
    m_phase = Phase::Connecting;
    m_reconnecting = true;
    // Counts afresh for the reconnection; the number only shows up in the timeout text there.
    m_attempt = 0;
    emit connectionLost();
    // A handler of connectionLost may have called disconnectFromBroker; the retry must not start
    // then.
    if (m_phase == Phase::Connecting && m_reconnecting)
        m_retryTimer.start(0);
}

bool MqttConnection::disconnectFromBroker()
{
    // Read before the phase changes. It is also true during a reconnection, whose phase is
    // Connecting as well.
    const bool wasAttempting = isAttempting();
    if (m_lookupId >= 0) {
        QHostInfo::abortHostLookup(m_lookupId);
        m_lookupId = -1;
    }
    m_connackTimer.stop();
    m_retryTimer.stop();
    m_housekeeping.stop();
    if (m_phase == Phase::Up && m_mosq)
        mosquitto_disconnect(m_mosq); // written at once: no library thread, not in a callback
    // The disconnect above can queue a Dropped event, which must not be taken for a lost link.
    m_events.clear();
    dropClient();
    m_phase = Phase::Closed;
    m_reconnecting = false;
    emit disconnected();
    return wasAttempting;
}

// True means the library accepted the request; the broker's SUBACK is not awaited.
bool MqttConnection::subscribe(const QString &topic, int qos)
{
    if (m_phase != Phase::Up || m_subscriptions.contains(topic))
        return false;
    const int rc = mosquitto_subscribe(m_mosq, nullptr, topic.toUtf8().constData(), qos);
    if (rc != MOSQ_ERR_SUCCESS)
        return false;
    // Recorded before events are handled, so if the link turns out to be lost, the reconnection
    // requests this topic too.
    m_subscriptions.append(topic);
    afterLibraryCall();
    return true;
}

bool MqttConnection::publish(const QString &topic, const QByteArray &payload, int qos, bool retain)
{
    if (m_phase != Phase::Up)
        return false;
    // The result is kept until the events are handled; success says the library took the message,
    // not that the broker has it.
    const int rc = mosquitto_publish(m_mosq, nullptr, topic.toUtf8().constData(),
                                     int(payload.size()), payload.constData(), qos, retain);
    afterLibraryCall();
    return rc == MOSQ_ERR_SUCCESS;
}

// Can be called repeatedly and with no client. It must not run inside a library callback, as it
// destroys the client in use; the event queue sees to that.
void MqttConnection::dropClient()
{
    for (auto *n : {&m_readNotifier, &m_writeNotifier}) {
        if (*n) {
            (*n)->setEnabled(false);
            n->release()->deleteLater(); // may be the notifier whose signal is being handled
        }
    }
    // The system may give the next socket the same number; -1 makes syncNotifiers build new
    // notifiers even then.
    m_fd = -1;
    if (m_mosq) {
        mosquitto_destroy(m_mosq); // closes the socket, no callbacks
        m_mosq = nullptr;
    }
}

// The library opens and closes its socket itself, so the notifiers are rebuilt whenever the
// descriptor differs from m_fd, and removed when it is -1.
void MqttConnection::syncNotifiers()
{
    const int fd = m_mosq ? mosquitto_socket(m_mosq) : -1;
    if (fd != m_fd) {
        for (auto *n : {&m_readNotifier, &m_writeNotifier}) {
            if (*n) {
                (*n)->setEnabled(false);
                n->release()->deleteLater();
            }
        }
        m_fd = fd;
        if (fd >= 0) {
            m_readNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            m_writeNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
            QObject::connect(m_readNotifier.get(), &QSocketNotifier::activated, this, [this] {
                // What has already arrived is read in one go, so that a burst reaches
                // the store in one turn of the event loop; bounded so the window still draws.
                for (int packet = 0; packet < packetsPerRead && m_mosq; ++packet) {
                    if (mosquitto_loop_read(m_mosq, 1) != MOSQ_ERR_SUCCESS ||
                        !hasWaitingBytes(mosquitto_socket(m_mosq)))
                        break;
                }
                afterLibraryCall();
            });
            QObject::connect(m_writeNotifier.get(), &QSocketNotifier::activated, this, [this] {
                if (m_mosq)
                    mosquitto_loop_write(m_mosq, 1);
                afterLibraryCall();
            });
        }
    }
    // An idle socket is nearly always writable, so an enabled write notifier would fire without
    // pause; it is on only while the library has output waiting.
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(m_mosq && mosquitto_want_write(m_mosq));
}

// Events come first because they can drop the client, and the notifiers must reflect what is left.
void MqttConnection::afterLibraryCall()
{
    processEvents();
    syncNotifiers();
}

void MqttConnection::housekeeping()
{
    if (m_phase != Phase::Up || !m_mosq)
        return;
    mosquitto_loop_misc(m_mosq); // PINGREQ; drops the link when PINGRESP stays away
    afterLibraryCall();
}

// The library's callbacks only record what happened; it is acted on once the
// library call has returned, so no handler ever re-enters libmosquitto.
void MqttConnection::onConnectCb(mosquitto *mosq, void *self, int rc)
{
    auto *that = static_cast<MqttConnection *>(self);
    if (mosq == that->m_mosq)
        that->m_events.push_back({Event::Connack, rc, {}, {}, {}});
}

void MqttConnection::onDisconnectCb(mosquitto *mosq, void *self, int rc)
{
    // Saved first, before another call can change errno.
    const int err = errno;
    auto *that = static_cast<MqttConnection *>(self);
    if (mosq == that->m_mosq)
        that->m_events.push_back({Event::Dropped, rc, errorText(rc, err), {}, {}});
}

void MqttConnection::onMessageCb(mosquitto *mosq, void *self, const mosquitto_message *message)
{
    auto *that = static_cast<MqttConnection *>(self);
    if (mosq != that->m_mosq || !message->topic)
        return;
    // Topic and payload are copied, since the library frees the message after the callback.
    that->m_events.push_back(
        {Event::Message,
         0,
         {},
         QString::fromUtf8(message->topic),
         QByteArray(static_cast<const char *>(message->payload), message->payloadlen)});
}

// A signal handler may publish or subscribe and so get here again; the nested call returns and the
// outer loop handles whatever was queued, in order.
void MqttConnection::processEvents()
{
    if (m_processing)
        return;
    m_processing = true;
    while (!m_events.empty()) {
        // Moved out and removed before handling, because the handling may clear the whole queue.
        Event event = std::move(m_events.front());
        m_events.pop_front();
        switch (event.kind) {
        case Event::Connack:
            if (m_phase != Phase::Connecting)
                break;
            if (event.code == 0)
                becameUp();
            else
                attemptFailed(QString::fromUtf8(mosquitto_connack_string(event.code)), false, true);
            break;
        case Event::Dropped:
            if (m_phase == Phase::Connecting)
                attemptFailed(event.text, true, true);
            else if (m_phase == Phase::Up)
                linkLost();
            break;
        case Event::Message:
            // An earlier handler may have disconnected, in which case messages are no longer
            // passed on.
            if (m_phase == Phase::Up)
                emit messageReceived(event.topic, event.payload);
            break;
        }
    }
    m_processing = false;
}

} // namespace corvane
