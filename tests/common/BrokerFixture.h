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
    // Starts a new broker (the previous one, if any, goes first), points the
    // device connection at it and connects the device client, subscribed to `filter`.
    bool start(const char *filter = "/corvane/#")
    {
        stop();
        m_broker = std::make_unique<MosquittoBroker>();
        if (!m_broker->start())
            return false;
        corvane::ContainerService::setBrokerPort(m_broker->port());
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

    // Records what the device connection hands its listeners from now on. Added
    // after the store's own listener, so a message seen here has reached the store.
    void watchDeliveries(corvane::ContainerService &service)
    {
        auto log = m_delivered = std::make_shared<QList<std::pair<QString, QString>>>();
        service.messageListeners.push_back([log](const corvane::ContainerService::Message &m) {
            const auto topic = m.find(QStringLiteral("topic"));
            const auto text = m.find(QStringLiteral("message"));
            log->append({topic != m.end() ? topic->second : QString(),
                         text != m.end() ? text->second : QString()});
        });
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
