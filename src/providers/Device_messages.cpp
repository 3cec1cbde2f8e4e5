// What the device connection reports: device messages filed into their
// fields, and the connection going up or down.
#include "providers/Device.h"

#include "providers/Notices.h"

#include "models/ConfigModel.h"
#include "services/ContainerService.h"
#include "services/DeviceTopics.h"
#include "services/DeviceWire.h"
#include "utils/DebugLog.h"
#include "utils/Durations.h"
#include "utils/Limits.h"

#include <boost/json.hpp>

#include <QLoggingCategory>
#include <QSet>

namespace corvane {

Q_LOGGING_CATEGORY(lcDeviceMessages, "corvane.device")

namespace json = boost::json;

namespace {

// A payload of another form than the device protocol gives: the field keeps
// its value and the topic is named once.
void reportBadPayload(const QString &topic)
{
    qCDebug(lcDeviceMessages).noquote() << "Ignored malformed payload on" << topic;
}

QVariantList ipEntries(const json::object &addresses)
{
    QVariantList entries;
    for (const auto &member : addresses) {
        entries.append(
            QVariantMap{{QStringLiteral("name"),
                         QString::fromUtf8(member.key().data(), qsizetype(member.key().size()))},
                        {QStringLiteral("value"), wire::toVariant(member.value())}});
    }
    return entries;
}

QVariantMap jsonMap(const json::object &object)
{
    return wire::toVariant(json::value(object)).toMap();
}

} // namespace

void Device::onMessage(const QString &topic, const QString &message)
{
    const auto textList = [&](QStringList &field, void (Device::*changed)()) {
        if (const auto texts = wire::textArray(message))
            assign(field, *texts, changed);
        else
            reportBadPayload(topic);
    };

    const DeviceTopic *row = findDeviceTopic(topic);
    if (message.size() > payloadLimit(topic)) {
        qCDebug(lcDeviceMessages).noquote()
            << "Ignored payload of" << message.size() << "bytes on" << topic;
    } else if (row) {
        switch (row->id) {
        case DeviceTopicId::Installed:
            textList(m_installedContainers, &Device::installedContainersChanged);
            break;
        case DeviceTopicId::Running:
            textList(m_runningContainers, &Device::runningContainersChanged);
            break;
        case DeviceTopicId::Capabilities:
            textList(m_deviceCapabilities, &Device::deviceCapabilitiesChanged);
            break;
        case DeviceTopicId::Ip:
            if (const auto addresses = wire::object(message))
                assign(m_deviceIpAddresses, ipEntries(*addresses),
                       &Device::deviceIpAddressesChanged);
            else
                reportBadPayload(topic);
            break;
        case DeviceTopicId::Online: {
            const auto object = wire::object(message);
            const json::value *member = object ? object->if_contains("online") : nullptr;
            if (!object || (member && !member->is_null() && !member->is_bool())) {
                reportBadPayload(topic);
            } else {
                // Missing or null counts as offline.
                const bool online = member && member->is_bool() && member->get_bool();
                assign(m_online, online, &Device::onlineChanged);
                debugLine(QStringLiteral("Online : ") + boolText(m_online));
            }
            break;
        }
        case DeviceTopicId::Authenticate: {
            const auto object = wire::object(message);
            const json::value *member = object ? object->if_contains("authenticated") : nullptr;
            if (member && member->is_bool())
                assign(m_authenticated, member->get_bool(), &Device::authenticatedChanged);
            else
                reportBadPayload(topic);
            break;
        }
        case DeviceTopicId::Arch:
            assign(m_deviceArch, message, &Device::deviceArchChanged);
            assign(m_deviceArchitectures, QStringList{message},
                   &Device::deviceArchitecturesChanged);
            emit architectureReported();
            break;
        case DeviceTopicId::Version:
            assign(m_deviceVersion, message, &Device::deviceVersionChanged);
            break;
        case DeviceTopicId::Errors:
            if (const auto texts = wire::textArray(message)) {
                // First occurrences in order; a set keeps it linear in the number of texts.
                QStringList unique;
                QSet<QString> seen;
                seen.reserve(texts->size());
                for (const QString &text : *texts) {
                    const qsizetype before = seen.size();
                    seen.insert(text);
                    if (seen.size() != before)
                        unique.append(text);
                }
                m_notices.displayErrors(unique);
            } else {
                reportBadPayload(topic);
            }
            break;
        case DeviceTopicId::Processing:
            if (const auto texts = wire::textArray(message)) {
                QStringList names;
                for (const QString &text : *texts)
                    names.append(text.section(QLatin1Char(':'), 0, 0));
                assign(m_processingContainers, names, &Device::processingContainersChanged);
            } else {
                reportBadPayload(topic);
            }
            break;
        case DeviceTopicId::Locked:
            textList(m_lockedContainers, &Device::lockedContainersChanged);
            break;
        case DeviceTopicId::Probe:
            // The probe, about 7 s after the connection came up.
            if (m_deviceArch.isEmpty())
                m_notices.showErrorDialog();
            break;
        case DeviceTopicId::Replication:
            assign(m_replicationRunning, message == QLatin1String("running"),
                   &Device::replicationRunningChanged);
            break;
        case DeviceTopicId::ReplicationSource:
            assign(m_replicationSource, message, &Device::replicationSourceChanged);
            break;
        case DeviceTopicId::ReplicationEnabled:
            assign(m_replicationEnabled, message == QLatin1String("true"),
                   &Device::replicationEnabledChanged);
            break;
        case DeviceTopicId::ScreensAvailable:
            textList(m_screensAvailable, &Device::screensAvailableChanged);
            break;
        case DeviceTopicId::ScreensSettings:
            if (const auto settings = wire::object(message))
                assign(m_screensSettings, jsonMap(*settings), &Device::screensSettingsChanged);
            else
                reportBadPayload(topic);
            break;
        }
    }

    emit messageFiled(topic);
    emit notified();
}

void Device::onConnectingStatusChanged(bool value)
{
    debugLine(QStringLiteral("Connecting status : ") + boolText(value));
    // Reports take effect in arrival order, each after the report that made it has returned.
    m_statusLock.synchronized([this, value] {
        assign(m_connecting, value, &Device::connectingChanged);
        emit notified();
    });
}

void Device::onConnectionStatusChanged(bool value)
{
    assign(m_connected, value, &Device::connectedChanged);
    if (!value)
        assign(m_authenticated, false, &Device::authenticatedChanged);
    // `online` is the last value the device reported, false before its first report.
    if (value && !m_online && appConfig().autoReverseTunnel)
        createReverseTunnel();
    emit notified();
}

} // namespace corvane
