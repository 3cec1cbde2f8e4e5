/*
 * Messages and SUBACKs arrive in callbacks on the network thread that connect() starts, and the
 * test's thread reads them back through locked accessors. One mutex guards the message list and
 * the SUBACK counter. Nothing is delivered before connect(), and subscribe() blocks until its
 * acknowledgement, so a test can publish right after it.
 */
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QTest>

#include <mosquitto.h>

#include <mutex>

// A plain libmosquitto client on its own thread, for tests: it sees exactly
// what the broker delivers (topic, payload bytes, QoS, retain) and publishes
// retained device state.
class MqttTestClient
{
public:
    struct Received
    {
        QString topic;
        QByteArray payload;
        int qos = 0;
        bool retain = false;
    };

    MqttTestClient()
    {
        mosquitto_lib_init();
        // The null id lets the library generate one, so several clients can share a broker. `this`
        // comes back as `self` in both callbacks.
        m_mosq = mosquitto_new(nullptr, true, this);
        mosquitto_message_callback_set(
            m_mosq, [](mosquitto *, void *self, const mosquitto_message *m) {
                auto *that = static_cast<MqttTestClient *>(self);
                std::lock_guard lock(that->m_mutex);
                // Topic and payload are copied because the library frees the message after the
                // callback. The explicit length keeps payloads with zero bytes whole.
                that->m_received.append(
                    {QString::fromUtf8(m->topic),
                     QByteArray(static_cast<const char *>(m->payload), m->payloadlen), m->qos,
                     m->retain});
            });
        mosquitto_subscribe_callback_set(m_mosq,
                                         [](mosquitto *, void *self, int, int, const int *) {
                                             auto *that = static_cast<MqttTestClient *>(self);
                                             std::lock_guard lock(that->m_mutex);
                                             ++that->m_subacks;
                                         });
    }
    ~MqttTestClient()
    {
        // The thread has to end before the client is destroyed, since its callbacks use this
        // object's list and mutex.
        mosquitto_disconnect(m_mosq);
        mosquitto_loop_stop(m_mosq, true);
        mosquitto_destroy(m_mosq);
    }

    bool connect(int port)
    {
        // Success does not wait for the broker's CONNACK, so a refused login still returns true
        // here.
        if (mosquitto_connect(m_mosq, "127.0.0.1", port, 30) != MOSQ_ERR_SUCCESS)
            return false;
        return mosquitto_loop_start(m_mosq) == MOSQ_ERR_SUCCESS;
    }

    // Subscribes and waits for the SUBACK.
    bool subscribe(const char *topic, int qos = 2)
    {
        // Read before the request goes out: the SUBACK may be counted before mosquitto_subscribe
        // returns. With one earlier subscription, `before` is 1 and the wait ends at 2.
        int before = subacks();
        if (mosquitto_subscribe(m_mosq, nullptr, topic, qos) != MOSQ_ERR_SUCCESS)
            return false;
        const QDeadlineTimer deadline(5000);
        while (subacks() == before && !deadline.hasExpired())
            QTest::qWait(10);
        return subacks() > before;
    }

    bool publish(const QString &topic, const QByteArray &payload, bool retain = true, int qos = 1)
    {
        return mosquitto_publish(m_mosq, nullptr, topic.toUtf8().constData(), int(payload.size()),
                                 payload.constData(), qos, retain) == MOSQ_ERR_SUCCESS;
    }

    QList<Received> received() const
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }
    int count() const
    {
        std::lock_guard lock(m_mutex);
        return int(m_received.size());
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_received.clear();
    }

private:
    int subacks() const
    {
        std::lock_guard lock(m_mutex);
        return m_subacks;
    }
    mosquitto *m_mosq = nullptr;
    mutable std::mutex m_mutex;
    QList<Received> m_received;
    int m_subacks = 0;
};
