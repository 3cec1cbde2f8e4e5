// The commands the launcher publishes to the device. Fire and forget: the
// outcome comes back on the device's state topics.
#include "providers/Device.h"

#include "providers/Notices.h"

#include "models/ConfigModel.h"
#include "services/ContainerService.h"
#include "services/DeviceTopics.h"
#include "services/DeviceWire.h"
#include "services/MqttConnection.h"
#include "services/ReverseTunnel.h"
#include "utils/Durations.h"

#include <boost/json.hpp>

#include <QPointer>
#include <QTimer>

#include <utility>

namespace corvane {

namespace json = boost::json;

namespace {

constexpr int commandQos = 2;

json::array textArray(const QStringList &texts)
{
    json::array array;
    for (const QString &text : texts)
        array.push_back(wire::jsonText(text));
    return array;
}

// Publishes only on a connected client; returns whether it did.
bool publishCommand(ContainerService &service, const QString &topic, const json::value &payload)
{
    if (!service.clientConnected())
        return false;
    service.publish(topic, wire::encode(wire::compact(payload)), commandQos, false);
    return true;
}

} // namespace

void Device::installContainers(const QStringList &names)
{
    publishCommand(m_service, topicName(topics::install), textArray(names));
}

void Device::removeContainers(const QStringList &names)
{
    if (publishCommand(m_service, topicName(topics::remove), textArray(names)))
        m_notices.showSidNavMsg(names.value(0) + QStringLiteral(" was removed."));
}

void Device::startOrStop(const QStringList &names, bool start)
{
    if (publishCommand(m_service, topicName(start ? topics::start : topics::stop),
                       textArray(names)))
        m_notices.showSidNavMsg(names.value(0) + QStringLiteral(" was ") +
                                (start ? QStringLiteral("started") : QStringLiteral("stopped.")));
}

void Device::screenChange(const QString &containerName, const QString &screenName)
{
    json::object assignment;
    const QByteArray key = containerName.toUtf8();
    assignment[json::string_view(key.constData(), std::size_t(key.size()))] =
        wire::jsonText(screenName);
    publishCommand(m_service, topicName(topics::screens), assignment);
}

void Device::emmc_install(bool sdcard)
{
    json::object request;
    request["install"] = true;
    request["sdcard"] = sdcard;
    publishCommand(m_service, topicName(topics::replicate), request);
}

void Device::authentication(const QString &userName, const QString &token, const QString &address)
{
    assign(m_deviceIp, std::optional<QString>(address), &Device::deviceIpChanged);
    m_service.setIp(address);
    emit notified();

    // Each press is its own sequence: a later press cancels this one while it waits.
    const quint64 sequence = ++m_authenticationSequence;
    const auto publishCredentials = [this, sequence, userName, token,
                                     address](MqttConnection *client) {
        if (sequence != m_authenticationSequence || !client || !client->isConnected())
            return;
        ++m_authenticationSequence; // published once, never again by this press
        json::object credentials;
        credentials["user"] = wire::jsonText(userName);
        credentials["pwd"] = wire::jsonText(QString::fromLatin1(token.toUtf8().toBase64()));
        credentials["ip"] = wire::jsonText(address);
        client->publish(topicName(topics::authenticate), wire::encode(wire::compact(credentials)),
                        commandQos, false);
    };

    // In local mode the launcher stays on the broker of its own machine.
    if (appConfig().isLocal) {
        publishCredentials(m_service.client());
        return;
    }
    if (m_service.isConnected())
        m_service.disconnect();
    m_service.connect();
    // The credentials go only to the connection made for this address: if another
    // connection has replaced it meanwhile, nothing is published.
    QPointer<MqttConnection> client = m_service.client();
    QTimer::singleShot(durations::authenticationWait, Qt::PreciseTimer, this,
                       [this, client, publishCredentials] {
                           if (client && client == m_service.client())
                               publishCredentials(client);
                       });
}

void Device::createReverseTunnel()
{
    // One run at a time: a flapping link must not pile up ssh processes. A request
    // during a run is remembered, and all requests then are served by one more run.
    if (m_tunnelRun) {
        m_tunnelRequested = true;
        return;
    }
    auto *tunnel = new ReverseTunnel(this);
    m_tunnelRun = tunnel;
    QObject::connect(tunnel, &ReverseTunnel::finished, this, [this, tunnel] {
        tunnel->deleteLater();
        m_tunnelRun = nullptr;
        if (std::exchange(m_tunnelRequested, false))
            createReverseTunnel();
    });
    tunnel->createReverseTunnel(m_service.ip());
}

} // namespace corvane
