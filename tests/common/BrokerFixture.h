#pragma once

#include "MosquittoBroker.h"
#include "MqttTestClient.h"
#include "services/ContainerService.h"

#include <QList>
#include <QString>

#include <memory>
#include <utility>

// A fresh mosquitto and a client playing the device, for one test case: what a
// case publishes retained dies with its broker, so no case sees another's leftovers.
class BrokerFixture
{
public:
    // Starts a new broker (the previous one, if any, goes first) and connects the
    // device client, subscribed to `filter`.
    bool start(const char *filter = "/corvane/#")
    {
        stop();
        m_broker = std::make_unique<MosquittoBroker>();
        if (!m_broker->start())
            return false;
        m_device = std::make_unique<MqttTestClient>();
        return m_device->connect(m_broker->port()) && m_device->subscribe(filter, 2);
    }

    void stop()
    {
        m_device.reset();
        m_broker.reset();
    }

    MosquittoBroker &broker() { return *m_broker; }
    MqttTestClient &device() { return *m_device; }
    int port() const { return m_broker ? m_broker->port() : 0; }

    // Points `service` at this broker and records what it reports from now on.
    // Connected after the store and queued: the store applies a message on the
    // next turn of the event loop, so a message seen here has been applied.
    void watchDeliveries(corvane::ContainerService &service)
    {
        service.setBrokerPort(port());
        service.setIp(QStringLiteral("127.0.0.1"));
        auto log = m_delivered = std::make_shared<QList<std::pair<QString, QString>>>();
        QObject::connect(
            &service, &corvane::ContainerService::messageReceived, &service,
            [log](const QString &topic, const QString &message) {
                log->append({topic, message});
            },
            Qt::QueuedConnection);
    }
    bool delivered(const QString &topic, const QByteArray &payload) const
    {
        return m_delivered && m_delivered->contains({topic, QString::fromLatin1(payload)});
    }

private:
    std::unique_ptr<MosquittoBroker> m_broker;
    std::unique_ptr<MqttTestClient> m_device;
    std::shared_ptr<QList<std::pair<QString, QString>>> m_delivered;
};
